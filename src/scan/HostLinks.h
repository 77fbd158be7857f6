#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/FolderListing.h"

namespace zentrel::scan {

/// Where a symbolic link listed in folder (a host path ending with "/") that points to target
/// (relative to folder or absolute) leads: the host path with "." and ".." taken out, ending
/// with "/".
std::string ResolveLinkTarget(const std::string& folder, const std::string& target);

/// True when a symbolic link listed in folder (a host path ending with "/") that points to
/// target (as its listing line shows it, relative to folder or absolute) leads to folder itself
/// or to a folder above it. False when target is empty: the line did not say.
bool LeadsToAFolderItLiesIn(const std::string& folder, const std::string& target);

/// The real names of a remote run: folders reached through a link whose target the listing
/// gives, and an identity for each real path or host-given unique fact, so that a file or
/// folder listed under two names is one (LocalLinks joins names by these identities as by a
/// local file's).
class HostNames {
public:
    void Clear();
    /// Records that folder (a listed path ending with "/") is the folder real.
    void SetRealFolder(const std::string& folder, std::string real);
    /// The real path of folder: itself unless it was reached through a link.
    std::string RealFolder(const std::string& folder) const;
    /// The identity of a real host path.
    platform::FileIdentity Identity(const std::string& realPath);
    /// The identity of what the host's listing calls unique (MLSD's fact); none for "".
    platform::FileIdentity UniqueIdentity(const std::string& unique);
    /// Records a file listed with identity under a name that no link marks; true when such a
    /// name had it before: one file under a second name.
    bool NamedBefore(const platform::FileIdentity& identity);

private:
    std::unordered_map<std::string, std::string> m_realFolders;
    std::unordered_map<std::string, std::uint64_t> m_identities;
    std::unordered_set<std::uint64_t> m_namedFiles;
};

/// The loop guard of remote runs on hosts whose listings follow links without showing them
/// (MLSD): there a link back up lists as a folder like any other, so a folder whose listing
/// repeats that of a folder above it is taken for such a link.
class HostListings {
public:
    void Clear() { m_digests.clear(); }
    /// Records the listing of folder; true when a folder above it listed the same entries.
    bool RepeatsAFolderAbove(const std::string& folder, const platform::LocalListing& listing);

private:
    std::unordered_map<std::string, std::size_t> m_digests;
};

}  // namespace zentrel::scan
