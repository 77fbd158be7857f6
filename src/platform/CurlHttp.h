#pragma once

#include <string>
#include <vector>

#include "HttpClient.h"
#include "NetworkLimits.h"

namespace zentrel::platform {

/// The HTTP component on libcurl: a plain GET of http and https addresses only, redirects
/// followed, every address within its own time-out.
class CurlHttp : public HttpClient {
public:
    explicit CurlHttp(HttpLimits limits = {});

    HttpAnswer Fetch(const std::string& url) override;
    /// Up to HttpLimits::parallel transfers at once; the answers keep the order of urls.
    std::vector<HttpAnswer> FetchAll(const std::vector<std::string>& urls) override;
    void SetStopFlag(const std::atomic<bool>* stop) override { m_stop = stop; }

private:
    HttpLimits m_limits;
    const std::atomic<bool>* m_stop = nullptr;
};

}  // namespace zentrel::platform
