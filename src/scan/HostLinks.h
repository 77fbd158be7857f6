#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/FolderListing.h"

namespace zentrel::scan {

/// True when a symbolic link listed in folder (a host path ending with "/") that points to
/// target (as its listing line shows it, relative to folder or absolute) leads to folder itself
/// or to a folder above it. False when target is empty: the line did not say.
bool LeadsToAFolderItLiesIn(const std::string& folder, const std::string& target);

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
