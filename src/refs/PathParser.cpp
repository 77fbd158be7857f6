#include "PathParser.h"

namespace zentrel::refs {

void PathParser::FileSpec(std::string_view vNewValue) {
    // Assigned in place: the parser keeps its buffers from one path to the next.
    m_fileSpec.assign(vNewValue);

    // 0-based index of the first character of the name; positions are size_t, so any
    // length of path is split the same way.
    std::size_t nameStart = 0;
    std::size_t separator = m_fileSpec.size();
    while (separator > 0 && m_fileSpec[separator - 1] != '/' && m_fileSpec[separator - 1] != '\\') {
        --separator;
    }
    separator = separator == 0 ? std::string::npos : separator - 1;
    if (separator != std::string::npos) {
        nameStart = separator + 1;
    } else if (const std::size_t colon = m_fileSpec.find(':'); colon != std::string::npos) {
        nameStart = colon + 1;
    }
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
