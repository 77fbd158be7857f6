#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FileDescriptor.h"

namespace zentrel::platform {

/// Where a file or folder lives: two names with one identity are one file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

/// One file of a folder listing.
struct LocalFile {
    std::string name;
    std::uintmax_t size = 0;
    FileIdentity identity;
    /// Listed through a symbolic link to the file.
    bool link = false;
};

/// One subfolder of a folder listing.
struct LocalDirectory {
    std::string name;
    /// A symbolic link to a folder, and the identity of that folder.
    bool link = false;
    FileIdentity identity;
};

/// The subfolders and files of one folder, each sorted by name in byte order so that runs are
/// reproducible.
struct LocalListing {
    std::vector<LocalDirectory> directories;
    std::vector<LocalFile> files;
};

/// Opens a folder for listing, links followed; shown names it in a failure. RunError on failure.
FileDescriptor OpenFolder(const std::string& path, const std::string& shown);
/// Opens the folder name inside the open folder parent, links followed. RunError on failure.
FileDescriptor OpenFolderAt(int parent, const std::string& name, const std::string& shown);

/// Lists an open folder. Links to folders are listed as folders and links to files as files;
/// only regular files count as files. shown names the folder in a failure. RunError when the
/// folder cannot be read.
LocalListing ListFolder(FileDescriptor folder, const std::string& shown);

/// The identity of a folder, links followed; nullopt when it cannot be looked up.
std::optional<FileIdentity> FolderIdentity(const std::string& path);

}  // namespace zentrel::platform
