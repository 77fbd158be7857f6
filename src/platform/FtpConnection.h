#pragma once

#include "FtpClient.h"
#include "common/SiteProfile.h"

namespace zentrel::platform {

/// The connection sequence of a run and of a host delete: passive mode, host, port, user,
/// password and account from the profile, connect, then the two numeric options.
void ConnectFtp(FtpXCtl& ftp, const common::SiteProfile& profile);

}  // namespace zentrel::platform
