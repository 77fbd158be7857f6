#include "PathParser.h"

#include <algorithm>
#include <cstring>

namespace zentrel::refs {

std::size_t NameStart(std::string_view path) {
    // Positions are size_t, so any length of path is split the same way. The last of either
    // separator, each found by the C library's backward search.
    if (path.empty()) return 0;
    const auto after = [&](char separator) -> std::size_t {
        const void* found = memrchr(path.data(), separator, path.size());
        return found == nullptr
                   ? 0
                   : static_cast<std::size_t>(static_cast<const char*>(found) - path.data()) + 1;
    };
    const std::size_t end = std::max(after('/'), after('\\'));
    if (end > 0) return end;
    const std::size_t colon = path.find(':');
    return colon == std::string_view::npos ? 0 : colon + 1;
}

void PathParser::FileSpec(std::string_view vNewValue) {
    // Assigned in place: the parser keeps its buffers from one path to the next.
    m_fileSpec.assign(vNewValue);
    const std::size_t nameStart = NameStart(m_fileSpec);
    m_filePath.assign(m_fileSpec, 0, nameStart);
    m_fileName.assign(m_fileSpec, nameStart);

    const std::size_t dot = m_fileSpec.rfind('.');
    if (dot == std::string::npos) {
        m_fileExtension.clear();
    } else {
        m_fileExtension.assign(m_fileSpec, dot + 1);
    }
}

}  // namespace zentrel::refs
