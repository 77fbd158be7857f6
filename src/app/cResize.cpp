/*
 * Scales a container's controls in proportion to its client area. The first call with a non-empty
 * client area only records the geometry and that size; later calls place the controls from these
 * records. Controls are matched to records by position, so the list must keep its order from call
 * to call.
 */
#include "cResize.h"

#include <QComboBox>
#include <cmath>

namespace zentrel::app {

namespace {

// Rounds to the nearest whole number, halves away from zero: 5 at ratio 0.5 gives 3.
int Scaled(std::int32_t value, double ratio) {
    return static_cast<int>(std::lround(static_cast<double>(value) * ratio));
}

}  // namespace

void cResize::Resize(const QWidget& client, const std::vector<QWidget*>& controls) {
    const auto n = static_cast<std::int16_t>(controls.size());
    if (n != m_count) {
        for (auto i = static_cast<std::size_t>(m_count); i < controls.size(); ++i) {
            const QRect g = controls[i]->geometry();
            // The order follows the fields of cObjectSize: Height, Left, Top, Width.
            m_sizes.push_back({g.height(), g.x(), g.y(), g.width()});
        }
        m_count = n;
    }
    // The recorded and the current size are both the client area, where controls are placed,
    // so the design layout holds exactly at the recorded size.
    if (m_height == 0 || m_width == 0) {
        m_height = client.height();
        m_width = client.width();
        return;
    }
    // Ratios are taken against the recorded size, not the previous one, so rounding does not add
    // up over many resizes.
    const double heightRatio = static_cast<double>(client.height()) / m_height;
    const double widthRatio = static_cast<double>(client.width()) / m_width;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const cObjectSize& s = m_sizes[i];
        QWidget* control = controls[i];
        const int left = Scaled(s.Left, widthRatio);
        const int top = Scaled(s.Top, heightRatio);
        const int width = Scaled(s.Width, widthRatio);
        // A combo box keeps its present height; only its position and width are scaled.
        if (qobject_cast<QComboBox*>(control)) {
            control->setGeometry(left, top, width, control->height());
        } else {
            control->setGeometry(left, top, width, Scaled(s.Height, heightRatio));
        }
    }
}

}  // namespace zentrel::app
