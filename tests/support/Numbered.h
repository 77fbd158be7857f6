#pragma once

#include <string>
#include <string_view>

namespace zentrel::test {

/// prefix followed by the number, as in "f12". Built by appending: GCC 12 warns falsely
/// (-Wrestrict) on "literal" + std::to_string(n) at -O3.
inline std::string Numbered(std::string_view prefix, long long number) {
    std::string text(prefix);
    text += std::to_string(number);
    return text;
}

}  // namespace zentrel::test
