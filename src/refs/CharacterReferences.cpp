#include "CharacterReferences.h"

#include <algorithm>
#include <cstdint>

namespace zentrel::refs {

namespace {

struct NamedReference {
    std::string_view name;
    std::string_view text;
};

constexpr NamedReference kNamedReferences[] = {
#include "NamedCharacterReferences.inc"
};

// The longest name that HTML also accepts without its ";".
constexpr std::size_t kLongestLegacyName = 6;

constexpr char32_t kReplacement = 0xFFFD;

// What the C1 range 0x80-0x9F stands for in pages that meant windows-1252; 0 keeps the code.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlphanumeric(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const NamedReference* FindName(std::string_view name) {
    const auto* end = std::end(kNamedReferences);
    const auto* found = std::lower_bound(
        std::begin(kNamedReferences), end, name,
        [](const NamedReference& entry, std::string_view key) { return entry.name < key; });
    return found != end && found->name == name ? found : nullptr;
}

/// The character a numeric reference stands for, with the replacements that browsers make.
char32_t NumericCharacter(std::uint32_t code) {
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return kReplacement;
    if (code >= 0x80 && code <= 0x9F && kWindows1252[code - 0x80] != 0) {
        return kWindows1252[code - 0x80];
    }
    return code;
}

/// Decodes the numeric reference whose "#" stands at at; answers the position after it, or
/// at when there is none.
std::size_t DecodeNumeric(std::string_view value, std::size_t at, std::string& out) {
    std::size_t i = at + 1;
    const bool hex = i < value.size() && (value[i] == 'x' || value[i] == 'X');
    if (hex) ++i;
    const std::size_t digits = i;
    std::uint32_t code = 0;
    for (; i < value.size(); ++i) {
        const int digit = hex ? HexValue(value[i]) : (IsDigit(value[i]) ? value[i] - '0' : -1);
        if (digit < 0) break;
        // Past the last code point the value only has to stay too large.
        code = std::min<std::uint32_t>(code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit),
                                       0x110000);
    }
    if (i == digits) return at;
    if (i < value.size() && value[i] == ';') ++i;
    AppendUtf8(NumericCharacter(code), out);
    return i;
}

/// Decodes the named reference whose name begins at at; answers the position after it, or
/// at when there is none.
std::size_t DecodeNamed(std::string_view value, std::size_t at, std::string& out) {
    std::size_t end = at;
    while (end < value.size() && IsAlphanumeric(value[end])) ++end;
    if (end == at) return at;
    if (end < value.size() && value[end] == ';') {
        if (const NamedReference* found = FindName(value.substr(at, end + 1 - at))) {
            out += found->text;
            return end + 1;
        }
    }
    // The longest legacy name without ";", unless a name character or "=" follows it: such
    // text in an attribute is left alone (query strings like ?a=1&copy=2).
    for (std::size_t length = std::min(end - at, kLongestLegacyName); length > 0; --length) {
        const NamedReference* found = FindName(value.substr(at, length));
        if (found == nullptr) continue;
        const std::size_t next = at + length;
        if (next < value.size() && (IsAlphanumeric(value[next]) || value[next] == '=')) {
            return at;
        }
        out += found->text;
        return next;
    }
    return at;
}

}  // namespace

void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void DecodeCharacterReferences(std::string_view value, std::string& out) {
    std::size_t i = 0;
    while (i < value.size()) {
        const std::size_t amp = value.find('&', i);
        out.append(value.substr(i, amp == std::string_view::npos ? amp : amp - i));
        if (amp == std::string_view::npos) return;
        const std::size_t start = amp + 1;
        std::size_t next = start;
        if (start < value.size()) {
            next = value[start] == '#' ? DecodeNumeric(value, start, out)
                                       : DecodeNamed(value, start, out);
        }
        if (next == start) out += '&';
        i = next;
    }
}

}  // namespace zentrel::refs
