#pragma once

#include <QWidget>

namespace zentrel::app {

/// The start-up window: product, maker, platform and version, without a title bar.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    /// Shows the window centred on the screen and returns once it is on screen and painted.
    void ShowPainted();
};

}  // namespace zentrel::app
