#pragma once

#include <cstddef>
#include <string_view>

namespace zentrel::common {

/// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(std::string_view text, std::size_t i);

}  // namespace zentrel::common
