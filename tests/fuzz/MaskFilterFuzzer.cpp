// The mask filter: the first line is the user's mask text, every other line a file name tried
// against each mask group.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzParts.h"
#include "common/Program.h"
#include "results/MaskFilter.h"
#include "settings/Configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentrel;
    const auto lines = fuzz::Lines({reinterpret_cast<const char*>(data), size});
    if (lines.empty()) return 0;
    common::Program program;
    settings::SetDefaults(program);
    program.options.FileMaskText = lines.front();
    settings::SplitFileMasks(program);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        for (const char* mask : {"All Files", "Code Files", "Image Files", "Multimedia",
                                 "Documents", "Archives", "User Defined"}) {
            results::CheckFileMask(program, mask, lines[i]);
        }
    }
    return 0;
}
