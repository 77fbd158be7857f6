/*
 * Picks the web or FTP side, then passes the host on.
 */
#include "SiteHost.h"

#include "common/HostAddress.h"

namespace zentrel::scan {

void SiteHost::SetFtpHost(const std::string& host) {
    m_isWeb = common::WebOrigin(host).has_value();
    Active().SetFtpHost(host);
}

}  // namespace zentrel::scan
