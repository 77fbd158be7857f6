#pragma once

#include <QDialog>

namespace zentrel::app {

/// "About Zentrel": title, version, the maker's address and legal notice, and Ok.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
};

}  // namespace zentrel::app
