/*
 * Hands the profile and trust settings of a run to the FTP component before connecting it, taking
 * the user's key folder from HOME and the known_hosts path from the program's own files.
 */
#include "FtpConnection.h"

#include <cstdlib>

namespace zentrel::platform {

void ConnectFtp(FtpXCtl& ftp, const common::Program& program) {
    const common::SiteProfile& profile = program.profile;
    ftp.SetFtpNoPassive(profile.DISABLE_PASV == 1);
    ftp.SetFtpHost(profile.HOST_NAME);
    ftp.SetFtpPort(profile.HOST_PORT);
    ftp.SetFtpUser(profile.USER_NAME);
    ftp.SetFtpPassword(profile.USER_PASSWORD);
    ftp.SetFtpAccount(profile.ACCOUNT_NAME);
    FtpTrust trust;
    trust.caFile = program.options.TLS_CA_FILE;
    trust.fingerprints = program.options.TLS_FINGERPRINTS;
    trust.knownHostsFile = KnownHostsFile(program);
    trust.sshKeyFile = program.options.SSH_KEY_FILE;
    trust.userKeyFolder = UserKeyFolder();
    trust.sshKeyPassphrase = program.state.SshKeyPassphrase;
    trust.acceptHostKey = program.state.AcceptHostKey;
    // The trust applies to the next connect, so it must be set before FtpConnect.
    ftp.SetFtpTrust(trust);
    ftp.FtpConnect();
    ftp.SetNumericOptions(1, 1);
}

std::string UserKeyFolder() {
    // An unset and an empty HOME both give an empty result; without the second test an empty one
    // would yield "/.ssh" at the root.
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? std::string(home) + "/.ssh" : std::string();
}

std::string KnownHostsFile(const common::Program& program) {
    return program.ProgramFile("known_hosts").string();
}

}  // namespace zentrel::platform
