#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/FolderListing.h"

namespace zentrel::scan {

/// Hashes a file identity.
struct IdentityHash {
    std::size_t operator()(const platform::FileIdentity& identity) const {
        return std::hash<std::uint64_t>()(identity.inode * 31 + identity.device);
    }
};

/// Where a page listed through a link really lies, when that is outside the site.
struct PageGround {
    /// Its real path; "" when it lies in the site.
    std::string realPath;
    /// True when its own link, placed in the site, leads out of it (not a folder link above).
    bool ownLink = false;
};

/// What a local run learns about symbolic links while listing: every folder by its identity,
/// so that one reached under several names is listed once; which folders it reached through
/// a link; and the identity of every file, so that a file listed under two names is one file.
class LocalLinks {
public:
    void Clear();

    /// The start folder (a listed path ending with "/"); the first folder listed in a run.
    void SetStart(const std::string& folder);
    /// The start folder of a remote run, and its identity there (none when unknown).
    void SetHostStart(const std::string& folder, const platform::FileIdentity& identity);
    bool HasStart() const { return m_hasStart; }
    /// Records that folder was reached through a link (its own or one above it).
    void MarkLinked(const std::string& folder) { m_linkedFolders.insert(folder); }
    bool Linked(const std::string& folder) const { return m_linkedFolders.contains(folder); }
    /// Takes the folder of identity for path when no other name has it yet. The path that
    /// has it: path itself, or the name the scan reached it under first. A folder of unknown
    /// identity stands for itself.
    const std::string& Claim(const platform::FileIdentity& identity, const std::string& path);
    /// True when identity is a folder above the local start folder.
    bool AboveStart(const platform::FileIdentity& identity);
    /// Records that the folder path, passed over, is the folder listed as listed.
    void AddAlias(const std::string& path, const std::string& listed);
    /// path with every folder passed over replaced by the name it is listed under, so a
    /// reference through any name of a folder finds its listed files.
    std::string Listed(const std::string& path) const;
    bool HasAliases() const { return !m_aliases.empty(); }

    /// Records the identity of the FileList entry at index, and whether a link listed it.
    void AddFile(std::size_t index, const platform::FileIdentity& identity, bool linked);
    /// Where the FileList entry at index (read as path) lies, looked up only for an entry
    /// that a link listed; siteFolder: the run's site folder.
    PageGround Ground(std::size_t index, const std::string& path,
                      const std::string& siteFolder) const;
    /// For each of the count FileList entries, the entry that stands for its file: where
    /// links list one file under several names, the name without a link (else the first);
    /// otherwise the entry itself. Empty when no file was listed through a link.
    std::vector<std::size_t> Representatives(std::size_t count) const;

private:
    std::string m_start;
    bool m_hasStart = false;
    std::unordered_set<std::string> m_linkedFolders;
    std::unordered_map<platform::FileIdentity, std::string, IdentityHash> m_folders;
    std::unordered_map<std::string, std::string> m_aliases;
    std::vector<platform::FileIdentity> m_startAncestors;
    bool m_startAncestorsKnown = false;
    std::vector<platform::FileIdentity> m_identities;
    std::vector<std::size_t> m_linkedFiles;
};

}  // namespace zentrel::scan
