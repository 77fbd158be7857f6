#include "frmThinking.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "DisplayText.h"

namespace zentrel::app {

namespace {
// The bar counts in hundredths of a percent so that fractions show.
constexpr int kBarSteps = 10000;
}  // namespace

frmThinking::frmThinking(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint) {
    setObjectName("frmThinking");
    setWindowTitle("Thinking");
    setModal(false);
    // Progress never takes the keyboard from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    m_label = new QLabel("Thinking...Please Wait", this);
    m_label->setObjectName("Label1");
    m_label->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("ProgressBar1");
    m_bar->setRange(0, kBarSteps);
    m_bar->setFormat("%p%");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    setFixedSize(320, 90);
}

void frmThinking::InitializeThinking(const std::string& caption) {
    setWindowTitle(ToQt(caption) + "...PleaseWait");
    if (!isVisible()) {
        SetPercent(0);
        show();
    }
    repaint();
}

void frmThinking::UpdateThinking(int value, int maximum) {
    // Callers never pass an empty maximum; an empty bar is the harmless answer to one.
    SetPercent(maximum > 0 ? static_cast<double>(value) / maximum * 100.0 : 0.0);
}

void frmThinking::RemoveThinking() { hide(); }

void frmThinking::SetPercent(double percent) {
    m_percent = static_cast<float>(percent);
    const double clamped = std::clamp(percent, 0.0, 100.0);
    m_bar->setValue(static_cast<int>(std::lround(clamped * kBarSteps / 100.0)));
}

}  // namespace zentrel::app
