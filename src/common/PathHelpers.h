#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "StringList.h"

namespace zentrel::common {

/// Number of "/" among the characters of curDir except its last one.
/// Counted in full: a host path may hold far more than 32,767 slashes.
std::size_t SlashCount(const std::string& curDir);
/// True when "." + some entry of lstCheckHTML occurs in the upper-cased name.
bool IsHtmlFile(const std::string& name, const StringList& lstCheckHTML);
/// Every "\" replaced by "/".
std::string ToSlashes(std::string path);
/// Every "/" replaced by "\".
std::string ToBackslashes(std::string path);
/// The folder above a folder path in slash form ("/a/b/" gives "/a/"), or "" at the top.
std::string ParentFolder(const std::string& folder);
/// ASCII-only upper-casing: other bytes are kept.
std::string UpperCase(std::string text);
/// True when the upper-cased text contains needle (compared as given), without building the
/// upper-cased copy.
bool UpperContains(std::string_view text, std::string_view needle);
/// True when the upper-cased text begins with prefix (compared as given).
bool UpperStartsWith(std::string_view text, std::string_view prefix);
/// True when the upper-cased text equals needle (compared as given).
bool UpperEquals(std::string_view text, std::string_view needle);
/// True when text begins with prefix.
inline bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace zentrel::common
