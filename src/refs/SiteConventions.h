#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrel::refs {

/// How a file that servers and crawlers read is read for the addresses it names.
enum class ConventionReading { None, Robots, Sitemap, Manifest, ServerConfig };

/// True when name, a path below the site root ("favicon.ico", ".well-known/x"), is a file
/// that servers and crawlers use without a page naming it.
bool IsConventionalFile(std::string_view name, bool ignoreCase);
/// How the conventional file name (as IsConventionalFile takes it) is read; None when what
/// it holds names nothing.
ConventionReading ConventionalReading(std::string_view name, bool ignoreCase);

/// Appends the values of the Sitemap lines of a robots.txt.
void RobotsSitemaps(std::string_view text, std::vector<std::string>& addresses);
/// Appends the <loc> entries of a sitemap or a sitemap index, character references decoded.
void SitemapLocations(std::string_view text, std::vector<std::string>& addresses);
/// Appends the documents of the ErrorDocument lines of a .htaccess that the server serves
/// (a local path or an address; a quoted message names nothing).
void ErrorDocuments(std::string_view text, std::vector<std::string>& addresses);
/// Appends the src of every image of a web manifest's icon and screenshot lists.
void ManifestImages(std::string_view text, std::vector<std::string>& addresses);

/// An absolute http or https address split into its host (with any port) and its path,
/// which begins with "/" or is empty.
struct WebAddress {
    std::string_view host;
    std::string_view path;
};
std::optional<WebAddress> SplitWebAddress(std::string_view address);

}  // namespace zentrel::refs
