#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "cObjectSize.h"

namespace zentrel::app {

/// Keeps a window's controls in proportion: each control's geometry is its recorded geometry
/// times the growth of the window's client area, across and down. Fonts are not scaled.
class cResize {
public:
    /// Records the controls not seen before; the first call records the client size and moves
    /// nothing, later calls move every control (combo boxes keep their own height).
    void Resize(const QWidget& client, const std::vector<QWidget*>& controls);

private:
    std::vector<cObjectSize> m_sizes;
    std::int16_t m_count = 0;
    std::int32_t m_height = 0;
    std::int32_t m_width = 0;
};

}  // namespace zentrel::app
