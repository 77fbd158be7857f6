#include "CurlHttp.h"

#include <curl/curl.h>

#include <memory>

#include "CurlSupport.h"

namespace zentrel::platform {

namespace {

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// One address in flight: its easy handle, what arrived, and where its answer goes.
struct Transfer {
    CURL* easy = nullptr;
    const std::atomic<bool>* stop = nullptr;
    HttpAnswer* answer = nullptr;
    std::size_t maxBodyBytes = 0;
    bool bodyCapped = false;
    char error[CURL_ERROR_SIZE] = {};
};

size_t CollectBody(char* data, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    std::string& body = transfer->answer->body;
    if (body.size() + bytes > transfer->maxBodyBytes) {
        body.append(data, transfer->maxBodyBytes - body.size());
        transfer->bodyCapped = true;
        return 0;
    }
    body.append(data, bytes);
    return bytes;
}

int StopRequested(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<const Transfer*>(context);
    return transfer->stop != nullptr && transfer->stop->load() ? 1 : 0;
}

void Start(CURLM* multi, Transfer& transfer, const std::string& url, const HttpLimits& limits) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) throw CurlFailure(CURLE_FAILED_INIT, "");
    transfer.easy = easy;
    transfer.maxBodyBytes = limits.maxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // A page's address must not make the program read local files or speak other protocols.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, limits.totalSeconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &StopRequested);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl_multi_add_handle(multi, easy);
}

void Finish(CURLM* multi, Transfer& transfer, CURLcode result) {
    HttpAnswer& answer = *transfer.answer;
    if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && transfer.bodyCapped)) {
        answer.transferOk = true;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &answer.status);
    } else {
        answer.transferOk = false;
        answer.status = 0;
        answer.body.clear();
        answer.error = CurlFailure(result, transfer.error).Description();
    }
    curl_multi_remove_handle(multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
}

// Every address still without an answer fails with text (the multi handle itself failed).
void FailUnanswered(std::vector<HttpAnswer>& answers, const char* text) {
    for (auto& answer : answers) {
        if (answer.transferOk || !answer.error.empty()) continue;
        answer.error = text;
    }
}

}  // namespace

CurlHttp::CurlHttp(HttpLimits limits) : m_limits(limits) { EnsureCurlInitialised(); }

HttpAnswer CurlHttp::Fetch(const std::string& url) { return FetchAll({url}).front(); }

std::vector<HttpAnswer> CurlHttp::FetchAll(const std::vector<std::string>& urls) {
    std::vector<HttpAnswer> answers(urls.size());
    std::vector<Transfer> transfers(urls.size());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi) throw CurlFailure(CURLE_FAILED_INIT, "");
    const std::size_t parallel = m_limits.parallel > 0 ? m_limits.parallel : 1;
    std::size_t next = 0;
    std::size_t active = 0;
    const auto startNext = [&] {
        transfers[next].answer = &answers[next];
        transfers[next].stop = m_stop;
        Start(multi.get(), transfers[next], urls[next], m_limits);
        ++next;
        ++active;
    };
    while (next < urls.size() && active < parallel) startNext();
    while (active > 0) {
        int running = 0;
        const CURLMcode status = curl_multi_perform(multi.get(), &running);
        if (status != CURLM_OK) {
            FailUnanswered(answers, curl_multi_strerror(status));
            break;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            Finish(multi.get(), *transfer, message->data.result);
            --active;
            if (next < urls.size()) startNext();
        }
        // A short wait, so that Stop is seen within a second even while nothing arrives.
        if (active > 0) curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
    }
    for (auto& transfer : transfers) {
        if (transfer.easy == nullptr) continue;
        curl_multi_remove_handle(multi.get(), transfer.easy);
        curl_easy_cleanup(transfer.easy);
    }
    return answers;
}

}  // namespace zentrel::platform
