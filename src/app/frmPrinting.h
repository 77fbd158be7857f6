#pragma once

#include <QWidget>

namespace zentrel::app {

/// "Printing...Please Wait", shown while the report goes to the printer.
class frmPrinting : public QWidget {
    Q_OBJECT
public:
    explicit frmPrinting(QWidget* parent = nullptr);
};

}  // namespace zentrel::app
