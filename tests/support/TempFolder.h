#pragma once

#include <filesystem>
#include <string>

namespace zentrel::testsupport {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    /// Writes a file below the folder (creating its folders) with exactly these bytes.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;
    /// The whole content of a file below the folder, or of any path.
    static std::string Read(const std::filesystem::path& file);

private:
    std::filesystem::path m_path;
};

}  // namespace zentrel::testsupport
