/*
 * Checks the reading of a number from the start of a text: LeadingInt16 stops at the first
 * character that does not fit and yields 0 when no number is there, and a value outside its range
 * raises RunError.
 */
#include <gtest/gtest.h>

#include "common/NumberText.h"
#include "common/RunError.h"
#include "support/CaseNames.h"

using namespace zentrel::common;

struct NumberCase {
    const char* text;
    int expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << "text " << ::testing::PrintToString(c.text) << " is " << c.expected;
}

class LeadingInt16Test : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingInt16Test, ReadsLikeVal) {
    EXPECT_EQ(LeadingInt16(GetParam().text), GetParam().expected) << GetParam().text;
}

// Halves round to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. An exponent
// counts as part of the number: "1e2" is 100.
INSTANTIATE_TEST_SUITE_P(Cases, LeadingInt16Test,
                         ::testing::Values(NumberCase{"abc", 0}, NumberCase{"1x", 1},
                                           NumberCase{"2.5", 2}, NumberCase{"3.5", 4},
                                           NumberCase{"  -7", -7}, NumberCase{"", 0},
                                           NumberCase{"1e2", 100}, NumberCase{"32767", 32767},
                                           NumberCase{"-32768", -32768}, NumberCase{"+5", 5},
                                           NumberCase{"-0.5", 0}, NumberCase{"12 34", 12}),
                         zentrel::test::PrintedName{});

TEST(LeadingInt16, OutOfRangeIsAnError) {
    EXPECT_THROW(LeadingInt16("40000"), RunError);
    EXPECT_THROW(LeadingInt16("-32769"), RunError);
    // The same text fits in 32 bits, so the error above comes from the 16-bit range.
    EXPECT_EQ(LeadingInt32("40000"), 40000);
}
