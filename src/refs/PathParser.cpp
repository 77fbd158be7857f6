#include "PathParser.h"

namespace zentrel::refs {

void PathParser::FileSpec(std::string vNewValue) {
    m_fileSpec = std::move(vNewValue);

    // 0-based index of the first character of the name; positions are size_t, so any
    // length of path is split the same way.
    std::size_t nameStart = 0;
    const std::size_t separator = m_fileSpec.find_last_of("\\/");
    if (separator != std::string::npos) {
        nameStart = separator + 1;
    } else if (const std::size_t colon = m_fileSpec.find(':'); colon != std::string::npos) {
        nameStart = colon + 1;
    }
    m_filePath = m_fileSpec.substr(0, nameStart);
    m_fileName = m_fileSpec.substr(nameStart);

    const std::size_t dot = m_fileSpec.rfind('.');
    m_fileExtension = dot == std::string::npos ? std::string() : m_fileSpec.substr(dot + 1);
}

}  // namespace zentrel::refs
