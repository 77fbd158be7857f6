#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace zentrel::platform {

/// The answer of the HTTP component for one address.
struct HttpAnswer {
    /// False when the transfer itself failed (no connection, unknown host, time-out).
    bool transferOk = false;
    /// Final HTTP status after redirects (0 when the transfer failed).
    long status = 0;
    /// What a GET brought (empty after HEAD).
    std::string body;
    /// The transfer error's text when transferOk is false.
    std::string error;
};

/// How one FetchAll call runs.
struct FetchControl {
    /// Addresses asked at once, over every host.
    int parallel = 8;
};

/// The HTTP component Inet: asks web servers whether addresses answer.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    /// While *stop is true every transfer in progress ends within a second, unanswered
    /// (Stop, Ctrl-C, closing the window); nullptr watches nothing.
    virtual void SetStopFlag(const std::atomic<bool>* stop) = 0;
    /// Asks for every address, possibly several at once; answers in the order of urls.
    virtual std::vector<HttpAnswer> FetchAll(const std::vector<std::string>& urls,
                                             const FetchControl& control) = 0;
    /// One address alone.
    HttpAnswer Fetch(const std::string& url) { return FetchAll({url}, {}).front(); }
};

}  // namespace zentrel::platform
