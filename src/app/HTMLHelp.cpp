/*
 * Checks the help file's name and presence, registers it as a Qt resource and passes its index
 * page to the help window. SetCHMFile must come first, as an empty name fails the first check.
 */
#include "HTMLHelp.h"

#include <QFileInfo>
#include <QResource>

#include "HelpWindow.h"
#include "MessageBoxes.h"
#include "common/RunError.h"

namespace zentrel::app {

namespace {
// Where the bundle's pages appear once registered.
constexpr const char* kHelpRoot = "/zentrel-help";
}  // namespace

HTMLHelp::HTMLHelp(std::filesystem::path assetFolder, HelpWindow& window)
    : m_assetFolder(std::move(assetFolder)), m_window(window) {}

void HTMLHelp::HHDisplayContents(QWidget* owner) {
    if (!m_chmFile.endsWith("chm", Qt::CaseInsensitive)) {
        MessageBoxes::Inform(owner, m_chmFile + " is not a valid HTML Help file.");
        return;
    }
    QString path = m_chmFile;
    // Only a bare name is looked up in the asset folder; a name with either kind of slash is used
    // as it stands.
    if (!path.contains('/') && !path.contains('\\')) {
        path = QString::fromStdString((m_assetFolder / m_chmFile.toStdString()).string());
    }
    if (!QFileInfo(path).isFile()) {
        MessageBoxes::Inform(owner, "The file " + path + " does not exist.\n" +
                                        "Please reinstall Zentrel to restore its help files.");
        return;
    }
    // Registered resources belong to the whole process, so pages from an earlier call are found
    // here, even by a new HTMLHelp object, and are not registered again.
    if (!QFileInfo::exists(QString(":") + kHelpRoot + "/index.html") &&
        !QResource::registerResource(path, kHelpRoot)) {
        throw common::RunError(common::errors::kFileIo,
                               (path + " is not a valid HTML Help file.").toStdString());
    }
    m_window.ShowContents(QString("qrc:") + kHelpRoot + "/index.html", owner);
}

}  // namespace zentrel::app
