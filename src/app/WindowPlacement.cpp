/*
 * Works out window positions from screen and frame rectangles. PlaceBeside measures the window
 * with its frame, tries the sides of the owner in turn, clamps the result to the screen and only
 * then resizes and moves. The other two functions stand alone: one centres a window, the other
 * tells whether a rectangle can still be seen and reached.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zentrel::app {

namespace {

// Narrower than this a window beside its owner is no use: it goes over the owner instead.
constexpr int kUsableWidth = 240;

QRect ScreenArea(const QWidget& widget) {
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

/// The window's size with its frame; before it was ever shown its frame is not known, and the
/// owner's (from the same window manager) stands in.
QSize FrameSize(const QWidget& window, const QWidget& owner) {
    const QSize frame = window.testAttribute(Qt::WA_WState_Created) && window.isVisible()
                            ? window.frameGeometry().size() - window.size()
                            : owner.frameGeometry().size() - owner.size();
    return window.size() + frame;
}

}  // namespace

void PlaceBeside(QWidget& window, const QWidget& owner, const QRect& keepClear) {
    const QRect area = ScreenArea(owner);
    const QRect frame = owner.frameGeometry();
    // Placement works on sizes with the frame, while resize takes the size without it, so the
    // difference is kept to be taken off at the end.
    const QSize frameExtra = FrameSize(window, owner) - window.size();
    QSize size = FrameSize(window, owner).boundedTo(area.size());
    const int rightRoom = area.right() - frame.right();
    const int leftRoom = frame.left() - area.left();
    // This start stays when no branch below fits and keepClear is not valid; the clamp then pulls
    // the window back over the owner, against the right edge of the screen.
    int x = frame.right() + 1;
    int y = frame.top();
    if (size.width() <= rightRoom) {
        x = frame.right() + 1;
    } else if (size.width() <= leftRoom) {
        x = frame.left() - size.width();
    } else if (std::max(rightRoom, leftRoom) >= kUsableWidth) {
        // With 420 pixels free on the right and 300 on the left, a window 500 wide is narrowed to
        // 420 and put on the right.
        size.setWidth(std::max(rightRoom, leftRoom));
        x = rightRoom >= leftRoom ? frame.right() + 1 : area.left();
    } else if (keepClear.isValid() && area.right() - keepClear.right() >= kUsableWidth) {
        size.setWidth(std::min(size.width(), area.right() - keepClear.right()));
        x = area.right() + 1 - size.width();
    } else if (keepClear.isValid()) {
        x = area.left();
        y = keepClear.bottom() + 1;
        size.setHeight(std::min(size.height(), area.bottom() - keepClear.bottom()));
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    window.resize((size - frameExtra).expandedTo(QSize(1, 1)));
    window.move(x, y);
}

void CentreOnScreen(QWidget& window) {
    const QRect area = ScreenArea(window);
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

bool OnSomeScreen(const QRect& rect) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::ranges::any_of(screens, [&rect](const QScreen* screen) {
        const QRect seen = rect.intersected(screen->availableGeometry());
        // The top edge must lie on the screen itself. Beyond that 100 by 50 pixels are enough, or
        // the whole of a smaller rectangle.
        return !seen.isEmpty() && seen.top() == rect.top() &&
               seen.width() >= std::min(rect.width(), 100) &&
               seen.height() >= std::min(rect.height(), 50);
    });
}

}  // namespace zentrel::app
