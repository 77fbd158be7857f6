#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zentrel::refs {

/// Where the file name of path begins: after the last backslash or "/", else after the first ":",
/// else 0. FilePath is what comes before it.
std::size_t NameStart(std::string_view path);

/// Splits a path or address into directory part, file name and extension.
class PathParser {
public:
    /// Stores the path and recomputes FilePath, FileName and FileExtension.
    void FileSpec(std::string_view vNewValue);
    /// The path last set.
    const std::string& FileSpec() const { return m_fileSpec; }
    /// Text after the last "." anywhere in FileSpec, without the dot.
    const std::string& FileExtension() const { return m_fileExtension; }
    /// Text after the last "\" or "/" (after the first ":" when there is neither).
    const std::string& FileName() const { return m_fileName; }
    /// FileSpec up to and including the last separator (or the first ":").
    const std::string& FilePath() const { return m_filePath; }

private:
    std::string m_fileSpec;
    std::string m_fileExtension;
    std::string m_fileName;
    std::string m_filePath;
};

}  // namespace zentrel::refs
