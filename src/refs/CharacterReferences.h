#pragma once

#include <string>
#include <string_view>

namespace zentrel::refs {

/// Appends value to out with its character references decoded as a browser decodes them in
/// an attribute value: named references of HTML, decimal and hexadecimal ones, each result
/// as UTF-8. A "&" that starts no known reference stays as written.
void DecodeCharacterReferences(std::string_view value, std::string& out);
/// Appends the UTF-8 form of the character code.
void AppendUtf8(char32_t code, std::string& out);

}  // namespace zentrel::refs
