/*
 * Reads a live site by following its references from the start page and collects what the server
 * gave for each path. Ask queues a path the first time it is named, FetchAll requests it, and Take
 * files the answer and passes the references found in it through Follow back to Ask; the crawl
 * ends when no answer names anything new. Because m_known holds each path once, pages that link to
 * each other do not loop. Trouble with one address becomes a reason on its item, while trouble
 * with the server throws WebCrawlAbort.
 */
#include "WebCrawl.h"

#include <deque>
#include <unordered_set>

#include "WebAddresses.h"
#include "WebRobots.h"
#include "common/PathHelpers.h"
#include "refs/SiteConventions.h"
#include "refs/StyleSheet.h"

namespace zentrel::scan {

namespace {

/// Root files that servers and crawlers ask for without a page naming them: asked too, so
/// the lists hold them as a local check does.
constexpr const char* kRootFiles[] = {"/robots.txt", "/sitemap.xml",      "/favicon.ico",
                                      "/404.html",   "/site.webmanifest", "/manifest.json"};

// Parameters after the semicolon and letter case do not matter: "text/html; charset=utf-8" is a
// page.
WebItem::Type TypeOf(const std::string& contentType) {
    std::string media = common::UpperCase(contentType.substr(0, contentType.find(';')));
    while (!media.empty() && media.back() == ' ') media.pop_back();
    if (media == "TEXT/HTML" || media == "APPLICATION/XHTML+XML") return WebItem::Type::Page;
    if (media == "TEXT/CSS") return WebItem::Type::StyleSheet;
    return WebItem::Type::Other;
}

std::string StatusText(long status) {
    switch (status) {
        case 400:
            return "400 Bad Request";
        case 401:
            return "401 Unauthorized";
        case 403:
            return "403 Forbidden";
        case 404:
            return "404 Not Found";
        case 410:
            return "410 Gone";
        case 500:
            return "500 Internal Server Error";
        default:
            return "HTTP status " + std::to_string(status);
    }
}

// Serves for one crawl: Run moves the result out at the end. Settings, client, reader and stop
// flag are held by reference and must outlive it.
class Crawl {
public:
    Crawl(const WebCrawlSettings& settings, platform::HttpClient& http,
          const refs::PageReader& reader, const std::atomic<bool>& stop,
          platform::FtpEvents* events)
        : m_settings(settings), m_http(http), m_reader(reader), m_stop(stop), m_events(events) {
        m_control.parallel = settings.connections;
        m_control.perHost = settings.connections;
        m_control.wholeBodies = true;
        m_control.maxBodyBytes = static_cast<std::size_t>(settings.maxBytes);
        m_control.lowSpeedBytes = static_cast<long>(settings.lowSpeedBytes);
        for (const std::string& origin : settings.siteOrigins)
            m_control.followWithin.push_back(origin + "/");
        m_control.authOrigin = settings.origin + "/";
        m_control.user = settings.user;
        m_control.password = settings.password;
        m_control.caFile = settings.caFile;
        m_control.fingerprints = settings.fingerprints;
    }

    WebCrawlResult Run() {
        // The rules must be read before the first Ask, which consults them for every new path.
        if (m_settings.robots) ReadRobots();
        // The start page is asked as a named address, so its refusal is recorded; the root files
        // after it are probes.
        Ask(m_settings.origin + m_settings.startPath, false);
        for (const char* file : kRootFiles) Ask(m_settings.origin + file, true);
        std::vector<std::string> urls = Named();
        // FetchAll numbers addresses in the order it gets them. Named hands them out in the order
        // of m_asked, so an index finds its entry there; reordering or removing entries would file
        // answers under the wrong path.
        m_control.crawl = [this](std::size_t index, platform::HttpAnswer&& answer) {
            // After a stop, answers still coming in are dropped and name nothing new, so the crawl
            // runs dry and the result keeps what was taken before.
            if (m_stop.load()) return std::vector<std::string>{};
            Take(m_asked[index], answer);
            return Named();
        };
        m_http.FetchAll(urls, m_control);
        return std::move(m_result);
    }

private:
    struct Asked {
        std::string url;
        std::string path;
        /// Asked by convention, not named: a refusal says nothing.
        bool probe = false;
    };

