/*
 * Positions top-level windows within the part of the screen that is free of panels and taskbars.
 * Both functions get that area from ScreenArea() and then move the window.
 */
#include "WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zentrel::app {

namespace {

QRect ScreenArea(const QWidget& widget) {
    const QScreen* screen = widget.screen() ? widget.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

void PlaceBeside(QWidget& window, const QWidget& owner) {
    const QRect area = ScreenArea(owner);
    window.resize(window.size().boundedTo(area.size()));
    const QRect frame = owner.frameGeometry();
    const QSize size = window.frameGeometry().size().boundedTo(area.size());
    // QRect::right() is left + width - 1, hence the + 1. On a 1920 wide screen, an owner at 1000
    // with width 600 gives x = 1600; a 400 wide window would end at 2000, so it goes left, to 600.
    int x = frame.right() + 1;
    if (x + size.width() > area.right() + 1) x = frame.left() - size.width();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
    const int y = std::clamp(frame.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - size.height()));
    window.move(x, y);
}

void CentreOnScreen(QWidget& window) {
    const QRect area = ScreenArea(window);
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace zentrel::app
