// The path parser over one path, checked against what it promises of its three parts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "refs/PathParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zentrel::refs::PathParser parser;
    parser.FileSpec(std::string(reinterpret_cast<const char*>(data), size));
    const std::string& spec = parser.FileSpec();
    // The directory part is a prefix of the path and the file name its tail.
    if (spec.compare(0, parser.FilePath().size(), parser.FilePath()) != 0) std::abort();
    if (!spec.ends_with(parser.FileName())) std::abort();
    if (!spec.ends_with(parser.FileExtension())) std::abort();
    return 0;
}
