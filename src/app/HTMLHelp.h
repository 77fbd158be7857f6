#pragma once

#include <QString>
#include <filesystem>

class QWidget;

namespace zentrel::app {

class HelpWindow;

/// Opens the compiled help file (a bundle of the manual's pages) in the program's own help
/// window. A file name without a folder is taken from the asset folder.
class HTMLHelp {
public:
    HTMLHelp(std::filesystem::path assetFolder, HelpWindow& window);
    /// The help file: a name or a path.
    void SetCHMFile(const QString& file) { m_chmFile = file; }
    const QString& CHMFile() const { return m_chmFile; }
    /// Shows the table of contents; a wrong or missing file gets its message box instead.
    void HHDisplayContents(QWidget* owner);

private:
    std::filesystem::path m_assetFolder;
    HelpWindow& m_window;
    QString m_chmFile;
};

}  // namespace zentrel::app
