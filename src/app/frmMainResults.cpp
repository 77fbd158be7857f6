// The result view, its context menu, and the report: saved or printed.
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrinter>
#include <QStandardPaths>
#include <QStatusBar>
#include <algorithm>

#include "ContextMenu.h"
#include "DisplayText.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "ResultsModel.h"
#include "common/PathHelpers.h"
#include "common/RunError.h"
#include "frmMain.h"
#include "frmPrinting.h"
#include "frmThinking.h"
#include "results/DisplayList.h"
#include "results/Report.h"

namespace zentrel::app {

// Turns the three selector texts into rows through results::DisplayList, then hands them to the
// model and refreshes column width, sort mark and caption. Called from the selectors, a header
// click, Load and the options dialog.
void frmMain::DisplayNow() {
    // The hidden lists belong to the run while it is active.
    if (m_thread || !m_model) return;
    auto shown = results::DisplayList(m_program, FromQt(m_cmbDisplay->currentText()),
                                      FromQt(m_cmbMask->currentText()),
                                      FromQt(m_cmbSort->currentText()), *m_thinking, *m_engine);
    // Without a result the previous list, caption and sort state all stay as they are.
    if (!shown) return;
    // Set before the reversal and ShowSortIndicator, which both depend on it. Selector entry 0
    // counts as unsorted, so such a list is not reversed.
    m_listSortable = shown->sortable;
    // The second click on a sorted column's header shows the same order reversed.
    if (m_listSortable && m_cmbSort->currentIndex() > 0 && m_sortOrder == Qt::DescendingOrder)
        std::reverse(shown->rows.begin(), shown->rows.end());
    // New headers can resize the sections, which must not be recorded as the user's width.
    // ApplyColumnWidth sets and clears this flag itself, so it is called after the flag is reset.
    m_sizingColumns = true;
    m_model->SetRows(std::move(shown->headers), std::move(shown->rows));
    m_sizingColumns = false;
    ApplyColumnWidth();
    ShowSortIndicator();
    // Kept so that ShowCaption can rebuild the title later, after a delete or move, without
    // building the list again.
    m_listCaption = ToQt(shown->caption);
    ShowCaption();
}

void frmMain::ShowCaption() {
    // Counted afresh from the model each time, so repeated calls do not pile up notes. Two deleted
    // and one moved add " - 2 deleted, 1 moved"; a count of zero is left out.
    const ResultsModel::GoneRows gone = m_model->CountGone();
    QStringList notes;
    if (gone.deleted > 0) notes << QString("%1 deleted").arg(gone.deleted);
    if (gone.moved > 0) notes << QString("%1 moved").arg(gone.moved);
    m_frame2->setTitle(m_listCaption + m_partialNote +
                       (notes.isEmpty() ? QString() : " - " + notes.join(", ")));
}

void frmMain::MarkGone(const std::string& path, const std::string& movedTo) {
    m_model->MarkGone(path, movedTo);
    ShowCaption();
}

void frmMain::OpenContextMenu(const QPoint& position) {
    // A current index can remain when its row is no longer selected, so both are checked. With no
    // selected row the menu is prepared with no texts and still opens.
    const QModelIndex current = m_listView->selectionModel()->currentIndex();
    const bool selected = current.isValid() && m_listView->selectionModel()->isRowSelected(
                                                   current.row(), current.parent());
    m_contextMenu->Prepare(
        selected ? m_model->ActionTexts(current.row()) : std::vector<std::string>{},
        static_cast<std::size_t>(m_model->columnCount()));
    m_contextMenu->Open(position);
}

void frmMain::DeleteCurrentRow() {
    const QModelIndex current = m_listView->currentIndex();
    if (!current.isValid()) return;
    // Fits the entries to this row first; the visibility test below would otherwise judge the row
    // the menu was last prepared for.
    m_contextMenu->Prepare(m_model->ActionTexts(current.row()),
                           static_cast<std::size_t>(m_model->columnCount()));
    // The entry of the column the cursor stands in: the reference in a two-column list.
    QAction* entry = m_contextMenu->Entry(current.column() == 1 ? 3 : 2);
    // A hidden entry means the key does nothing. Triggering the menu's own action sends the key
    // down the same path as a click on it.
    if (entry->isVisible()) entry->trigger();
}

// Opens at the middle of the current cell, or at the view's top left corner when there is none.
void frmMain::OpenContextMenuAtRow() {
    const QModelIndex current = m_listView->currentIndex();
    const QRect cell = current.isValid() ? m_listView->visualRect(current) : QRect();
    OpenContextMenu(
        m_listView->viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint(0, 0)));
}

