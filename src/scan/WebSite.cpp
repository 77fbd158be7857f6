/*
 * Presents a crawled web site through the FTP client interface, so the run can list and read it
 * like a remote host. FtpConnect does the work: it builds the crawl settings, reads the local
 * WEB_FILES folder, crawls, and merges both into one sorted table of paths. FtpList,
 * FtpIsDirectory, TypeOf and FtpGetBytes then answer from what it gathered, without asking the
 * server again. The table points into m_crawl, which therefore has to stay unchanged until the
 * next connect.
 */
#include "WebSite.h"

#include <algorithm>
#include <system_error>

#include "common/HostAddress.h"
#include "platform/LocalFiles.h"
#include "refs/IndexPages.h"

namespace zentrel::scan {

namespace {

constexpr long kRefusedReply = 550;
constexpr const char* kNotServed = "on the host, not served";

std::vector<std::string> SiteOrigins(const std::string& origin, const std::string& alias) {
    std::vector<std::string> origins{origin};
    if (!alias.empty()) {
        origins.push_back("http://" + alias);
        origins.push_back("https://" + alias);
    }
    return origins;
}

}  // namespace

WebSite::WebSite(common::Program& program, platform::HttpClient& http)
    : m_program(program), m_http(http) {}

void WebSite::FtpConnect() {
    m_connected = false;
    m_crawl = {};
    m_files.clear();
    m_folders.clear();
    m_hostFiles.clear();
    m_notes.clear();
    m_reasons.clear();
    common::SiteProfile& profile = m_program.profile;
    const common::ProgramOptions& options = m_program.options;
    WebCrawlSettings settings;
    settings.origin = common::WebOrigin(profile.HOST_NAME).value_or("");
    if (settings.origin.empty()) throw WebCrawlAbort("Not a web address: " + profile.HOST_NAME);
    // A port given apart, as the command line and the dialog keep it.
    const auto port = static_cast<std::uint16_t>(profile.HOST_PORT);
    const auto written = common::SplitHostPort(settings.origin);
    if (port != 0 && port != 21 && written && !written->port) {
        settings.origin += ':';
        settings.origin += std::to_string(port);
    }
    settings.siteOrigins = SiteOrigins(settings.origin, profile.HOST_ALIAS);
    // Appended: GCC 12 at -O3 warns falsely on an insert at the front.
    settings.startPath.clear();
    if (!profile.START_PATH.starts_with('/')) settings.startPath += '/';
    settings.startPath += profile.START_PATH;
    settings.connections = options.WEB_CONNECTIONS;
    settings.maxBytes = m_transferMaximum > 0 ? m_transferMaximum : options.TRANSFER_MAXIMUM;
    settings.lowSpeedBytes = m_lowSpeedBytes;
    settings.robots = options.WEB_ROBOTS == 1;
    settings.user = profile.USER_NAME;
    settings.password = profile.USER_PASSWORD;
    settings.caFile = options.TLS_CA_FILE;
    settings.fingerprints = options.TLS_FINGERPRINTS;
    // Comes before the crawl, so that a bad folder ends the run early, and before List, which
    // compares the answers with m_hostFiles.
    ReadHostFiles();
    const refs::PageReader reader(m_program);
    static const std::atomic<bool> kNeverStopped{false};
    m_crawl = CrawlWebSite(settings, m_http, reader, m_stop != nullptr ? *m_stop : kNeverStopped,
                           m_events);
    List(m_crawl);
    // The start page under its listed name, as a remote run completes it from the login.
    profile.START_PATH =
        settings.startPath.ends_with("/") ? IndexName(settings.startPath) : settings.startPath;
    m_connected = true;
}

void WebSite::ReadHostFiles() {
    const std::string& folder = m_program.options.WEB_FILES;
    m_hostFolder.clear();
    if (folder.empty()) return;
    std::error_code error;
    m_hostFolder = std::filesystem::weakly_canonical(folder, error);
    if (error || !std::filesystem::is_directory(m_hostFolder, error)) {
        throw WebCrawlAbort("WEB_FILES " + folder + " is no folder of this machine - Aborting");
    }
    // Where Delete and Move act, by the local rules.
    m_program.state.SiteFolder = m_hostFolder.string();
    for (auto it = std::filesystem::recursive_directory_iterator(
             m_hostFolder, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        // Site paths begin with "/" and use forward slashes on every platform: "img/a.gif" inside
        // the folder is stored as "/img/a.gif".
        const std::string relative = it->path().lexically_relative(m_hostFolder).generic_string();
        m_hostFiles.insert("/" + relative);
    }
}

// Host files win over crawled pages, and within each group the order of kIndexPages decides. The
// final fallback may name a page found in neither, so the result is a name for the listing and no
// proof that such a file exists.
std::string WebSite::IndexName(const std::string& folder) const {
    for (const char* page : refs::kIndexPages) {
        std::string name = folder + page;
        if (m_hostFiles.contains(name)) return name;
    }
    for (const char* page : refs::kIndexPages) {
        std::string name = folder + page;
        const auto found = m_crawl.items.find(name);
        if (found != m_crawl.items.end() && found->second.served) return name;
    }
    return folder + refs::kIndexPages[0];
}

void WebSite::List(WebCrawlResult& crawl) {
    // Sorted: the answers came in whatever order the server gave them.
    std::sort(crawl.notes.begin(), crawl.notes.end());
    for (std::string& note : crawl.notes) m_notes.push_back(std::move(note));
    for (const auto& [address, item] : crawl.items) {
        const std::string path = address.ends_with("/") ? IndexName(address) : address;
        const bool onHost = m_hostFiles.contains(path);
        // A host file refused with a 404 gets "on the host, not served (404 Not Found)". A failed
        // transfer keeps its plain reason, since it does not show that the server withholds the
        // file.
        if (!item.served) {
            // A file of the host that the server will not give out is broken for every visitor.
            m_reasons[path] = onHost && item.refused
                                  ? std::string(kNotServed) + " (" + item.reason + ")"
                                  : item.reason;
            m_program.InvalidReasons[path] = m_reasons[path];
            // Left in the set, the file would be listed by the last loop after all, as one that
            // was not asked for.
            m_hostFiles.erase(path);
            continue;
        }
        if (item.disallowed) m_notes.push_back(path + " not read: robots.txt disallows it");
        if (!m_hostFolder.empty() && !onHost && item.redirectTo.empty() && !item.disallowed) {
            m_notes.push_back(path + " is served but not on the host (WEB_FILES)");
        }
        // A redirect borrows its target's item, so TypeOf and FtpGetBytes answer for the old
        // address with the type and body of the new one.
        const WebItem* body = &item;
        if (!item.redirectTo.empty()) {
            const auto target = crawl.items.find(item.redirectTo);
            body = target != crawl.items.end() ? &target->second : nullptr;
        }
        // A redirect lists no bytes of its own, so it is no duplicate of its target.
        AddFile(path,
                {item.redirectTo.empty() ? static_cast<std::int64_t>(item.body.size()) : 0, body});
    }
    for (const std::string& path : m_hostFiles) {
        if (m_files.contains(path)) continue;
        std::error_code error;
        // The leading "/" is cut off because joining an absolute path would discard m_hostFolder.
        // A size that cannot be read is listed as 0.
        const auto size = std::filesystem::file_size(m_hostFolder / path.substr(1), error);
        AddFile(path, {error ? 0 : static_cast<std::int64_t>(size), nullptr});
    }
}

// The path "/a/b/c.html" adds the folders "/", "/a/" and "/a/b/". FtpList and FtpIsDirectory rely
// on the closing slash in their lookups.
void WebSite::AddFile(const std::string& path, Entry entry) {
    m_files[path] = entry;
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        m_folders.insert(path.substr(0, slash + 1));
    }
}

std::optional<WebItem::Type> WebSite::TypeOf(const std::string& path) const {
    const auto found = m_files.find(path);
    if (found == m_files.end() || found->second.item == nullptr) return std::nullopt;
    return found->second.item->type;
}

void WebSite::FtpList(const std::string& directory) {
    if (m_events == nullptr) return;
    const std::string folder = directory.ends_with("/") ? directory : directory + "/";
    // Sorting keeps the paths under folder together, so the first one outside ends the loop, and
    // upper_bound steps past folder itself. For "/img/", the entry "/img/icons/" gives "icons",
    // while "/img/icons/big/" gives "icons/big" and is left out as no direct child.
    for (auto it = m_folders.upper_bound(folder); it != m_folders.end(); ++it) {
        if (!it->starts_with(folder)) break;
        const std::string name = it->substr(folder.size(), it->size() - folder.size() - 1);
        if (name.find('/') == std::string::npos) m_events->DirItem("type=dir; " + name + "\r\n");
    }
    for (auto it = m_files.lower_bound(folder); it != m_files.end(); ++it) {
        if (!it->first.starts_with(folder)) break;
        const std::string name = it->first.substr(folder.size());
        if (name.find('/') != std::string::npos) continue;
        m_events->DirItem("type=file;size=" + std::to_string(it->second.size) + "; " + name +
                          "\r\n");
    }
}

bool WebSite::FtpIsDirectory(const std::string& path) {
    return m_folders.contains(path.ends_with("/") ? path : path + "/");
}

std::string WebSite::FtpGetBytes(const std::string& hostPath) {
    const auto found = m_files.find(hostPath);
    if (found == m_files.end()) {
        // Looked up with find, as [] would insert into a map that the read-ahead's workers read
        // too.
        const auto reason = m_reasons.find(hostPath);
        const std::string why = reason != m_reasons.end() ? reason->second : "not served";
        throw platform::TransferError(platform::TransferFault::Refused, kRefusedReply, why, why);
    }
    if (found->second.item != nullptr) return found->second.item->body;
    return platform::ReadWholeFile(m_hostFolder / hostPath.substr(1));
}

// Refuses every path, since the site is only read over HTTP. Deleting acts on the local folder
// that ReadHostFiles puts in SiteFolder.
void WebSite::FtpDeleteFile(const std::string& hostPath) {
    throw common::RunError(kRefusedReply, "a live site's address cannot be deleted: " + hostPath);
}

void WebSite::FtpRemoveDirectory(const std::string& hostPath) {
    throw common::RunError(kRefusedReply, "a live site's address cannot be deleted: " + hostPath);
}

}  // namespace zentrel::scan
