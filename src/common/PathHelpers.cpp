#include "PathHelpers.h"

#include <algorithm>

namespace zentrel::common {

std::string AddBackslash(const std::string& folder) {
    if (!folder.empty() && folder.back() == '\\') return folder;
    return folder + '\\';
}

std::int16_t SlashCount(const std::string& curDir) {
    if (curDir.empty()) return 0;
    return static_cast<std::int16_t>(std::count(curDir.begin(), curDir.end() - 1, '/'));
}

bool IsHtmlFile(const std::string& name, const StringList& lstCheckHTML) {
    const std::string upper = UpperCase(name);
    for (const auto& entry : lstCheckHTML.Items()) {
        if (upper.find("." + entry) != std::string::npos) return true;
    }
    return false;
}

std::string ToSlashes(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string ToBackslashes(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string UpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace zentrel::common
