/*
 * Builds a frameless window of fixed size with centred labels, and brings it to the screen by
 * processing events itself, so the caller needs no running event loop.
 */
#include "frmSplash.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

#include "AppInfo.h"
#include "WindowPlacement.h"
#include "common/Version.h"

namespace zentrel::app {

namespace {

// The frame owns the label, so callers may ignore the returned pointer.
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

void frmSplash::ShowPainted() {
    CentreOnScreen(*this);
    show();
    // A window manager maps the window a little after show(); painting before that is lost.
    QElapsedTimer waited;
    waited.start();
    // windowHandle() exists only once show() has created the window. The wait ends after about 2
    // seconds even if the window is never exposed, so start-up cannot hang here. User input is
    // left out, so no click or key is acted on meanwhile.
    while (!windowHandle()->isExposed() && waited.elapsed() < 2000) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    // repaint() draws at once, and the last round of events gives the window system the chance to
    // show it.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace zentrel::app
