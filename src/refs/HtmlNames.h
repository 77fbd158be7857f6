#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

/// The names of HTML as the page reader compares them: ASCII case-blind.
namespace zentrel::refs::html {

inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/// True when a and b are equal without regard to ASCII case.
inline bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

/// True when page holds lower at position, compared without regard to ASCII case.
inline bool HasAt(std::string_view page, std::size_t position, std::string_view lower) {
    return position <= page.size() && SameName(page.substr(position, lower.size()), lower);
}

/// How the contents of an element are read.
enum class Contents { Markup, StyleSheet, Script, Text };

inline Contents ContentsOf(std::string_view element) {
    if (SameName(element, "style")) return Contents::StyleSheet;
    if (SameName(element, "script")) return Contents::Script;
    // Text that markup cannot enter (a browser with frames and plugins shows none of the
    // fallback inside iframe, noembed and noframes).
    constexpr std::array<std::string_view, 7> kText = {
        "textarea", "title", "xmp", "plaintext", "iframe", "noembed", "noframes"};
    return std::ranges::any_of(kText,
                               [&](std::string_view name) { return SameName(element, name); })
               ? Contents::Text
               : Contents::Markup;
}

/// True when the attribute names a place in the page: every id, and the name of a and of the
/// elements that older HTML let carry one.
inline bool IsAnchor(std::string_view element, std::string_view attribute) {
    if (SameName(attribute, "id")) return true;
    if (!SameName(attribute, "name")) return false;
    constexpr std::array<std::string_view, 7> kNamed = {"a",      "applet", "form", "frame",
                                                        "iframe", "img",    "map"};
    return std::ranges::any_of(kNamed,
                               [&](std::string_view name) { return SameName(element, name); });
}

/// True for srcset and imagesrcset.
inline bool IsSrcSet(std::string_view attribute) {
    return SameName(attribute, "srcset") || SameName(attribute, "imagesrcset");
}

}  // namespace zentrel::refs::html
