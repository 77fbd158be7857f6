// FTP listing lines: a byte stream cut into lines as the FTP component cuts it, each line read
// as the directory scan reads it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/LineAssembler.h"
#include "scan/ListingLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentrel;
    // The first two bytes choose the size columns, as START_COL and END_COL do.
    if (size < 2) return 0;
    const int startCol = static_cast<std::int8_t>(data[0]);
    const int endCol = static_cast<std::int8_t>(data[1]);
    platform::LineAssembler lines(4096);
    const auto readLine = [&](const std::string& line) {
        const scan::ListingEntry entry = scan::ReadListingLine(line);
        scan::ListingName(line);
        const std::int64_t listed = scan::SizeFromListing(line, startCol, endCol);
        const std::string digits = scan::SizeDigits(entry.size.value_or(listed));
        scan::SizeField(entry.name + digits, entry.name);
    };
    lines.Feed({reinterpret_cast<const char*>(data) + 2, size - 2}, readLine);
    lines.Flush(readLine);
    return 0;
}
