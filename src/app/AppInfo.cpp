#include "AppInfo.h"

#include "common/Version.h"

namespace zentrel::app {

QString VersionCaption() {
    return QString("Version %1.%2.%3")
        .arg(common::kVersionMajor)
        .arg(common::kVersionMinor)
        .arg(common::kVersionRevision);
}

}  // namespace zentrel::app
