#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentrel::scan {

/// The name in a listing line without its line end: in the Unix long format (nine or more
/// blank-separated fields) everything after the eighth field, spaces kept; otherwise the text
/// after the last space. Nothing for a line without a space.
std::optional<std::string> ListingName(const std::string& line);

/// The size field of a listing line: the number in the columns startCol up to (not including)
/// endCol, read as Val reads it and rounded; 0 when the columns lie beyond the line or make no
/// sense.
std::int64_t SizeFromListing(const std::string& line, int startCol, int endCol);

/// A size entry's digits: the size with leading zeros to nine digits.
std::string SizeDigits(std::int64_t size);
/// The size field of a FileSizes entry: its last nine characters.
std::string_view SizeField(const std::string& sizeEntry);

}  // namespace zentrel::scan
