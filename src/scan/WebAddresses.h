#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrel::scan {

/// The absolute address that a reference on the page at base names, without its fragment
/// and with its dot segments removed; nullopt for a reference that names no http or https
/// address (mailto:, javascript:, data:, an empty one).
std::optional<std::string> JoinWebAddress(std::string_view base, std::string_view reference);

/// The site's path of an address, percent-decoded and without the query ("/docs/a b.html");
/// nullopt when the address starts with none of origins ("http://host:port", compared
/// without regard to case).
std::optional<std::string> SitePath(std::string_view address,
                                    const std::vector<std::string>& origins);

/// The address of a site path under origin, percent-encoded where an address needs it.
std::string SiteAddress(const std::string& origin, std::string_view path);

}  // namespace zentrel::scan
