#include <cstdint>
#include <vector>

#include "CharacterReferences.h"
#include "SiteConventions.h"

namespace zentrel::refs {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// Reads the four hex digits at text[at]; -1 when they are not four hex digits.
long Hex4(std::string_view text, std::size_t at) {
    if (at + 4 > text.size()) return -1;
    long value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const int digit = HexValue(text[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

/// Appends the character of the escape of a code (backslash, u, four hex digits) whose digits
/// begin at text[at], with the low half of a surrogate pair after it; returns the position
/// after what it read.
std::size_t ReadCodeEscape(std::string_view text, std::size_t at, std::string& out) {
    long code = Hex4(text, at);
    if (code < 0) {
        out += "\\u";
        return at;
    }
    at += 4;
    if (code >= 0xD800 && code <= 0xDBFF && text.compare(at, 2, "\\u") == 0) {
        const long low = Hex4(text, at + 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            at += 6;
        }
    }
    // A lone surrogate is no character.
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
    AppendUtf8(static_cast<char32_t>(code), out);
    return at;
}

/// Reads the JSON string whose opening quote is at text[at] into out; returns the position
/// after its closing quote, npos when it has none.
std::size_t ReadString(std::string_view text, std::size_t at, std::string& out) {
    out.clear();
    std::size_t i = at + 1;
    while (i < text.size() && text[i] != '"') {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i++];
            continue;
        }
        const char escaped = text[i + 1];
        i += 2;
        const std::size_t simple = std::string_view("bfnrt").find(escaped);
        if (simple != std::string_view::npos) {
            out += "\b\f\n\r\t"[simple];
        } else if (escaped == 'u') {
            i = ReadCodeEscape(text, i, out);
        } else {
            out += escaped;
        }
    }
    return i < text.size() ? i + 1 : std::string_view::npos;
}

bool ListsImages(std::string_view key) { return key == "icons" || key == "screenshots"; }

/// One open object or array and the key it stands under.
struct Level {
    bool array = false;
    std::string key;
};

}  // namespace

void ManifestImages(std::string_view text, std::vector<std::string>& addresses) {
    std::vector<Level> levels;
    std::string key;
    std::string value;
    bool expectKey = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '{' || c == '[') {
            levels.push_back({c == '[', expectKey ? std::string() : key});
            key.clear();
            expectKey = c == '{';
            ++i;
        } else if (c == '}' || c == ']') {
            if (!levels.empty()) levels.pop_back();
            key.clear();
            expectKey = false;
            ++i;
        } else if (c == ',') {
            expectKey = !levels.empty() && !levels.back().array;
            ++i;
        } else if (c == '"') {
            i = ReadString(text, i, value);
            // A manifest that is no JSON is not read by browsers either.
            if (i == std::string_view::npos) return;
            if (expectKey) {
                key = value;
                expectKey = false;
                continue;
            }
            // An image is an object of a list of images: its src names the file.
            const bool image = levels.size() >= 2 && !levels.back().array &&
                               levels[levels.size() - 2].array &&
                               ListsImages(levels[levels.size() - 2].key);
            if (image && key == "src" && !value.empty()) addresses.push_back(value);
        } else {
            ++i;
        }
    }
}

}  // namespace zentrel::refs
