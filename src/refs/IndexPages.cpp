#include "ReferenceExtractor.h"
#include "common/PathHelpers.h"

namespace zentrel::refs {

namespace {

constexpr const char* kIndexPages[] = {"index.html", "index.htm", "default.html", "default.htm"};

}  // namespace

void ReferenceExtractor::DirectoryScanDone() {
    const bool ignoreCase = m_program.options.IGNORECASE == 1;
    m_files.Build(m_program.FileList, ignoreCase);
    m_directories.Build(m_program.DirectoryList, ignoreCase);
}

std::string ReferenceExtractor::StartDirectory() const {
    PathParser parser;
    parser.FileSpec(m_program.profile.START_PATH);
    return m_program.state.LocalMode ? common::ToSlashes(parser.FilePath()) : parser.FilePath();
}

bool ReferenceExtractor::SameName(const std::string& a, const std::string& b) const {
    return m_program.options.IGNORECASE == 1 ? common::UpperCase(a) == common::UpperCase(b)
                                             : a == b;
}

std::string ReferenceExtractor::IndexPage(const std::string& entry) const {
    const std::string directory = entry.empty() || entry.back() == '/' ? entry : entry + '/';
    if (!m_directories.Contains(directory) && !SameName(directory, StartDirectory())) return entry;
    for (const char* name : kIndexPages) {
        const long found = m_files.Find(directory + name);
        if (found >= 0) return m_program.FileList.At(static_cast<std::size_t>(found));
    }
    return entry;
}

}  // namespace zentrel::refs