    void ReadRobots() {
        // Runs before m_control.crawl is set, so it is a plain single fetch that does not touch
        // the numbering of m_asked. The file is requested again as a root file to get its item.
        platform::HttpAnswer answer =
            m_http.FetchAll({m_settings.origin + "/robots.txt"}, m_control).front();
        if (answer.transferOk && answer.status >= 200 && answer.status < 300) {
            // Any other status, such as 404, leaves the default rules in place and the crawl goes
            // on. Only a failed transfer aborts, unless the run was stopped or the file was too
            // large.
            m_robots = WebRobots(answer.body);
        } else if (!answer.transferOk && !m_stop.load() && !answer.tooLarge) {
            throw WebCrawlAbort("Unable to retrieve " + m_settings.origin + "/robots.txt (" +
                                answer.error + ") - Aborting");
        }
    }

    void Ask(const std::string& url, bool probe) {
        const std::optional<std::string> path = SitePath(url, m_settings.siteOrigins);
        // Addresses of other sites end here. The path is marked as known before the rules are
        // checked, so a disallowed one is also handled just once.
        if (!path || !m_known.insert(*path).second) return;
        if (m_robots.Disallows(*path)) {
            WebItem& item = m_result.items[*path];
            // Not requested, but entered as served with the disallowed mark, so the result can
            // tell it from a refused path.
            item.served = true;
            item.disallowed = true;
            return;
        }
        // The address is rebuilt from the decoded path under the main origin. A page named through
        // another of the site's origins, or with different queries, is therefore requested once,
        // without a query.
        m_asked.push_back({SiteAddress(m_settings.origin, *path), *path, probe});
    }

    /// The addresses named since the last call, in the order of FetchAll's indexes.
    std::vector<std::string> Named() {
        std::vector<std::string> urls;
        for (; m_handedOut < m_asked.size(); ++m_handedOut)
            urls.push_back(m_asked[m_handedOut].url);
        return urls;
    }

    void Trace(const std::string& line) {
        // The event handler is optional; without one the lines are dropped.
        if (m_events != nullptr) m_events->FtpReply(line);
    }

