/*
 * Shows the manual in a text browser under a small toolbar. ShowContents stores the contents
 * address, which the Contents button uses later to return there.
 */
#include "HelpWindow.h"

#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

#include "WindowPlacement.h"

namespace zentrel::app {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("HelpWindow");
    setWindowTitle("Zentrel Help");
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("HelpBrowser");
    m_browser->setOpenExternalLinks(true);
    auto* bar = new QToolBar(this);
    // The address is read at the click, so the button follows the latest ShowContents call.
    bar->addAction("Contents", this, [this] { m_browser->setSource(QUrl(m_contents)); });
    bar->addAction("Back", m_browser, &QTextBrowser::backward);
    bar->addAction("Forward", m_browser, &QTextBrowser::forward);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_browser);
    resize(720, 560);
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);
}

void HelpWindow::ShowContents(const QString& contents, const QWidget* owner) {
    m_contents = contents;
    m_browser->setSource(QUrl(contents));
    // Only a hidden window is placed; one already open stays where the user has put it. owner may
    // be a child widget, hence the step to its top-level window.
    if (!isVisible() && owner) PlaceBeside(*this, *owner->window());
    show();
    raise();
    activateWindow();
}

}  // namespace zentrel::app
