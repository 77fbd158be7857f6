// The profile file reader, with the stored password unscrambled as it is read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Program.h"
#include "common/RunError.h"
#include "settings/Configuration.h"
#include "settings/Profiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentrel;
    common::Program program;
    settings::SetDefaults(program);
    try {
        settings::ReadProfileText(program, std::string(reinterpret_cast<const char*>(data), size));
    } catch (const common::RunError&) {
        // Reading stops at the first failure, keeping what was read.
    }
    return 0;
}
