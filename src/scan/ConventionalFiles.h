#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "RunContext.h"
#include "refs/ReferenceExtractor.h"
#include "refs/SiteConventions.h"

namespace zentrel::scan {

/// The referrer of the files that servers and crawlers use by convention.
inline constexpr const char* kConventionReferrer = "(used by servers and crawlers)";

/// The files that servers and crawlers use by convention at the site root (favicon.ico,
/// robots.txt, ...): filed as references before the crawl, so they are never unused, and
/// read for the addresses they name when the crawl reaches them.
class ConventionalFiles {
public:
    ConventionalFiles(RunContext& context, refs::ReferenceExtractor& extractor);

    /// Files every conventional file below siteRoot (which ends in "/"), and every .htaccess,
    /// as a reference of kConventionReferrer.
    void FileSiteFiles(const std::string& siteRoot);
    /// How the crawl reads an entry of ReferenceList that is neither a page nor a stylesheet,
    /// from being the file that names it.
    refs::ConventionReading Reading(const std::string& reference, const std::string& from) const;
    /// Files what the file just retrieved (CurTarget) names.
    void Read(refs::ConventionReading reading, std::string_view text);

private:
    /// Files an address as a page holding it would.
    void FileAddress(const std::string& address);
    /// Files the absolute addresses of robots.txt and sitemaps: those of the site's host (the
    /// host alias, else the host the file names first) from the site root, others as written.
    void FileSiteAddresses(const std::vector<std::string>& addresses);
    /// Files a path of the site's web space ("/docs/", empty for the root) from the site root.
    void FileFromRoot(std::string_view path);

    RunContext& m_context;
    refs::ReferenceExtractor& m_extractor;
    std::string m_root;
    /// The robots.txt and sitemaps read: an XML file they name is a sitemap.
    std::vector<std::string> m_sitemapReaders;
};

}  // namespace zentrel::scan
