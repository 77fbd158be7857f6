/*
 * Shows the program's trace lines in a list window with a Save item. Refresh copies the shared
 * list and rebuilds the widget from that copy; saving goes through the engine and then refreshes.
 */
#include "frmDebug.h"

#include <QMenuBar>
#include <mutex>

#include "DisplayText.h"
#include "FileDialogs.h"
#include "scan/ScanEngine.h"

namespace zentrel::app {

frmDebug::frmDebug(common::Program& program, scan::ScanEngine& engine, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_program(program), m_engine(engine) {
    setObjectName("frmDebug");
    setWindowTitle("Host Trace");
    m_list = new QListWidget(this);
    m_list->setObjectName("DebugList");
    m_list->setUniformItemSizes(true);
    setCentralWidget(m_list);
    m_save = menuBar()->addAction("&Save");
    m_save->setObjectName("mnuSaveTrace");
    connect(m_save, &QAction::triggered, this, &frmDebug::SaveClicked);
    resize(560, 360);
}

void frmDebug::Refresh() {
    QStringList lines;
    long selected = -1;
    {
        // Lines and selection are copied under one lock, so the index belongs to these lines. The
        // lock ends before the widget is filled, so redrawing does not hold up other users of the
        // list.
        const std::lock_guard lock(m_program.visibleListsMutex);
        lines.reserve(static_cast<qsizetype>(m_program.DebugList.Count()));
        for (const std::string& line : m_program.DebugList.Items()) lines.append(ToQt(line));
        selected = m_program.DebugList.Selected();
    }
    m_list->clear();
    m_list->addItems(lines);
    // A selection of -1 or past the end leaves the list unscrolled; with 3 lines, 0 to 2 pass.
    if (selected >= 0 && selected < m_list->count()) {
        m_list->setCurrentRow(static_cast<int>(selected));
        m_list->scrollToItem(m_list->currentItem());
    }
}

void frmDebug::SaveClicked() {
    const auto file = AskSaveFile(this, "Save Trace", "trace", "txt", kTextFilters);
    if (!file) return;
    m_engine.SaveTrace(std::filesystem::path(file->toStdString()));
    Refresh();
}

}  // namespace zentrel::app
