#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/RunError.h"
#include "platform/FtpClient.h"
#include "platform/HttpClient.h"
#include "refs/PageReader.h"

namespace zentrel::scan {

/// One address of the site as the crawl met it, by its site path.
struct WebItem {
    enum class Type { Page, StyleSheet, Other };
    /// Answered 2xx with the whole body.
    bool served = false;
    Type type = Type::Other;
    std::string body;
    /// Why it was not served: the status ("404 Not Found"), "redirects to ADDRESS", or the
    /// item's own failure ("larger than TRANSFER_MAXIMUM").
    std::string reason;
    /// The server refused it (a status, a redirect away), rather than the transfer failing.
    bool refused = false;
    /// Not asked, as the site's robots.txt keeps Zentrel out of it.
    bool disallowed = false;
    /// Served by a redirect to this site path, which holds the body.
    std::string redirectTo;
};

/// What the crawl of a live site found.
struct WebCrawlResult {
    std::map<std::string, WebItem> items;
    /// Redirects inside the site, for the message list.
    std::vector<std::string> notes;
};

/// How the crawl runs: the site, the settings of the run.
struct WebCrawlSettings {
    /// "http://host:port" of HOST_NAME, and every origin of the site (HOST_ALIAS too).
    std::string origin;
    std::vector<std::string> siteOrigins;
    std::string startPath;
    int connections = 8;
    std::int64_t maxBytes = 0;
    std::int64_t lowSpeedBytes = 1;
    bool robots = true;
    std::string user;
    std::string password;
    std::string caFile;
    std::string fingerprints;
};

/// A fault of the server that ends the run, with the reason.
class WebCrawlAbort : public common::RunError {
public:
    explicit WebCrawlAbort(std::string description)
        : RunError(common::errors::kInternalError, std::move(description)) {}
};

/// Crawls the site from its start page over http: every page and stylesheet (by Content-Type)
/// read with reader for what it names, every address of the site asked once, the site's
/// robots.txt honoured when settings.robots, the sitemap's pages crawled too. events gets a
/// trace line per address. A server lost, stalled or refusing without end raises
/// WebCrawlAbort; a Stop ends the crawl with what it has.
WebCrawlResult CrawlWebSite(const WebCrawlSettings& settings, platform::HttpClient& http,
                            const refs::PageReader& reader, const std::atomic<bool>& stop,
                            platform::FtpEvents* events);

}  // namespace zentrel::scan
