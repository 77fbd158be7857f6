#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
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
    /// Where the answer came from after the redirects followed, its Content-Type, and the
    /// Location of a redirect that was not followed.
    std::string finalUrl{};
    std::string contentType{};
    std::string location{};
    /// The decoded body went past FetchControl::maxBodyBytes: the transfer was ended there.
    bool tooLarge = false;
};

/// How one FetchAll call runs.
struct FetchControl {
    /// Addresses asked at once, over every host.
    int parallel = 8;
    /// Requests to one host at once; 0 keeps the component's limit.
    int perHost = 0;
    /// Web pages: every address asked with GET, the body decoded as the server compressed it
    /// and kept whole up to maxBodyBytes (more ends the transfer with tooLarge), no time limit
    /// but the component's low-speed floor of lowSpeedBytes.
    bool wholeBodies = false;
    std::size_t maxBodyBytes = 0;
    long lowSpeedBytes = 1;
    /// Redirects are followed only to addresses starting with one of these (every redirect
    /// when empty); another ends with its status and location.
    std::vector<std::string> followWithin{};
    /// Basic authentication, sent only to addresses starting with authOrigin.
    std::string authOrigin{};
    std::string user{};
    std::string password{};
    /// A crawl: each answer is handed over as it arrives, with its index, and the addresses
    /// returned are asked too (their indexes follow on), so that no request waits for a round
    /// of others; FetchAll's own answers are then left empty.
    std::function<std::vector<std::string>(std::size_t, HttpAnswer&&)> crawl{};
    /// HTTPS trust beside the system's authorities: TLS_CA_FILE and TLS_FINGERPRINTS.
    std::string caFile{};
    std::string fingerprints{};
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
