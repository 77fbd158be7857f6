// The stylesheet reader, with the targets it finds filed as references.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzParts.h"
#include "RefsFuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentrel;
    const auto parts = fuzz::SplitParts({reinterpret_cast<const char*>(data), size});
    fuzz::RefsFuzzWorld world(parts);
    // The stylesheet is the first file retrieved; the maps it names follow.
    world.services.files.emplace(world.services.files.begin(), parts.front().body);
    world.services.RetrieveFile(false);
    world.extractor.ParseStyleSheet();
    return 0;
}
