#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zentrel::scan {

/// One file of a local folder listing.
struct LocalFile {
    std::string name;
    std::uintmax_t size = 0;
};

/// What Dir1 and File1 show of one folder: subdirectories and files, each sorted by name in
/// byte order so that runs are reproducible.
struct LocalListing {
    std::vector<std::string> directories;
    std::vector<LocalFile> files;
};

/// The native path of a local path in backslash or slash form.
std::filesystem::path NativePath(const std::string& path);

/// Lists a folder (an empty path lists the working folder). Links to directories are not
/// followed; only regular files count as files. RunError when the folder cannot be read.
LocalListing ListLocalFolder(const std::string& folder);

/// Copies source to target byte for byte; RunError when either cannot be opened or copied.
void CopyLocalBytes(const std::string& source, const std::string& target);

}  // namespace zentrel::scan
