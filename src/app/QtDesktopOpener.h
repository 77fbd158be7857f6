#pragma once

#include "platform/DesktopOpener.h"

namespace zentrel::app {

/// The desktop's "Open" through QDesktopServices (xdg-open): web addresses in the browser,
/// local files (backslash form) in their associated program.
class QtDesktopOpener : public platform::DesktopOpener {
public:
    void ShellOpen(const std::string& target) override;
};

}  // namespace zentrel::app
