// The result view, its context menu, and the report: saved or printed.
#include <QCursor>
#include <QStatusBar>

#include "ContextMenu.h"
#include "DisplayText.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "ResultsModel.h"
#include "common/RunError.h"
#include "frmMain.h"
#include "frmPrinting.h"
#include "frmThinking.h"
#include "results/DisplayList.h"
#include "results/Report.h"

namespace zentrel::app {

void frmMain::DisplayNow() {
    // The hidden lists belong to the run while it is active.
    if (m_thread || !m_model) return;
    auto shown = results::DisplayList(m_program, FromQt(m_cmbDisplay->currentText()),
                                      FromQt(m_cmbMask->currentText()),
                                      FromQt(m_cmbSort->currentText()), *m_thinking, *m_engine);
    if (!shown) return;
    m_model->SetRows(std::move(shown->headers), std::move(shown->rows));
    m_frame2->setTitle(ToQt(shown->caption));
}

void frmMain::OpenContextMenu() {
    const QModelIndex current = m_listView->selectionModel()->currentIndex();
    const bool selected = current.isValid() && m_listView->selectionModel()->isRowSelected(
                                                   current.row(), current.parent());
    m_contextMenu->Prepare(selected ? m_model->RowTexts(current.row()) : std::vector<std::string>{},
                           static_cast<std::size_t>(m_model->columnCount()));
    m_contextMenu->popup(QCursor::pos());
}

void frmMain::SaveClicked() {
    if (m_thread) return;
    const auto file = AskSaveFile(this, "Save Results", "Zentrel", "txt", kTextFilters);
    if (file) results::SaveReport(m_program, FromQt(*file), *m_engine);
}

void frmMain::PrintClicked() {
    if (m_thread) return;
    frmPrinting printing(this);
    printing.show();
    printing.repaint();
    QString failure;
    bool printed = false;
    try {
        printed = m_printer.Print(results::PrintFileLines(m_program), failure);
    } catch (const common::RunError& error) {
        failure = ToQt(error.Description());
    }
    printing.close();
    if (!printed) {
        MessageBoxes::Inform(this, failure, QMessageBox::Warning);
        return;
    }
    m_engine->MessageHandler(false, "Printing Completed");
}

}  // namespace zentrel::app
