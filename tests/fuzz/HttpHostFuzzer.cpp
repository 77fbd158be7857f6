// The HTTP component against a host on 127.0.0.1 that answers with the input: status lines,
// headers (redirects, Retry-After, lengths, chunks) and bodies beyond the cap.
//
// The first part lists the paths to ask for, a line each; every "@@ answer" part is what the host
// sends on one connection, in turn. A Location header is pointed back at this host, so that no
// other address is ever asked.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzParts.h"
#include "LoopbackServer.h"
#include "platform/CurlHttp.h"

namespace {

using namespace zentrel;

/// The answer with every Location header's address moved onto the loopback host.
std::string PointedHome(std::string_view answer, std::uint16_t port) {
    std::string out;
    for (const std::string& line : fuzz::Lines(answer)) {
        std::string lower = line.substr(0, 9);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string kept = line;
        if (lower == "location:") {
            std::string target = line.substr(9);
            const std::size_t scheme = target.find("//");
            if (scheme != std::string::npos) {
                const std::size_t path = target.find('/', scheme + 2);
                target = "http://127.0.0.1:" + std::to_string(port) +
                         (path == std::string::npos ? "/" : target.substr(path));
            }
            kept = "Location: " + target;
        }
        out += kept + "\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::SplitParts({reinterpret_cast<const char*>(data), size});
    std::vector<std::string_view> answers;
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (fuzz::HeaderKind(parts[i].header) == "answer") answers.push_back(parts[i].body);
    std::atomic<std::size_t> next{0};
    std::uint16_t port = 0;
    fuzz::LoopbackServer host([&](int socket) {
        fuzz::ReadUntil(socket, "\r\n\r\n", 200);
        const std::size_t turn = next++;
        fuzz::WriteAll(socket, turn < answers.size() && turn < 16
                                   ? PointedHome(answers[turn], port)
                                   : "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    });
    port = host.Port();
    std::vector<std::string> urls;
    for (const std::string& line : fuzz::Lines(parts.front().body)) {
        if (urls.size() == 4) break;
        const bool plain = std::all_of(line.begin(), line.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '?' || c == '=';
        });
        if (plain) urls.push_back("http://127.0.0.1:" + std::to_string(port) + "/" + line);
    }
    if (urls.empty()) urls.push_back("http://127.0.0.1:" + std::to_string(port) + "/");
    platform::HttpLimits limits;
    limits.connectSeconds = 2;
    limits.totalSeconds = 2;
    limits.maxRetryWaitSeconds = 0;
    limits.defaultRetryWaitSeconds = 0;
    limits.maxBodyBytes = 4096;
    platform::CurlHttp http(limits);
    http.FetchAll(urls, {});
    return 0;
}
