#include "QtDesktopOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include "DisplayText.h"
#include "common/PathHelpers.h"

namespace zentrel::app {

void QtDesktopOpener::ShellOpen(const std::string& target) {
    const QString text = ToQt(target);
    const QUrl url(text);
    // A path (local mode gives the backslash form) opens as a file; anything with a scheme as is.
    if (url.scheme().size() > 1) {
        QDesktopServices::openUrl(url);
    } else {
        QDesktopServices::openUrl(QUrl::fromLocalFile(ToQt(common::ToSlashes(target))));
    }
}

}  // namespace zentrel::app
