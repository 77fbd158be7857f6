/*
 * Fetches a batch of web addresses in parallel over one libcurl multi handle and returns one
 * answer per address, in the order given. FetchAll sets up the trust for web runs and hands the
 * batch to a FetchRun, whose loop starts what the limits allow, lets libcurl work, and passes each
 * finished transfer to Finish. Finish either answers the address or queues it again for a GET, a
 * redirect or a retry. Addresses are known by their index throughout, and each must be answered
 * exactly once, because the count of unanswered ones ends the loop.
 */
#include "CurlHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <unordered_map>

#include "CurlSupport.h"
#include "TlsVerifier.h"
#include "common/Version.h"

namespace zentrel::platform {

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

/// The longest the loop sleeps between two looks at the stop flag.
constexpr Millis kStopLatency{100};

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

/// One address of the call, followed request by request (HEAD, GET, redirects, retries).
struct Address {
    // The address of the current hop; a redirect overwrites it, so it also decides which host's
    // queue the address joins next.
    std::string url;
    bool head = true;
    long hops = 0;
    int retries = 0;
    bool started = false;
    // Set when the first request starts and kept through HEAD, GET and redirects, so that all of
    // them share one time limit; only a wait the host asked for moves it.
    Clock::time_point deadline{};
    Clock::time_point notBefore{};
};

/// A host whose requests timed out this often is taken as not answering.
constexpr int kSilentAfterTimeouts = 2;
constexpr char kNotAnswering[] = "host not answering";

/// The requests waiting for one host, and what the host allows now.
struct Host {
    // Indexes into m_addresses, asked from the front.
    std::deque<std::size_t> waiting;
    int active = 0;
    Clock::time_point notBefore{};
    // Counted over the whole run and not set back by a later success.
    int timeouts = 0;
};

/// One request in flight.
struct Request {
    CURL* easy = nullptr;
    std::size_t address = 0;
    // Points into m_hosts, whose elements stay where they are when the map grows.
    Host* host = nullptr;
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool bodyCapped = false;
    /// Past maxBodyBytes where the whole body was asked for.
    bool tooLarge = false;
    bool wholeBody = false;
    // libcurl writes here for as long as the handle lives, so the Request must not move or go
    // before its handle does.
    char error[CURL_ERROR_SIZE] = {};
};

// libcurl's write callback. Returning less than it was given ends the transfer with
// CURLE_WRITE_ERROR; the flag set here tells Finish which of the two reasons it was.
size_t CollectBody(char* data, size_t size, size_t count, void* context) {
    auto* request = static_cast<Request*>(context);
    const size_t bytes = size * count;
    if (request->body.size() + bytes > request->maxBodyBytes) {
        if (request->wholeBody) {
            request->tooLarge = true;
            return 0;
        }
        // Keeps just what still fits: with a cap of 10 bytes, 8 held and 5 arriving, 2 are
        // appended and the transfer ends. Finish counts such an answer as arrived.
        request->body.append(data, request->maxBodyBytes - request->body.size());
        request->bodyCapped = true;
        return 0;
    }
    request->body.append(data, bytes);
    return bytes;
}

/// "scheme://host:port" of url, host in lower case: the unit of the per-host limit.
std::string HostKey(const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> parts(curl_url());
    if (!parts || curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
    std::string key;
    for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
        char* text = nullptr;
        if (curl_url_get(parts.get(), part, &text, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            key += text;
            curl_free(text);
        }
        key += part == CURLUPART_SCHEME ? "://" : part == CURLUPART_HOST ? ":" : "";
    }
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

/// The host of an address, without the brackets of an IPv6 address: the name a certificate
/// must carry.
std::string HostOf(const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> parts(curl_url());
    char* text = nullptr;
    if (!parts || curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parts.get(), CURLUPART_HOST, &text, 0) != CURLUE_OK) {
        return {};
    }
    std::string host = text;
    curl_free(text);
    // "[::1]" has 5 characters; the 3 from position 1 are "::1".
    if (host.size() > 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
    return host;
}

/// Errors after which a host that stumbles over HEAD is asked again with GET.
bool RefusesHead(CURLcode result) {
    return result == CURLE_GOT_NOTHING || result == CURLE_RECV_ERROR ||
           result == CURLE_WEIRD_SERVER_REPLY || result == CURLE_PARTIAL_FILE;
}

// The codes that lead on to another address; others of the 3xx range, such as 304, are answered as
// they are.
bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

HttpAnswer Failed(CURLcode code, const char* detail) {
    HttpAnswer answer;
    answer.error = CurlFailure(code, detail).Description();
    return answer;
}

/// One FetchAll call: the queues per host, the requests in flight and the answers.
class FetchRun {
public:
    // A positive control.perHost goes before the limits' own value. control and limits are kept as
    // references and must outlive the run.
    FetchRun(const std::vector<std::string>& urls, const FetchControl& control,
             const HttpLimits& limits, const std::atomic<bool>* stop, CURLM* multi,
             TlsVerifier* tls)
        : m_control(control),
          m_limits(limits),
          m_stop(stop),
          m_multi(multi),
          m_tls(tls),
          m_perHost(control.perHost > 0 ? control.perHost : limits.perHost),
          m_addresses(urls.size()),
          m_answers(urls.size()) {
        // The multi handle outlives the run, so each run sets its own limit on it.
        curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, long{m_perHost});
        for (std::size_t i = 0; i < urls.size(); ++i) {
            // The url must be in place before Enqueue, which takes the host's key from it.
            m_addresses[i].url = urls[i];
            Enqueue(i);
        }
    }

    // Requests are still in flight after a stop or an exception. The multi handle lives on, so
    // their handles must leave it before the Requests they point to are freed.
    ~FetchRun() {
        for (auto& request : m_requests) Release(*request);
    }
    FetchRun(const FetchRun&) = delete;
    FetchRun& operator=(const FetchRun&) = delete;

    std::vector<HttpAnswer> Run() {
        while (m_unanswered > 0 || !m_named.empty()) {
            AddNamed();
            if (m_stop != nullptr && m_stop->load()) {
                // Answers already given keep their result; an answer with neither an error nor a
                // finished transfer is taken as still open.
                for (auto& answer : m_answers) {
                    if (answer.error.empty() && !answer.transferOk) {
                        answer = Failed(CURLE_ABORTED_BY_CALLBACK, "stopped");
                    }
                }
                break;
            }
            StartEligible();
            int running = 0;
            const CURLMcode status = curl_multi_perform(m_multi, &running);
            if (status != CURLM_OK)
                throw CurlFailure(CURLE_FAILED_INIT, curl_multi_strerror(status));
            int queued = 0;
            bool finished = false;
            while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                // Finish removes the handle from the multi handle, after which message may no
                // longer be read; both values are therefore passed on before that happens.
                Finish(message->easy_handle, message->data.result);
                finished = true;
            }
            // A finished request may have made room or queued its next hop: start that first.
            if (m_unanswered > 0 && !finished && m_named.empty()) {
                // Returns early when a socket has something to do. It also sleeps when there is no
                // socket at all, so a run whose hosts are all pausing does not spin but looks
                // again every 100 ms.
                curl_multi_poll(m_multi, nullptr, 0, static_cast<int>(kStopLatency.count()),
                                nullptr);
            }
        }
        return std::move(m_answers);
    }

private:
    void Enqueue(std::size_t index) {
        Host& host = m_hosts[HostKey(m_addresses[index].url)];
        host.waiting.push_back(index);
    }

    void StartEligible() {
        const Clock::time_point now = Clock::now();
        const int parallel = std::max(1, m_control.parallel);
        for (auto& [key, host] : m_hosts) {
            // Reached when a redirect or a crawl queues more addresses for a host already given
            // up.
            if (host.timeouts >= kSilentAfterTimeouts) {
                GiveUp(host);
                continue;
            }
            while (!host.waiting.empty() && host.active < m_perHost && host.notBefore <= now &&
                   static_cast<int>(m_requests.size()) < parallel) {
                const std::size_t index = host.waiting.front();
                // The address's own pause can outlast the host's: if one reply asks for 10 seconds
                // and a later one, from a request already under way, for 2, the host is free after
                // 2 but this address is not. Those behind it wait with it.
                if (m_addresses[index].notBefore > now) break;
                host.waiting.pop_front();
                Start(index, host, now);
            }
        }
    }

    void Start(std::size_t index, Host& host, Clock::time_point now) {
        Address& address = m_addresses[index];
        if (!address.started) {
            address.started = true;
            address.deadline = now + std::chrono::seconds(m_limits.totalSeconds);
        }
        const auto left = std::chrono::duration_cast<Millis>(address.deadline - now).count();
        // Zero must not reach CURLOPT_TIMEOUT_MS, where it means no limit at all. Whole bodies
        // have no total limit; the low-speed floor ends those that stall.
        if (left <= 0 && !m_control.wholeBodies) {
            Answer(index, Failed(CURLE_OPERATION_TIMEDOUT, "no answer within the time limit"));
            return;
        }
        auto request = std::make_unique<Request>();
        CURL* easy = curl_easy_init();
        if (easy == nullptr) throw CurlFailure(CURLE_FAILED_INIT, "");
        request->easy = easy;
        request->address = index;
        request->host = &host;
        request->maxBodyBytes = m_limits.maxBodyBytes;
        curl_easy_setopt(easy, CURLOPT_URL, address.url.c_str());
        if (m_control.wholeBodies) {
            request->wholeBody = true;
            if (m_control.maxBodyBytes > 0) request->maxBodyBytes = m_control.maxBodyBytes;
            // A web run goes straight to GET, which also keeps Finish from taking an error status
            // for a refused HEAD.
            address.head = false;
            SetWebOptions(easy, address.url);
        } else {
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
        }
        // A page's address must not make the program read local files or speak other protocols.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // libcurl copies string options, so this temporary may go at once, and address.url may
        // change later. The error buffer and the data pointers below are not copied.
        curl_easy_setopt(easy, CURLOPT_USERAGENT,
                         (std::string(common::kAppTitle) + "/" + common::kVersionText).c_str());
        curl_easy_setopt(easy, address.head ? CURLOPT_NOBODY : CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, m_limits.connectSeconds);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->error);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CollectBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
        // Lets Finish get from the handle libcurl reports back to its Request.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
        curl_multi_add_handle(m_multi, easy);
        ++host.active;
        m_requests.push_back(std::move(request));
    }

