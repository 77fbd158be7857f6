/*
 * Registers the files that servers and crawlers look for by themselves as references, and later
 * files the addresses found inside them. FileSiteFiles must run first: it sets the root that the
 * other steps use and enters the files under a special referrer. For each entry the crawl can then
 * ask Reading how to treat it and hand the text to Read, which extracts addresses and passes them
 * to the extractor. Read also remembers robots.txt and sitemaps, which lets Reading recognise the
 * sitemaps they name.
 */
#include "ConventionalFiles.h"

#include <algorithm>

#include "RunMessages.h"
#include "common/PathIndex.h"
#include "refs/PathParser.h"

namespace zentrel::scan {

namespace {

/// How many names the run's message shows.
constexpr std::size_t kNamesShown = 8;

// The leading slash makes the whole file name count: "/docs/.htaccess" matches,
// "/docs/old.htaccess" does not.
constexpr std::string_view kServerConfig = "/.htaccess";

bool EndsWith(std::string_view text, std::string_view end, bool ignoreCase) {
    // A text shorter than the ending must leave here, or the unsigned subtraction below would
    // wrap.
    if (text.size() < end.size()) return false;
    return common::PathKeyRules{ignoreCase}(text.substr(text.size() - end.size()), end);
}

}  // namespace

ConventionalFiles::ConventionalFiles(RunContext& context, refs::ReferenceExtractor& extractor)
    : m_context(context), m_extractor(extractor) {}

void ConventionalFiles::FileSiteFiles(const std::string& siteRoot) {
    m_root = siteRoot;
    // Readers remembered for an earlier root must not make XML files of this one count as
    // sitemaps.
    m_sitemapReaders.clear();
    common::Program& program = m_context.program;
    const bool ignoreCase = m_context.IgnoreCase();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < program.FileList.Count(); ++i) {
        const std::string& file = program.FileList[i];
        if (!file.starts_with(m_root)) continue;
        const std::string_view name = std::string_view(file).substr(m_root.size());
        // The server reads a .htaccess in every folder.
        if (!refs::IsConventionalFile(name, ignoreCase) &&
            !EndsWith(name, kServerConfig, ignoreCase)) {
            continue;
        }
        // The referrer is a marker as well: Reading compares from with it to tell these entries
        // from links in pages.
        program.AppendReference(file, kConventionReferrer);
        m_context.messages.Detail([&] { return "Used by servers and crawlers: " + file; });
        names.emplace_back(name);
    }
    if (names.empty()) return;
    std::string shown;
    for (std::size_t i = 0; i < std::min(names.size(), kNamesShown); ++i) {
        shown += (i == 0 ? "" : ", ") + names[i];
    }
    // All names are collected for the total but only eight are shown: ten files give eight names
    // and " and 2 more".
    if (names.size() > kNamesShown) {
        shown += " and " + std::to_string(names.size() - kNamesShown) + " more";
    }
    m_context.messages.MessageHandler(
        false,
        std::to_string(names.size()) +
            " files that servers and crawlers use by convention are not listed unused: " + shown);
}

refs::ConventionReading ConventionalFiles::Reading(const std::string& reference,
                                                   const std::string& from) const {
    const bool ignoreCase = m_context.IgnoreCase();
    if (from == kConventionReferrer) {
        // Tested before the root prefix because this file is read in whatever folder it lies.
        if (EndsWith(reference, kServerConfig, ignoreCase)) {
            return refs::ConventionReading::ServerConfig;
        }
        if (!reference.starts_with(m_root)) return refs::ConventionReading::None;
        return refs::ConventionalReading(std::string_view(reference).substr(m_root.size()),
                                         ignoreCase);
    }
    // From here on an ordinary file named the reference, so only its ending and its referrer can
    // tell the kind. These endings match in either case, whatever IgnoreCase() says.
    if (EndsWith(reference, ".webmanifest", true)) return refs::ConventionReading::Manifest;
    // An XML file is a sitemap only if a robots.txt or sitemap already read names it. Since Read
    // adds each sitemap to the readers, a sitemap that lists further sitemaps works too, while an
    // XML file linked from a page gives None.
    if (!m_sitemapReaders.empty() && EndsWith(reference, ".xml", true) &&
        std::find(m_sitemapReaders.begin(), m_sitemapReaders.end(), from) !=
            m_sitemapReaders.end()) {
        return refs::ConventionReading::Sitemap;
    }
    return refs::ConventionReading::None;
}

void ConventionalFiles::Read(refs::ConventionReading reading, std::string_view text) {
    std::vector<std::string> addresses;
    switch (reading) {
        case refs::ConventionReading::Robots:
        case refs::ConventionReading::Sitemap:
            if (reading == refs::ConventionReading::Robots) {
                refs::RobotsSitemaps(text, addresses);
            } else {
                refs::SitemapLocations(text, addresses);
            }
            // CurTarget must still be the file whose text was passed in, because Reading later
            // compares it exactly with the referrer of the entries filed here.
            m_sitemapReaders.push_back(m_context.program.state.CurTarget);
            FileSiteAddresses(addresses);
            break;
        case refs::ConventionReading::Manifest:
            refs::ManifestImages(text, addresses);
            for (const std::string& address : addresses) FileAddress(address);
            break;
        case refs::ConventionReading::ServerConfig:
            refs::ErrorDocuments(text, addresses);
            // A local error document is a path of the site's web space.
            for (const std::string& address : addresses) {
                if (address.starts_with("/")) {
                    FileFromRoot(address);
                } else {
                    FileAddress(address);
                }
            }
            break;
        case refs::ConventionReading::None:
            break;
    }
}

void ConventionalFiles::FileAddress(const std::string& address) {
    const std::size_t nameStart = refs::NameStart(address);
    const std::string_view view(address);
    // The three views (the part before the name, the name, and the whole) point into address,
    // which has to outlive the call.
    m_extractor.MakeAddition(view.substr(0, nameStart), view.substr(nameStart), view);
}

void ConventionalFiles::FileSiteAddresses(const std::vector<std::string>& addresses) {
    const bool aliased = !m_context.program.profile.HOST_ALIAS.empty();
    std::string siteHost;
    for (const std::string& address : addresses) {
        const std::optional<refs::WebAddress> web = refs::SplitWebAddress(address);
        // With a host alias set, every address is filed as written and the host guess below is not
        // used. An address that does not split as a web address takes the same way and does not
        // set siteHost.
        if (aliased || !web) {
            FileAddress(address);
            continue;
        }
        // A sitemap names the pages of one host, and robots.txt the sitemaps of its own.
        if (siteHost.empty()) siteHost = web->host;
        // For addresses on hosts A, B and A, the first sets siteHost to A; the first and third are
        // filed from the root and the second as written. Host names compare without regard to
        // case.
        if (common::PathKeyRules{true}(web->host, siteHost)) {
            FileFromRoot(web->path);
        } else {
            FileAddress(address);
        }
    }
}

void ConventionalFiles::FileFromRoot(std::string_view path) {
    common::RunState& state = m_context.program.state;
    // A copy, not a reference, because the next line overwrites CurDir and the old value is needed
    // at the end.
    const std::string curDir = state.CurDir;
    state.CurDir = m_root;
    // Relative to the root, so ROOT_LEVEL, which is about links in pages, has no say.
    std::string address = ".";
    // "/docs/" becomes "./docs/" and an empty path becomes "./", the root itself.
    address += path.empty() ? std::string_view("/") : path;
    FileAddress(address);
    // Callers loop over several addresses of one file, and those filed as written must again start
    // from that file's own folder.
    state.CurDir = curDir;
}

}  // namespace zentrel::scan
