#pragma once

#include <string>

namespace zentrel::platform {

/// The desktop's "Open" action on a web address or a file path.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    virtual void ShellOpen(const std::string& target) = 0;
};

}  // namespace zentrel::platform
