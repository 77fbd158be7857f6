#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zentrel::common {

/// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view text, std::size_t i);
/// The text as UTF-8: valid UTF-8 sequences are kept, every other byte is taken as Latin-1
/// (as the window shows names).
std::string AsUtf8(const std::string& text);

}  // namespace zentrel::common
