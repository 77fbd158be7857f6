// The settings file reader, and a page read with the settings it read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/Program.h"
#include "common/RunError.h"
#include "refs/PageReader.h"
#include "settings/Configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentrel;
    common::Program program;
    settings::SetDefaults(program);
    try {
        settings::ReadSettingsText(program, std::string(reinterpret_cast<const char*>(data), size));
    } catch (const common::RunError&) {
        // The file ends reading; what was read is kept, and used below.
    }
    const refs::PageReader reader(program);
    refs::PageEvents events;
    reader.Read("<a href=\"a.html\" src=x value='y'><img SRC=b.gif><p id=c>", events);
    return 0;
}
