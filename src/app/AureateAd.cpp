/*
 * Paints a strip with a gradient and one tip at a time from a fixed list. Start picks the first
 * tip and starts the timer, whose ticks call NextTip; that moves the index and requests a repaint,
 * and paintEvent reads the tip back through CurrentTip.
 */
#include "AureateAd.h"

#include <QPainter>

namespace zentrel::app {

namespace {
constexpr int kTipMilliseconds = 8000;
}

AureateAd::AureateAd(QWidget* parent) : QWidget(parent) {
    setObjectName("AureateAd1");
    // Start does not show the widget, so the owner has to do that as well.
    setVisible(false);
    m_tips = {
        "Tip: a start path with a backslash, or no host name, checks a folder on this disk.",
        "Tip: choose Unused Host Files to find what no page links to any more.",
        "Tip: the File Mask selector narrows the list to images, code, documents and more.",
        "Tip: click an entry of the list to view, delete or move it.",
        "Tip: Options > User-Defined File Masks takes your own extensions, such as .class, .dot.",
        "Tip: turn on the Trace Window to watch the FTP dialogue with your host.",
        "Tip: Save writes the results report; Options chooses which lists it holds.",
        "Tip: zentrel-cli runs the same checks from scripts and CI pipelines.",
    };
    connect(&m_timer, &QTimer::timeout, this, &AureateAd::NextTip);
}

void AureateAd::Start() {
    m_started = true;
    // With -1, the NextTip call below lands on index 0, also when Start is called again.
    m_tip = -1;
    NextTip();
    m_timer.start(kTipMilliseconds);
}

QString AureateAd::CurrentTip() const { return m_tip < 0 ? QString() : m_tips.at(m_tip); }

void AureateAd::NextTip() {
    // Wraps at the end of the list: with eight tips, index 7 gives 8 % 8 = 0.
    m_tip = static_cast<int>((m_tip + 1) % m_tips.size());
    update();
}

void AureateAd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, QColor(24, 64, 112));
    gradient.setColorAt(1, QColor(40, 120, 160));
    painter.fillRect(rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::TextWordWrap,
                     CurrentTip());
}

}  // namespace zentrel::app
