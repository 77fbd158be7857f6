#pragma once

#include <string>

#include "platform/FileDescriptor.h"
#include "platform/FolderListing.h"

namespace zentrel::scan {

/// Lists the folders of a local run, each opened beside the open folder above it, so a
/// folder costs one name lookup and no walk of its whole path.
class LocalFolder {
public:
    /// Lists folder (slash form, ending with "/"). RunError when it cannot be read.
    platform::LocalListing List(const std::string& folder);

private:
    platform::FileDescriptor Open(const std::string& folder);

    /// The folder above the last one listed, and its descriptor.
    std::string m_parent;
    platform::FileDescriptor m_parentFd;
};

}  // namespace zentrel::scan
