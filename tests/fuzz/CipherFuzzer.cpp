// The password unscrambler over a stored text, and the round trip of a password.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/Program.h"
#include "common/RunError.h"
#include "settings/Profiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentrel;
    const std::string input(reinterpret_cast<const char*>(data), size);
    common::Program program;
    try {
        settings::DecryptPassword(program, input);
    } catch (const common::RunError&) {
        // A text that cannot be unscrambled is refused; that is all it may do.
    }
    // Any password comes back from its scrambled form as it was.
    program.profile.USER_PASSWORD = input;
    const std::string scrambled = settings::EncryptPassword(program);
    program.profile.USER_PASSWORD.clear();
    if (!scrambled.empty()) settings::DecryptPassword(program, scrambled);
    if (program.profile.USER_PASSWORD != input) std::abort();
    return 0;
}
