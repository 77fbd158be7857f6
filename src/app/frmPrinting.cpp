/*
 * Builds a small fixed-size notice, one centred label in a frame, which its caller shows, paints
 * and closes.
 */
#include "frmPrinting.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "common/Version.h"

namespace zentrel::app {

// Qt::Window makes this a window of its own although it has a parent.
frmPrinting::frmPrinting(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowTitleHint) {
    setObjectName("frmPrinting");
    setWindowTitle(common::kAppTitle);
    auto* frame = new QGroupBox(this);
    frame->setObjectName("Frame1");
    auto* label = new QLabel("Printing...Please Wait", frame);
    label->setObjectName("Label1");
    label->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(frame))->addWidget(label);
    (new QVBoxLayout(this))->addWidget(frame);
    setFixedSize(260, 90);
}

}  // namespace zentrel::app