    /// What a web page's request needs beyond the URL check's: decoding, the low-speed floor,
    /// HTTP/2, the login of the site and the run's trust.
    void SetWebOptions(CURL* easy, const std::string& url) {
        // Every encoding this libcurl decodes; the write callback counts the decoded bytes.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        // A limit of 0 would switch the check off, so the floor is at least 1 byte per second.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, m_control.lowSpeedBytes));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, m_limits.lowSpeedSeconds);
        curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_2TLS});
        // Waits to see whether a connection being set up can carry several requests before opening
        // another to the same host.
        curl_easy_setopt(easy, CURLOPT_PIPEWAIT, 1L);
        if (!m_control.authOrigin.empty() && url.starts_with(m_control.authOrigin) &&
            !m_control.user.empty()) {
            curl_easy_setopt(easy, CURLOPT_HTTPAUTH, long{CURLAUTH_BASIC});
            curl_easy_setopt(easy, CURLOPT_USERNAME, m_control.user.c_str());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, m_control.password.c_str());
        }
        if (m_tls != nullptr && url.starts_with("https:")) m_tls->Install(easy);
    }

    bool Followed(const std::string& location) const {
        // With no prefixes given, every redirect is followed; otherwise one that leads outside
        // them is answered with its target in location.
        if (m_control.followWithin.empty()) return true;
        return std::any_of(m_control.followWithin.begin(), m_control.followWithin.end(),
                           [&](const std::string& prefix) { return location.starts_with(prefix); });
    }

    void Finish(CURL* easy, CURLcode result) {
        Request* request = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &request);
        const std::size_t index = request->address;
        Address& address = m_addresses[index];
        Host& host = *request->host;
        // A body cut at the cap ends in a write error but has served its purpose, so its status
        // and redirect count.
        const bool arrived =
            result == CURLE_OK || (result == CURLE_WRITE_ERROR && request->bodyCapped);
        long status = 0;
        char* location = nullptr;
        char* contentType = nullptr;
        curl_off_t retryAfter = -1;
        if (arrived || request->tooLarge) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            // The redirect's target as an absolute address, even where the host sent a relative
            // one. libcurl was not told to follow it, so that it passes through the host queues
            // here.
            curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
            curl_easy_getinfo(easy, CURLINFO_RETRY_AFTER, &retryAfter);
            curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &contentType);
        }
        // Copied now, because libcurl's text belongs to the handle that Remove cleans up.
        const std::string redirect = location != nullptr ? location : "";
        HttpAnswer answer;
        answer.transferOk = arrived;
        answer.status = status;
        answer.body = std::move(request->body);
        answer.finalUrl = address.url;
        answer.contentType = contentType != nullptr ? contentType : "";
        answer.tooLarge = request->tooLarge;
        if (!arrived) answer.error = CurlFailure(result, request->error).Description();
        // Frees the Request, so everything needed from it has been taken by now. It also gives
        // back the host's slot before a next hop is queued.
        Remove(*request);
        // A first time-out is simply answered below. At the second, this address keeps its own
        // error, and GiveUp, which no longer finds its request, answers the others.
        if (result == CURLE_OPERATION_TIMEDOUT && ++host.timeouts >= kSilentAfterTimeouts) {
            Answer(index, std::move(answer));
            GiveUp(host);
            return;
        }

        // Some hosts refuse HEAD, or answer it wrongly; their GET answer decides.
        const bool headRefused =
            address.head &&
            (arrived ? status >= 400 && status != 429 && status != 503 : RefusesHead(result));
        // A 404 to HEAD is asked again with GET, while 429 and 503 go on to the wait below. It
        // cannot repeat, since head stays false for this address from then on.
        if (headRefused) {
            AskAgain(index, false);
        } else if (arrived && IsRedirect(status) && !redirect.empty() && !Followed(redirect)) {
            answer.location = redirect;
            Answer(index, std::move(answer));
        } else if (arrived && IsRedirect(status) && !redirect.empty()) {
            // With a maximum of 5, five redirects are followed and the sixth fails the address.
            if (address.hops >= m_limits.maxRedirects) {
                Answer(index, Failed(CURLE_TOO_MANY_REDIRECTS,
                                     ("Maximum (" + std::to_string(m_limits.maxRedirects) +
                                      ") redirects followed")
                                         .c_str()));
                return;
            }
            ++address.hops;
            address.url = redirect;
            Enqueue(index);
        } else if (arrived && (status == 429 || status == 503) &&
                   address.retries < m_limits.maxRetries) {
            ++address.retries;
            // With a cap of 30 seconds, a host that asks for 120 is asked again after 30.
            const long seconds = retryAfter >= 0 ? static_cast<long>(std::min<curl_off_t>(
                                                       retryAfter, m_limits.maxRetryWaitSeconds))
                                                 : m_limits.defaultRetryWaitSeconds;
            const auto wait = std::chrono::seconds(seconds);
            // The host asked for a pause: nothing more goes to it until then.
            address.notBefore = host.notBefore = Clock::now() + wait;
            // The pause does not use up the address's own time limit.
            address.deadline += wait;
            Enqueue(index);
        } else {
            Answer(index, std::move(answer));
        }
    }

    /// A host that did not answer twice is not asked again: its other addresses, waiting or
    /// asked, get that answer now instead of a time-out each.
    void GiveUp(Host& host) {
        HttpAnswer silent;
        silent.error = kNotAnswering;
        for (const std::size_t index : host.waiting) Answer(index, silent);
        host.waiting.clear();
        // Gathered first, because Remove erases from m_requests and would upset a walk over it.
        std::vector<Request*> asked;
        for (const auto& request : m_requests)
            if (request->host == &host) asked.push_back(request.get());
        for (Request* request : asked) {
            const std::size_t index = request->address;
            Remove(*request);
            Answer(index, silent);
        }
    }

    void AskAgain(std::size_t index, bool head) {
        m_addresses[index].head = head;
        Enqueue(index);
    }

    void Answer(std::size_t index, HttpAnswer answer) {
        m_answers[index] = std::move(answer);
        if (m_answers[index].error.empty() && !m_answers[index].transferOk) {
            m_answers[index].error = "no answer";
        }
        // The count is unsigned and ends Run's loop, so answering an index twice would break it.
        --m_unanswered;
        if (!m_control.crawl) return;
        // Asked once the loop comes round: this may run inside a walk over the queues.
        for (std::string& url : m_control.crawl(index, std::move(m_answers[index])))
            m_named.push_back(std::move(url));
    }

    /// The addresses the crawl's answers named, asked from now on.
    void AddNamed() {
        for (std::string& url : m_named) {
            // Addresses and answers grow together to keep their indexes equal. Growing may move
            // the elements, so this runs only at the top of the loop, when Finish and Start hold
            // no reference to an Address.
            m_addresses.emplace_back();
            m_addresses.back().url = std::move(url);
            m_answers.emplace_back();
            ++m_unanswered;
            Enqueue(m_addresses.size() - 1);
        }
        m_named.clear();
    }

    // The erase destroys the Request, so the reference is dead once this returns; callers copy the
    // index first.
    void Remove(Request& request) {
        --request.host->active;
        Release(request);
        const auto done = std::find_if(m_requests.begin(), m_requests.end(),
                                       [&](const auto& r) { return r.get() == &request; });
        m_requests.erase(done);
    }

    void Release(Request& request) {
        if (request.easy == nullptr) return;
        // A handle must leave the multi handle before it is cleaned up. Its connection can stay
        // with the multi handle for later requests.
        curl_multi_remove_handle(m_multi, request.easy);
        curl_easy_cleanup(request.easy);
        request.easy = nullptr;
    }

    const FetchControl& m_control;
    const HttpLimits& m_limits;
    const std::atomic<bool>* m_stop;
    CURLM* m_multi;
    TlsVerifier* m_tls;
    int m_perHost;
    std::vector<Address> m_addresses;
    std::vector<HttpAnswer> m_answers;
    // Relies on m_answers being declared, and so initialised, before it.
    std::size_t m_unanswered = m_answers.size();
    std::vector<std::string> m_named;
    std::unordered_map<std::string, Host> m_hosts;
    std::vector<std::unique_ptr<Request>> m_requests;
};

}  // namespace

