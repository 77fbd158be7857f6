/*
 * Opens the help contents for whichever window asks, and turns a missing setting or a RunError
 * into a message box. The one help window is a member, so repeated requests reuse it.
 */
#include "HelpAccess.h"

#include <QWidget>

#include "HTMLHelp.h"
#include "MessageBoxes.h"
#include "common/RunError.h"

namespace zentrel::app {

HelpAccess::HelpAccess(std::filesystem::path assetFolder, QString helpFile)
    : m_assetFolder(std::move(assetFolder)), m_helpFile(std::move(helpFile)) {}

void HelpAccess::ShowContents(QWidget* window) {
    if (m_helpFile.isEmpty()) {
        // The caption follows the calling window; without a window it is empty.
        MessageBoxes::Inform(window,
                             "Unable to display Help Contents. There is no Help associated with "
                             "this project.",
                             QMessageBox::Information, window ? window->windowTitle() : QString());
        return;
    }
    try {
        // A fresh object per call picks up the current help file setting.
        HTMLHelp help(m_assetFolder, m_window);
        help.SetCHMFile(m_helpFile);
        help.HHDisplayContents(window);
    } catch (const common::RunError& error) {
        MessageBoxes::Inform(window, QString::fromStdString(error.Description()));
    }
}

}  // namespace zentrel::app
