#pragma once

#include <QString>
#include <filesystem>

#include "HelpWindow.h"

class QWidget;

namespace zentrel::app {

/// The Help menus of the main window and of the two dialogs: one action for all three.
class HelpAccess {
public:
    HelpAccess(std::filesystem::path assetFolder, QString helpFile);
    /// The application's help-file setting; empty means the project has no help.
    void SetHelpFile(const QString& file) { m_helpFile = file; }
    const QString& HelpFile() const { return m_helpFile; }
    /// Opens the help at its table of contents for the window whose menu was used.
    void ShowContents(QWidget* window);
    HelpWindow& Window() { return m_window; }

private:
    std::filesystem::path m_assetFolder;
    QString m_helpFile;
    HelpWindow m_window;
};

}  // namespace zentrel::app
