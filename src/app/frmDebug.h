#pragma once

#include <QAction>
#include <QListWidget>
#include <QMainWindow>

#include "common/Program.h"

namespace zentrel::scan {
class ScanEngine;
}

namespace zentrel::app {

/// "Host Trace": the FTP dialogue of the run, line by line, with Save.
class frmDebug : public QMainWindow {
    Q_OBJECT
public:
    frmDebug(common::Program& program, scan::ScanEngine& engine, QWidget* parent = nullptr);
    /// Shows the trace list as it stands now.
    void Refresh();
    /// Enables or disables the Save item (locked during a run).
    void SetSaveEnabled(bool enabled) { m_save->setEnabled(enabled); }
    QAction* SaveAction() const { return m_save; }

private:
    void SaveClicked();
    common::Program& m_program;
    scan::ScanEngine& m_engine;
    QListWidget* m_list;
    QAction* m_save;
};

}  // namespace zentrel::app
