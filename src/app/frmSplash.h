#pragma once

#include <QWidget>

namespace zentrel::app {

/// The start-up window: product, maker, platform and version, without a title bar.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
};

}  // namespace zentrel::app