CurlHttp::CurlHttp(HttpLimits limits) : m_limits(limits) {
    // Must come before the first handle is made.
    EnsureCurlInitialised();
    CURLM* multi = curl_multi_init();
    if (multi == nullptr) throw CurlFailure(CURLE_FAILED_INIT, "");
    m_multi.reset(multi, [](void* handle) { curl_multi_cleanup(static_cast<CURLM*>(handle)); });
}

CurlHttp::~CurlHttp() = default;

std::vector<HttpAnswer> CurlHttp::FetchAll(const std::vector<std::string>& urls,
                                           const FetchControl& control) {
    if (urls.empty()) return {};
    // A web run's trust: the run's store and pins, as for FTPS; the URL check keeps libcurl's.
    // Kept from call to call: connections kept alive were set up with it.
    if (control.wholeBodies && !m_tls) {
        // Made from the first web call's settings; the certificate file, origin and fingerprints
        // of later calls are not looked at.
        m_certificates = std::make_shared<CertificateStore>(control.caFile);
        m_tls = std::make_unique<TlsVerifier>();
        m_tls->Configure(HostOf(control.authOrigin), m_certificates, control.fingerprints);
    }
    TlsVerifier* tls = control.wholeBodies ? m_tls.get() : nullptr;
    if (tls != nullptr) tls->Reset();
    FetchRun run(urls, control, m_limits, m_stop, static_cast<CURLM*>(m_multi.get()), tls);
    std::vector<HttpAnswer> answers = run.Run();
    if (tls != nullptr && !tls->Refusal().empty()) {
        for (HttpAnswer& answer : answers) {
            // The refusal says more than curl's own text. An answer that was too large keeps its
            // error, since its host was reached and the size was the cause.
            if (!answer.transferOk && !answer.tooLarge) answer.error = tls->Refusal();
        }
    }
    return answers;
}

}  // namespace zentrel::platform
