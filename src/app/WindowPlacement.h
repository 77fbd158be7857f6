#pragma once

class QWidget;

namespace zentrel::app {

/// Moves window beside owner (right of it, else left of it, else over it), wholly inside the
/// screen that shows owner.
void PlaceBeside(QWidget& window, const QWidget& owner);
/// Moves window to the middle of the screen it is on (the primary screen before it is shown).
void CentreOnScreen(QWidget& window);

}  // namespace zentrel::app
