#include "ListingLine.h"

#include <cmath>
#include <cstdlib>

#include "common/NumberText.h"

namespace zentrel::scan {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Start of the ninth blank-separated field, or npos when the line has fewer fields.
std::size_t NinthFieldStart(const std::string& line) {
    std::size_t pos = 0;
    for (int field = 0; field < 9; ++field) {
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
        if (pos >= line.size()) return std::string::npos;
        if (field == 8) return pos;
        while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    }
    return std::string::npos;
}

}  // namespace

std::optional<std::string> ListingName(const std::string& line) {
    const std::size_t ninth = NinthFieldStart(line);
    if (ninth != std::string::npos) return line.substr(ninth);
    const std::size_t space = line.rfind(' ');
    if (space == std::string::npos) return std::nullopt;
    return line.substr(space + 1);
}

std::int64_t SizeFromListing(const std::string& line, int startCol, int endCol) {
    if (startCol < 1 || endCol <= startCol) return 0;
    const auto start = static_cast<std::size_t>(startCol - 1);
    if (start >= line.size()) return 0;
    const double value =
        common::RoundHalfEven(common::LeadingNumber(line.substr(start, endCol - startCol)));
    // Sizes beyond 32 bits are kept so that the file stays listed with a size entry.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18) return 0;
    return static_cast<std::int64_t>(value);
}

std::string SizeDigits(std::int64_t size) {
    std::string digits = std::to_string(size < 0 ? -size : size);
    if (digits.size() < 9) digits.insert(0, 9 - digits.size(), '0');
    return size < 0 ? "-" + digits : digits;
}

std::string_view SizeField(const std::string& sizeEntry) {
    const std::size_t start = sizeEntry.size() > 9 ? sizeEntry.size() - 9 : 0;
    return std::string_view(sizeEntry).substr(start);
}

}  // namespace zentrel::scan
