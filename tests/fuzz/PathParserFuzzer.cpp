// The path parser over one path, checked against what it promises of its three parts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "refs/PathParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zentrel::refs::PathParser parser;
    parser.FileSpec(std::string(reinterpret_cast<const char*>(data), size));
    const std::string& path = parser.FileSpec();
    // The directory part is a prefix of the path and the file name its tail.
    if (path.compare(0, parser.FilePath().size(), parser.FilePath()) != 0) std::abort();
    if (!path.ends_with(parser.FileName())) std::abort();
    if (!path.ends_with(parser.FileExtension())) std::abort();
    return 0;
}
