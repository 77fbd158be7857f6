/*
 * Offers View, Delete and Move for the targets in up to two columns of a result row. Prepare must
 * run for the row before Open, as it sets the captions; a chosen entry goes to Act, which reads
 * its target from the program state and then does the work. Local deletes and moves finish inside
 * Act, while a host delete runs on a worker thread and is completed later by the thread's finished
 * signal. Paths that went are reported through gone, and acted follows each choice.
 */
#include "ContextMenu.h"

#include <QApplication>
#include <QMouseEvent>
#include <filesystem>
#include <system_error>

#include "DisplayText.h"
#include "FileDialogs.h"
#include "common/PathHelpers.h"
#include "platform/LocalFiles.h"
#include "results/ContextActions.h"

namespace zentrel::app {

namespace {

// The local Delete question names the real file when a folder link stands between.
class RealFileNotice : public platform::UserNotice {
public:
    // Keeps a reference to the notice, which must outlive this object. An empty realFile passes
    // the question on unchanged.
    RealFileNotice(platform::UserNotice& notice, std::string realFile)
        : m_notice(notice), m_realFile(std::move(realFile)) {}
    void ShowMessage(const std::string& text) override { m_notice.ShowMessage(text); }
    bool AskYesNo(const std::string& text) override {
        if (m_realFile.empty()) return m_notice.AskYesNo(text);
        return m_notice.AskYesNo(text + "\n\nThe real file is " + m_realFile + ".");
    }

private:
    platform::UserNotice& m_notice;
    std::string m_realFile;
};

}  // namespace

ContextMenu::ContextMenu(common::Program& program, platform::DesktopOpener& opener,
                         platform::FtpXCtl& ftp, platform::MessageSink& messages, QWidget* parent)
    : QMenu("RightClick", parent),
      m_program(program),
      m_opener(opener),
      m_ftp(ftp),
      m_messages(messages),
      m_notice(parent) {
    setObjectName("mnuRightClick");
    struct Design {
        const char* name;
        const char* caption;
        Kind kind;
        int column;
    };
    // The order matters: Act computes an entry's index from kind and column, and Prepare sets the
    // captions by position. Both must change along with this table.
    const std::array<Design, 6> entries = {{{"mnuViewURL1", "View URL", View, 1},
                                            {"mnuViewURL2", "View URL", View, 2},
                                            {"mnuDeleteFile1", "Delete File", Delete, 1},
                                            {"mnuDeleteFile2", "Delete File", Delete, 2},
                                            {"mnuMoveFile1", "Move File", Move, 1},
                                            {"mnuMoveFile2", "Move File", Move, 2}}};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QAction* action = addAction(entries[i].caption);
        action->setObjectName(entries[i].name);
        // Copied for the lambda, which runs long after the local table is gone.
        const Kind kind = entries[i].kind;
        const int column = entries[i].column;
        connect(action, &QAction::triggered, this, [this, kind, column] {
            Act(kind, column);
            // Sent even when Act did nothing. After a host delete is started it comes without
            // waiting for the result, so listeners must use gone to learn what was removed.
            emit acted();
        });
        m_entries[i] = action;
    }
}

void ContextMenu::Prepare(const std::vector<std::string>& rowTexts, std::size_t columnCount) {
    const results::ContextCaptions c = results::PrepareTargets(m_program, rowTexts, columnCount);
    // In the order of m_entries. The pointers refer into c, which lives until the end of this
    // method.
    const std::array<const std::string*, 6> captions = {
        &c.viewURL1, &c.viewURL2, &c.deleteFile1, &c.deleteFile2, &c.moveFile1, &c.moveFile2};
    for (std::size_t i = 0; i < captions.size(); ++i) {
        m_entries[i]->setText(ToQt(*captions[i]));
        // An entry without a target is inert; it is not shown.
        m_entries[i]->setVisible(!captions[i]->empty());
    }
}

// The worker uses this object and writes m_hostDeleted, so the menu must not go away before it
// ends. Closing can therefore block for as long as the host takes.
ContextMenu::~ContextMenu() { WaitForHostDelete(); }

// Joins the worker and frees it; does nothing when there is none. The wait must come first,
// because destroying a QThread that still runs ends the program. The null pointer then tells the
// finished handler that the thread was already dealt with.
void ContextMenu::WaitForHostDelete() {
    if (!m_hostDelete) return;
    m_hostDelete->wait();
    delete m_hostDelete;
    m_hostDelete = nullptr;
}

void ContextMenu::Open(const QPoint& position) {
    // Time and place of opening are kept for mousePressEvent, which compares the next press with
    // them.
    m_shown.start();
    m_shownAt = position;
    popup(position);
}

