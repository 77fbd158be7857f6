#include "frmSplash.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "common/Version.h"

namespace zentrel::app {

namespace {

QLabel* AddLabel(QWidget* frame, QVBoxLayout* layout, const char* name, const QString& text,
                 int pointSize, bool bold = false) {
    auto* label = new QLabel(text, frame);
    label->setObjectName(name);
    QFont font("Arial", pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return label;
}

}  // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("frmSplash");
    auto* frame = new QFrame(this);
    frame->setObjectName("Frame1");
    frame->setFrameShape(QFrame::Box);
    auto* inner = new QVBoxLayout(frame);
    AddLabel(frame, inner, "lblProductName", common::kAppTitle, 28, true);
    AddLabel(frame, inner, "lblCompanyProduct", "Oldmere Inc", 12);
    AddLabel(frame, inner, "lblPlatform", "Windows 9x / NT", 10);
    AddLabel(frame, inner, "lblVersion", VersionCaption(), 10);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    setFixedSize(380, 220);
}

}  // namespace zentrel::app