// Returning true swallows an event. The mouse release is only noted and passed on, since the view
// needs it to send clicked.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_listView && watched != m_listView->viewport()) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // Where a click or double-click opens the menu.
        m_lastClick = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool menuKey = key->key() == Qt::Key_Menu ||
                             (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) ||
                             key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (menuKey) {
            OpenContextMenuAtRow();
            return true;
        }
        // Only the bare key deletes; Delete with a modifier goes on to the view.
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            DeleteCurrentRow();
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        // The window system may follow the Menu key with its own request: one menu is enough.
        if (m_contextMenu->isVisible()) return true;
        const auto* request = static_cast<QContextMenuEvent*>(event);
        if (request->reason() == QContextMenuEvent::Mouse) {
            // Selects the row under the pointer before OpenContextMenu reads the selection. The
            // request carries screen coordinates while indexAt expects the viewport's.
            const QModelIndex index =
                m_listView->indexAt(m_listView->viewport()->mapFromGlobal(request->globalPos()));
            if (index.isValid()) m_listView->selectRow(index.row());
            OpenContextMenu(request->globalPos());
        } else {
            OpenContextMenuAtRow();
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QString frmMain::ReportFolder() const {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may not exist, in which case the home folder stands in.
    if (!QFileInfo(documents).isDir()) documents = QDir::homePath();
    if (m_reportFolder.isEmpty() || !QFileInfo(m_reportFolder).isDir()) return documents;
    // The checked site is no place for a report: it would be listed as an unused file.
    if (m_program.state.LocalMode) {
        const QString site =
            QFileInfo(ToQt(common::ToSlashes(m_program.profile.START_PATH))).absolutePath();
        // The added slashes make the test work on whole folder names: with the site in /srv/site,
        // both /srv/site and /srv/site/out are turned down, but /srv/site2 is kept.
        if ((m_reportFolder + "/").startsWith(site + "/")) return documents;
    }
    return m_reportFolder;
}

void frmMain::SaveClicked() {
    if (m_thread) return;
    const auto file =
        AskSaveFile(this, "Save Results", ReportFolder() + "/Zentrel", "txt", kTextFilters);
    if (!file) return;
    QtUserNotice notice(this);
    // The folder is remembered only after a successful save, so a cancelled or failed one does not
    // change where the next dialog opens.
    if (results::SaveReport(m_program, FromQt(*file), *m_engine, notice)) {
        m_reportFolder = QFileInfo(*file).absolutePath();
    }
}

void frmMain::PrintClicked() {
    if (m_thread) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printer.Choose(printer, this, ReportFolder() + "/Zentrel.pdf")) return;
    frmPrinting printing(this);
    printing.show();
    // Paints the notice now, because printing occupies this thread and the event loop cannot do it
    // meanwhile.
    printing.repaint();
    QString failure;
    bool printed = false;
    try {
        // Collecting the lines and printing them share one handler: either may throw, and printed
        // then stays false.
        printed = ReportPrinter::Print(printer, results::PrintFileLines(m_program), failure);
    } catch (const common::RunError& error) {
        failure = ToQt(error.Description());
    }
    // Closed on success and failure alike, before a warning box can open.
    printing.close();
    if (!printed) {
        MessageBoxes::Inform(this, failure, QMessageBox::Warning);
        return;
    }
    m_engine->MessageHandler(false, "Printing Completed");
}

}  // namespace zentrel::app
