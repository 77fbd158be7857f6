#include "common/RunError.h"

#include <gtest/gtest.h>

namespace zentrel::common {
namespace {

// A host's reply may carry any byte: the description keeps it, what() ends at the NUL.
TEST(RunErrorTest, DescriptionKeepsEveryByteThroughCopiesAndThrows) {
    const std::string reply("550 a\0b", 7);
    try {
        const RunError error(errors::kFileIo, reply);
        throw RunError(error);
    } catch (const std::exception& caught) {
        EXPECT_STREQ(caught.what(), "550 a");
        const auto* error = dynamic_cast<const RunError*>(&caught);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->Description(), reply);
        EXPECT_EQ(error->Number(), errors::kFileIo);
    }
}

}  // namespace
}  // namespace zentrel::common
