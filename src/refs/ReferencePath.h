#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zentrel::refs {

/// Length of the URI scheme with its ":" at the start of text (a letter, then letters, digits,
/// "+", "-" or ".", at least two characters before the colon), or 0 when there is none.
std::size_t SchemeLength(std::string_view text);
/// Cuts path at its first "#" or "?"; true when something was cut.
bool CutFragmentAndQuery(std::string& path);
/// Decodes %XX escapes; an invalid escape stays as written.
std::string PercentDecode(std::string path);
/// Drops "./" groups and collapses "name/../" pairs. "../" groups that climb above the top
/// stay, unless dropAboveTop is set or the path begins with "/" (the top is then the root).
std::string RemoveDotSegments(std::string path, bool dropAboveTop);

/// The base that a base href sets, as a browser keeps it: fragment cut, a bare scheme://host
/// given its "/". Empty for an empty href.
std::string BaseAddress(std::string_view href);
/// True for a base whose address is not hierarchical (mailto:x, data:...): relative
/// references have nothing to resolve against.
bool OpaqueBase(std::string_view base);
/// value resolved against a base (from BaseAddress) as a browser resolves it: "#x" and "?x"
/// against the base itself, root-relative paths against its host (when it names one), others
/// against its directory; addresses with a scheme or a host of their own are kept. nullopt for
/// a reference that an opaque base leaves unresolved.
std::optional<std::string> JoinBase(std::string_view base, std::string_view value);

}  // namespace zentrel::refs
