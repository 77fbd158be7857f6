#pragma once

#include <QTextBrowser>
#include <QWidget>

namespace zentrel::app {

/// The program's help viewer: the manual's pages with back, forward and contents.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    /// Shows the page at contents (the table of contents) and raises the window; a window not
    /// yet open opens beside owner's window. Escape closes it.
    void ShowContents(const QString& contents, const QWidget* owner);
    QTextBrowser* Browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
    QString m_contents;
};

}  // namespace zentrel::app
