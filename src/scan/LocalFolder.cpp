/*
 * Opens a folder relative to a cached descriptor of its parent, then passes it to the platform
 * listing; siblings listed in succession reuse that descriptor.
 */
#include "LocalFolder.h"

#include "common/PathHelpers.h"
#include "common/RunError.h"

namespace zentrel::scan {

platform::LocalListing LocalFolder::List(const std::string& folder) {
    return platform::ListFolder(Open(folder), folder);
}

platform::FileDescriptor LocalFolder::Open(const std::string& folder) {
    const std::string parent = common::ParentFolder(folder);
    // Without a parent, or without at least one character between the parent and the closing
    // slash, there is no name to look up, so the full path is opened.
    if (parent.empty() || parent.size() + 1 >= folder.size()) {
        return platform::OpenFolder(folder, folder);
    }
    if (!m_parentFd || parent != m_parent) {
        m_parentFd = platform::FileDescriptor();
        m_parent = parent;
        try {
            m_parentFd = platform::OpenFolder(parent, parent);
        } catch (const common::RunError&) {
            // The folder above may be closed to us while the folder itself is not.
            m_parent.clear();
            return platform::OpenFolder(folder, folder);
        }
    }
    // For "/a/b/" with parent "/a/", this takes 5 - 3 - 1 = 1 character from offset 3: "b",
    // without the slash.
    const std::string name = folder.substr(parent.size(), folder.size() - parent.size() - 1);
    return platform::OpenFolderAt(m_parentFd.Get(), name, folder);
}

}  // namespace zentrel::scan
