#pragma once

#include <cstdint>

namespace zentrel::app {

/// One control's recorded geometry, in its container's units.
struct cObjectSize {
    std::int32_t Height = 0;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
};

}  // namespace zentrel::app
