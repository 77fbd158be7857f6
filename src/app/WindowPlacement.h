#pragma once

#include <QRect>

class QWidget;

namespace zentrel::app {

/// Moves window beside owner, wholly inside the screen that shows owner: right of it, else left
/// of it, else on the side with more room, narrowed to it. Where neither side has room for a
/// usable window it goes over owner, but never over keepClear (screen coordinates): to its
/// right, else below it.
void PlaceBeside(QWidget& window, const QWidget& owner, const QRect& keepClear = {});
/// Moves window to the middle of the screen it is on (the primary screen before it is shown).
void CentreOnScreen(QWidget& window);
/// True when rect (screen coordinates) shows enough on some screen to be seen and moved: its
/// top edge, where the title bar hangs, and a good part of it.
bool OnSomeScreen(const QRect& rect);

}  // namespace zentrel::app
