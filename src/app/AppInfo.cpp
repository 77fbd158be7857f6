/*
 * Supplies the version caption and the program icon. The icon is searched for in two folders
 * relative to the assets, and the desktop's icon theme is the fallback.
 */
#include "AppInfo.h"

#include <QDir>
#include <QFileInfo>

#include "common/Version.h"

namespace zentrel::app {

QString VersionCaption() { return QString("Version ") + common::kVersionText; }

QIcon AppIcon(const std::filesystem::path& assetFolder) {
    QIcon icon;
    for (const auto& themes : {assetFolder / "icons", assetFolder / ".." / "icons"}) {
        const QDir hicolor(QString::fromStdString((themes / "hicolor").string()));
        for (const QString& size : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString file = hicolor.filePath(size + "/apps/zentrel.png");
            if (QFileInfo::exists(file)) icon.addFile(file);
        }
        // The first folder that yields a file wins, so sizes from the two places are never mixed.
        if (!icon.isNull()) return icon;
    }
    return QIcon::fromTheme("zentrel");
}

}  // namespace zentrel::app