    // Cases are tested from worst to best: failed transfer, oversized body, busy server, refusal,
    // redirect, content. asked refers into m_asked, which grows while this runs; a deque keeps
    // such references valid when entries are added at its end, a vector would not.
    void Take(const Asked& asked, platform::HttpAnswer& answer) {
        if (!answer.transferOk && !answer.tooLarge) {
            Trace("GET " + asked.url + " failed: " + answer.error);
            // Redirects without end are the address's own fault; anything else is the server's.
            if (answer.error.find("redirects followed") != std::string::npos) {
                m_result.items[asked.path].reason = answer.error;
                return;
            }
            throw WebCrawlAbort("Unable to retrieve " + asked.url + " (" + answer.error +
                                ") - Aborting");
        }
        Trace("GET " + asked.url + " " + std::to_string(answer.status));
        if (answer.tooLarge) {
            m_result.items[asked.path].reason = "larger than TRANSFER_MAXIMUM";
            return;
        }
        // Tested before the probe check below, so a busy server ends the crawl even when the
        // request was only a probe. Going on would list pages as broken that are merely delayed.
        if (answer.status == 429 || answer.status == 503) {
            throw WebCrawlAbort("Unable to retrieve " + asked.url + " (the server answered " +
                                std::to_string(answer.status) + " after every wait it asked for)" +
                                " - Aborting");
        }
        if (answer.status < 200 || answer.status >= 300) {
            // No item is made, so a site without a favicon, for example, shows no trace of the
            // question.
            if (asked.probe) return;
            m_result.items[asked.path].refused = true;
            m_result.items[asked.path].reason = answer.location.empty()
                                                    ? StatusText(answer.status)
                                                    : "redirects to " + answer.location;
            return;
        }
        // Compares the path where the transfer ended with the one asked. An address outside the
        // site's origins gives no path, and the answer then stays under the path asked.
        const std::optional<std::string> final = SitePath(answer.finalUrl, m_settings.siteOrigins);
        std::string path = asked.path;
        if (final && *final != asked.path) {
            m_result.notes.push_back(asked.path + " redirects to " + *final);
            WebItem& redirect = m_result.items[asked.path];
            redirect.served = true;
            redirect.redirectTo = *final;
            // Read once, under its own address.
            if (!m_known.insert(*final).second) return;
            path = *final;
        }
        // The references found below are read out of item.body while Ask may add further items, so
        // the container must keep references to its elements valid on insertion.
        WebItem& item = m_result.items[path];
        item.served = true;
        item.type = TypeOf(answer.contentType);
        item.body = std::move(answer.body);
        if (item.type == WebItem::Type::Page) {
            // Relative references count from the address that finally answered, not the one asked.
            // The body is passed from the item because it has been moved out of the answer.
            ReadPage(item.body, answer.finalUrl);
        } else if (item.type == WebItem::Type::StyleSheet) {
            std::vector<std::string_view> targets;
            refs::StyleSheetTargets(item.body, targets);
            // References in a style sheet are relative to the sheet, not to the page that loads
            // it.
            for (const std::string_view target : targets) Follow(answer.finalUrl, target);
        } else if (path == "/robots.txt" || path == "/sitemap.xml" || m_sitemaps.contains(path)) {
            std::vector<std::string> addresses;
            refs::RobotsSitemaps(item.body, addresses);
            for (const std::string& address : addresses) {
                // Noted before the addresses are followed, so that a sitemap with a name of its
                // own is recognised when its answer arrives.
                if (const auto sitemap = SitePath(address, m_settings.siteOrigins))
                    m_sitemaps.insert(*sitemap);
            }
            refs::SitemapLocations(item.body, addresses);
            for (const std::string& address : addresses) Follow(answer.finalUrl, address);
        }
    }

    void ReadPage(std::string_view body, const std::string& address) {
        // The event list is shared by all pages to reuse it, so the previous page's events have to
        // go first.
        m_pageEvents.Clear();
        m_reader.Read(body, m_pageEvents);
        std::string base = address;
        for (const refs::PageEvent& event : m_pageEvents.Events()) {
            if (event.kind == refs::PageEventKind::Base) {
                // Joined to the page's address and not to an earlier base. It affects the
                // references after it; a value that gives no web address leaves the base as it
                // was.
                if (auto joined = JoinWebAddress(address, event.value)) base = *joined;
            } else if (refs::IsValueEvent(event.kind)) {
                Follow(base, event.value);
            }
        }
    }

    void Follow(const std::string& base, std::string_view value) {
        // Drops references such as mailto: that name no web address; Ask then drops those outside
        // the site.
        if (const std::optional<std::string> url = JoinWebAddress(base, value)) Ask(*url, false);
    }

    const WebCrawlSettings& m_settings;
    platform::HttpClient& m_http;
    const refs::PageReader& m_reader;
    const std::atomic<bool>& m_stop;
    platform::FtpEvents* m_events;
    platform::FetchControl m_control;
    WebRobots m_robots;
    refs::PageEvents m_pageEvents;
    /// Every address asked, by FetchAll's index, and how many went out.
    std::deque<Asked> m_asked;
    // Entries of m_asked below this number have been given to FetchAll. They stay in the deque
    // because their answers may still be on the way.
    std::size_t m_handedOut = 0;
    // Holds decoded site paths, not addresses, so different spellings of one path count as the
    // same.
    std::unordered_set<std::string> m_known;
    std::unordered_set<std::string> m_sitemaps;
    WebCrawlResult m_result;
};

}  // namespace

WebCrawlResult CrawlWebSite(const WebCrawlSettings& settings, platform::HttpClient& http,
                            const refs::PageReader& reader, const std::atomic<bool>& stop,
                            platform::FtpEvents* events) {
    Crawl crawl(settings, http, reader, stop, events);
    return crawl.Run();
}

}  // namespace zentrel::scan
