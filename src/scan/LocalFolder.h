#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zentrel::scan {

/// Where a file or folder lives: two names with one identity are one file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

/// One file of a local folder listing.
struct LocalFile {
    std::string name;
    std::uintmax_t size = 0;
    FileIdentity identity;
    /// Listed through a symbolic link to the file.
    bool link = false;
};

/// One subfolder of a local folder listing.
struct LocalDirectory {
    std::string name;
    /// A symbolic link to a folder, and the identity of that folder.
    bool link = false;
    FileIdentity identity;
};

/// What Dir1 and File1 show of one folder: subdirectories and files, each sorted by name in
/// byte order so that runs are reproducible.
struct LocalListing {
    std::vector<LocalDirectory> directories;
    std::vector<LocalFile> files;
};

/// The native path of a local path in backslash or slash form.
std::filesystem::path NativePath(const std::string& path);

/// Lists a folder (an empty path lists the working folder). Links to folders are listed as
/// folders and links to files as files; only regular files count as files. RunError when the
/// folder cannot be read.
LocalListing ListLocalFolder(const std::string& folder);

/// The identity of a folder, links followed; nullopt when it cannot be looked up.
std::optional<FileIdentity> FolderIdentity(const std::string& folder);

/// The whole content of a file as bytes; RunError when it cannot be opened or read.
std::string ReadLocalBytes(const std::string& file);

}  // namespace zentrel::scan
