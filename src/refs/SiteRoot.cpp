/*
 * Derives the site's root folder from START_PATH and strips it from paths. The stripping compares
 * plain prefixes, so path and root must use the same separators and case.
 */
#include "SiteRoot.h"

#include "common/PathHelpers.h"
#include "refs/PathParser.h"

namespace zentrel::refs {

std::string StartDirectory(const common::Program& program) {
    PathParser parser;
    parser.FileSpec(program.profile.START_PATH);
    return program.state.LocalMode ? common::ToSlashes(parser.FilePath()) : parser.FilePath();
}

std::string_view RelativeToRoot(std::string_view path, std::string_view root) {
    if (root.empty() || !path.starts_with(root)) return path;
    return path.substr(root.size());
}

}  // namespace zentrel::refs
