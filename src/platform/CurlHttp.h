#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HttpClient.h"
#include "NetworkLimits.h"
#include "TlsVerifier.h"

namespace zentrel::platform {

/// The HTTP component on libcurl's multi interface, for http and https addresses only. Each
/// address is asked with HEAD, and with GET where the host refuses HEAD; redirects are followed
/// request by request, so that every request keeps to the per-host limit; 429 and 503 are asked
/// again after the wait the host names (seconds or an HTTP date); a host whose requests timed out
/// twice is not asked again, and its other addresses are answered "host not answering" at once.
class CurlHttp : public HttpClient {
public:
    explicit CurlHttp(HttpLimits limits = {});
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    std::vector<HttpAnswer> FetchAll(const std::vector<std::string>& urls,
                                     const FetchControl& control) override;
    void SetStopFlag(const std::atomic<bool>* stop) override { m_stop = stop; }

private:
    HttpLimits m_limits;
    const std::atomic<bool>* m_stop = nullptr;
    /// The certificates and the check of a web run's HTTPS addresses, read once.
    std::shared_ptr<CertificateStore> m_certificates;
    std::unique_ptr<TlsVerifier> m_tls;
    /// One multi handle for the component's life, so its connections are kept alive from
    /// one call to the next; closed first, before the trust its connections were set up with.
    std::shared_ptr<void> m_multi;
};

}  // namespace zentrel::platform
