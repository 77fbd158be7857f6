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
    std::string body;
    /// The transfer error's text when transferOk is false.
    std::string error;
};

/// The HTTP component Inet: a plain GET, redirects followed.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    /// While *stop is true every transfer in progress ends within a second, unanswered
    /// (Stop, Ctrl-C, closing the window); nullptr watches nothing.
    virtual void SetStopFlag(const std::atomic<bool>* stop) = 0;
    virtual HttpAnswer Fetch(const std::string& url) = 0;
    /// Fetches several addresses, possibly at once; answers in the order of urls.
    virtual std::vector<HttpAnswer> FetchAll(const std::vector<std::string>& urls) {
        std::vector<HttpAnswer> answers;
        answers.reserve(urls.size());
        for (const auto& url : urls) answers.push_back(Fetch(url));
        return answers;
    }
};

}  // namespace zentrel::platform
