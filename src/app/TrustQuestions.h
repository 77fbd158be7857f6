#pragma once

#include <QString>

#include "common/Program.h"
#include "platform/FtpClient.h"
#include "platform/MessageSink.h"

class QWidget;

namespace zentrel::app {

/// After a run that refused an unknown SFTP host key or an untrusted FTPS certificate: shows
/// what the host presented and asks whether to trust it. Trust is granted only by a deliberate
/// Yes (Enter and Escape answer No): the key goes into the known hosts, the certificate's
/// fingerprint into TLS_FINGERPRINTS for that host only, and the settings file is saved. The
/// line for the status bar, or empty when nothing was refused or trusted.
QString OfferRefusedTrust(QWidget* parent, common::Program& program, const platform::FtpXCtl& ftp,
                          platform::MessageSink& messages);

}  // namespace zentrel::app
