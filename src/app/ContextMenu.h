#pragma once

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QPoint>
#include <QThread>
#include <array>
#include <string>
#include <vector>

#include "MessageBoxes.h"
#include "common/Program.h"
#include "platform/DesktopOpener.h"
#include "platform/FtpClient.h"
#include "platform/MessageSink.h"

namespace zentrel::app {

/// "RightClick", the result view's context menu: view, delete and move the entries of the
/// selected row. The results logic picks the targets and does the deleting and moving.
class ContextMenu : public QMenu {
    Q_OBJECT
public:
    ContextMenu(common::Program& program, platform::DesktopOpener& opener, platform::FtpXCtl& ftp,
                platform::MessageSink& messages, QWidget* parent);
    ~ContextMenu() override;
    Q_DISABLE_COPY_MOVE(ContextMenu)
    /// True while a delete on the host runs on its own thread.
    bool HostDeleteRunning() const { return m_hostDelete != nullptr; }
    /// Waits for a delete on the host to end (the connection's limits bound the wait).
    void WaitForHostDelete();
    /// Sets the targets and captions for the selected row (empty: none selected).
    void Prepare(const std::vector<std::string>& rowTexts, std::size_t columnCount);
    /// The entries in menu order: View 1, View 2, Delete 1, Delete 2, Move 1, Move 2.
    QAction* Entry(std::size_t index) const { return m_entries.at(index); }

    /// Pops the menu up at a screen position (where the row was clicked).
    void Open(const QPoint& position);

signals:
    /// An entry has done its work, its questions answered.
    void acted();
    /// A file or folder of the lists is no longer where they say: deleted (movedTo empty) or
    /// moved to movedTo.
    void gone(const QString& path, const QString& movedTo);

protected:
    /// The second press of the double-click that opened the menu leaves it open.
    void mousePressEvent(QMouseEvent* event) override;

private:
    enum Kind { View, Delete, Move };
    void Act(Kind kind, int column);
    /// Asks, naming the real file where a link leads elsewhere, and deletes a local target.
    void DeleteLocal(const std::string& target);
    common::Program& m_program;
    platform::DesktopOpener& m_opener;
    platform::FtpXCtl& m_ftp;
    platform::MessageSink& m_messages;
    QtUserNotice m_notice;
    std::array<QAction*, 6> m_entries{};
    QThread* m_hostDelete = nullptr;
    /// The paths the delete on the host deleted; read once its thread has ended.
    std::vector<std::string> m_hostDeleted;
    QElapsedTimer m_shown;
    QPoint m_shownAt;
};

}  // namespace zentrel::app
