#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/FolderListing.h"

namespace zentrel::scan {

/// What a local run learns about symbolic links while listing: which folders it reached
/// through one, and the identity of every file, so that a file listed under two names is
/// one file.
class LocalLinks {
public:
    void Clear();

    /// The start folder (a listed path ending with "/"); the first folder listed in a run.
    void SetStart(const std::string& folder) { m_start = folder; }
    bool HasStart() const { return !m_start.empty(); }
    /// Records that folder was reached through a link (its own or one above it).
    void MarkLinked(const std::string& folder) { m_linkedFolders.insert(folder); }
    bool Linked(const std::string& folder) const { return m_linkedFolders.contains(folder); }
    /// True when a link in folder to a folder of identity target leads back to folder itself
    /// or to a folder above it: one it was reached through, or one above the start folder.
    bool LoopsBack(const std::string& folder, const platform::FileIdentity& target);

    /// Records the identity of the FileList entry at index, and whether a link listed it.
    void AddFile(std::size_t index, const platform::FileIdentity& identity, bool linked);
    /// For each of the count FileList entries, the entry that stands for its file: where
    /// links list one file under several names, the name without a link (else the first);
    /// otherwise the entry itself. Empty when no file was listed through a link.
    std::vector<std::size_t> Representatives(std::size_t count) const;

private:
    std::string m_start;
    std::unordered_set<std::string> m_linkedFolders;
    std::vector<platform::FileIdentity> m_startAncestors;
    bool m_startAncestorsKnown = false;
    std::vector<platform::FileIdentity> m_identities;
    std::vector<std::size_t> m_linkedFiles;
};

}  // namespace zentrel::scan
