#include "FtpConnection.h"

namespace zentrel::platform {

void ConnectFtp(FtpXCtl& ftp, const common::SiteProfile& profile) {
    ftp.SetFtpNoPassive(profile.DISABLE_PASV == 1);
    ftp.SetFtpHost(profile.HOST_NAME);
    ftp.SetFtpPort(profile.HOST_PORT);
    ftp.SetFtpUser(profile.USER_NAME);
    ftp.SetFtpPassword(profile.USER_PASSWORD);
    ftp.SetFtpAccount(profile.ACCOUNT_NAME);
    ftp.FtpConnect();
    ftp.SetNumericOptions(1, 1);
}

}  // namespace zentrel::platform
