// What desktop users expect of a main window: its place and column widths kept, header clicks
// that sort, drops from a file manager, and the run's counts in the status bar.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

#include "DisplayText.h"
#include "WindowPlacement.h"
#include "common/RunError.h"
#include "frmMain.h"
#include "frmProfile.h"
#include "settings/WindowState.h"

namespace zentrel::app {

void frmMain::RestoreWindowState() {
    const auto state = settings::ReadWindowState(settings::WindowStateFile(m_program.dataFolder));
    if (!state) return;
    m_firstColumnWidth = state->firstColumnWidth;
    const QRect geometry(state->x, state->y, state->width, state->height);
    // A screen that is gone (a laptop off its dock) leaves the window where it can be seen.
    if (!OnSomeScreen(geometry)) return;
    m_restoredGeometry = geometry;
    setGeometry(QRect(geometry.topLeft(), geometry.size().expandedTo(minimumSizeHint())));
    if (state->maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void frmMain::SaveWindowState() {
    QRect normal = normalGeometry();
    // A window that opened maximised and stayed so has no normal geometry of its own.
    if ((isMaximized() || isFullScreen()) && !m_restoredGeometry.isNull() &&
        (normal.isNull() || normal == geometry())) {
        normal = m_restoredGeometry;
    }
    if (normal.isEmpty()) return;
    const settings::WindowState state{normal.x(),      normal.y(),    normal.width(),
                                      normal.height(), isMaximized(), m_firstColumnWidth};
    try {
        settings::SaveWindowState(settings::WindowStateFile(m_program.dataFolder), state);
    } catch (const common::RunError&) {
        // The window's place is a convenience: a data folder that cannot take it must not
        // keep the program from ending.
    }
}

void frmMain::HeaderClicked(int section) {
    const bool entryColumn = section == m_model->columnCount() - 1;
    if (m_listSortable && entryColumn && !IsRunning()) {
        if (m_cmbSort->currentIndex() == 0) {
            m_cmbSort->setCurrentIndex(1);
            m_sortOrder = Qt::AscendingOrder;
        } else {
            m_sortOrder =
                m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        }
        DisplayNow();
        return;
    }
    // The header flips its mark on any click; it goes back to what the list shows.
    ShowSortIndicator();
}

void frmMain::ShowSortIndicator() {
    const bool sorted = m_listSortable && m_cmbSort->currentIndex() > 0;
    m_listView->horizontalHeader()->setSortIndicator(sorted ? m_model->columnCount() - 1 : -1,
                                                     m_sortOrder);
}

void frmMain::ApplyColumnWidth() {
    if (m_model->columnCount() != 2) return;
    m_sizingColumns = true;
    const int half = m_listView->viewport()->width() / 2;
    m_listView->horizontalHeader()->resizeSection(
        0, m_firstColumnWidth > 0 ? m_firstColumnWidth : half);
    m_sizingColumns = false;
}

QString frmMain::DroppedStartPath(const QMimeData* data) const {
    if (IsRunning() || !data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile()) return {};
    const QFileInfo file(url.toLocalFile());
    static const QStringList kPages = {"html", "htm", "shtml", "xhtml"};
    if (file.isDir() || (file.isFile() && kPages.contains(file.suffix(), Qt::CaseInsensitive)))
        return file.absoluteFilePath();
    return {};
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void frmMain::dragMoveEvent(QDragMoveEvent* event) {
    if (DroppedStartPath(event->mimeData()).isEmpty()) {
        event->ignore();
    } else {
        event->acceptProposedAction();
    }
}

void frmMain::dropEvent(QDropEvent* event) {
    const QString path = DroppedStartPath(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The file manager waits for the drop to end: the dialog opens after it.
    QMetaObject::invokeMethod(
        this, [this, path] { StartRun([this, path] { m_profile->ShowModal(path); }); },
        Qt::QueuedConnection);
}

void frmMain::ShowCounts(const RunCounts& counts) {
    m_counts->setText(QString("%1 pages, %2 references, %3 invalid, %4 unused")
                          .arg(counts.pages)
                          .arg(counts.references)
                          .arg(counts.invalid)
                          .arg(counts.unused));
}

}  // namespace zentrel::app
