#include "PathParser.h"

namespace zentrel::refs {

std::size_t NameStart(std::string_view path) {
    // Positions are size_t, so any length of path is split the same way. One scan back to the
    // separator, without searching a set per byte.
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] != '/' && path[end - 1] != '\\') --end;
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
