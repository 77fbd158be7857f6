// The tag scanner over one page, with its references filed and the image maps it names read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzParts.h"
#include "RefsFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentrel;
    const auto parts = fuzz::SplitParts({reinterpret_cast<const char*>(data), size});
    fuzz::RefsFuzzWorld world(parts);
    refs::PageEvents events;
    world.extractor.Reader().Read(parts.front().body, events);
    world.extractor.FilePageEvents(events);
    return 0;
}
