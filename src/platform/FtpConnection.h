#pragma once

#include "FtpClient.h"
#include "common/Program.h"

namespace zentrel::platform {

/// The connection sequence of a run and of a host delete: passive mode, host, port, user,
/// password and account from the profile, what the connection trusts from the settings,
/// connect, then the two numeric options.
void ConnectFtp(FtpXCtl& ftp, const common::Program& program);

/// The folder of the user's own SSH keys, ~/.ssh; empty without a home folder.
std::string UserKeyFolder();
/// The program's known_hosts file of SFTP host keys, in the data folder.
std::string KnownHostsFile(const common::Program& program);

}  // namespace zentrel::platform