void ContextMenu::mousePressEvent(QMouseEvent* event) {
    // The second press of a double click lands on the menu that the first one opened, and is
    // swallowed so that it neither picks an entry nor closes the menu. With an interval of 400 ms
    // and a distance of 10, a press after 150 ms, 3 right and 2 down (length 5), is dropped; one
    // after 500 ms is handled normally.
    const bool secondClick = m_shown.isValid() &&
                             m_shown.elapsed() < QApplication::doubleClickInterval() &&
                             (event->globalPosition().toPoint() - m_shownAt).manhattanLength() <=
                                 QApplication::startDragDistance();
    if (secondClick) {
        event->accept();
        return;
    }
    QMenu::mousePressEvent(event);
}

void ContextMenu::DeleteLocal(const std::string& target) {
    // An empty real path skips both the refusal and the extra line in the question.
    const platform::RealTarget real = results::RealTargetOf(m_program, target);
    if (!real.path.empty() && !real.insideSite) {
        // Refused before any question: there is nothing to agree to.
        const std::string refusal = platform::OutsideSiteMessage(target, real, "deleted");
        m_messages.MessageHandler(false, refusal);
        m_notice.ShowMessage(refusal);
        return;
    }
    // A folder's real path has no "/" at its end.
    std::string shown = common::ToSlashes(target);
    // Without this, "/site/img/" would differ from the real path "/site/img" and the question
    // would name a real file for no reason. The size check keeps a lone "/".
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    const bool elsewhere = !real.path.empty() && real.path != shown;
    RealFileNotice notice(m_notice, elsewhere ? real.path : std::string());
    results::DeleteTarget(m_program, target, notice, m_ftp, m_messages);
}

void ContextMenu::Act(Kind kind, int column) {
    // Two entries per kind, in the order of the constructor's table: Delete, counting as 1, in
    // column 2 gives 1 * 2 + 1 = 3, which is mnuDeleteFile2.
    const std::size_t index =
        static_cast<std::size_t>(kind) * 2 + static_cast<std::size_t>(column - 1);
    if (m_entries[index]->text().isEmpty()) return;
    const common::RunState& s = m_program.state;
    switch (kind) {
        case View:
            m_opener.ShellOpen(column == 1 ? s.ViewTarget1 : s.ViewTarget2);
            break;
        case Delete: {
            // A copy, so that a later Prepare for another row cannot change what a running host
            // delete works on.
            const std::string target = column == 1 ? s.DeleteTarget1 : s.DeleteTarget2;
            // One host delete at a time, as there is a single thread pointer and a single result
            // list. A local delete is not begun meanwhile either.
            if (HostDeleteRunning() || target.empty()) break;
            // Taken before anything is deleted, so that the paths below the target are still known
            // afterwards.
            results::FolderContents contents = results::ContentsOf(m_program, target);
            if (results::DeletesLocally(m_program)) {
                DeleteLocal(target);
                contents.files.push_back(target);
                // DeleteLocal returns no result, so the disk is asked which paths are gone. After
                // a refusal or a "No" the files are still there and are not reported.
                // symlink_status looks at a link itself, so a link whose target is missing still
                // counts as present.
                for (const std::string& path : contents.files) {
                    std::error_code error;
                    if (!std::filesystem::exists(
                            std::filesystem::symlink_status(platform::NativePath(path), error))) {
                        emit gone(ToQt(path), {});
                    }
                }
                break;
            }
            // Asked here because dialogs belong to the window's thread, not to the worker.
            if (!results::AskToDelete(m_program, target, m_notice, m_messages)) break;
            // The host may take its time or not answer: the window goes on meanwhile.
            m_hostDeleted.clear();
            // The worker has its own copies of target and contents. It alone touches m_hostDeleted
            // until it ends; the handler below reads the list only after the wait.
            QThread* thread = QThread::create([this, target, contents = std::move(contents)] {
                m_hostDeleted =
                    results::DeleteHostTarget(m_program, m_ftp, m_messages, target, contents);
            });
            m_hostDelete = thread;
            // With this as the context, the handler runs in the menu's thread. If
            // WaitForHostDelete has already freed the thread, the pointers differ and the handler
            // leaves without touching it.
            connect(thread, &QThread::finished, this, [this, thread] {
                if (m_hostDelete != thread) return;
                WaitForHostDelete();
                for (const std::string& path : m_hostDeleted) emit gone(ToQt(path), {});
            });
            thread->start();
            break;
        }
        case Move: {
            const std::string target = column == 1 ? s.MoveTarget1 : s.MoveTarget2;
            const auto destination =
                AskSaveFile(parentWidget(), "Select Move Location", ToQt(common::ToSlashes(target)),
                            {}, "All Files (*)");
            // Nothing is moved without a chosen destination. Only a move that succeeded is
            // reported, with the new path as the second argument, which is empty for deletes.
            if (destination &&
                results::MoveLocalFile(m_program, target, FromQt(*destination), m_messages)) {
                emit gone(ToQt(target), *destination);
            }
            break;
        }
    }
}

}  // namespace zentrel::app
