#pragma once

#include <string>

#include "RunContext.h"

namespace zentrel::scan {

/// Local mode: an invalid reference to a path outside the start directory goes to the ignored
/// lists, with the reason "outside the checked folder", when a file or folder is there, and
/// stays invalid with the reason "no such file" when nothing is. Remembers how many went and
/// the folder that would hold them all, for SiteBoundsNotices.
void SortOutsideReferences(RunContext& context);

/// ROOT_LEVEL 0: counts the ignored references that begin with "/" and name a file or folder
/// of the site from the start directory, for SiteBoundsNotices.
void CountRootReferencesNotFollowed(RunContext& context);

/// Posts what the two above found, as the run ends.
void PostSiteBoundsNotices(RunContext& context);

/// The notice of CountRootReferencesNotFollowed's count.
std::string RootReferencesNotice(const common::RunState& state);
/// The notice of SortOutsideReferences's count, naming the folder to check from instead.
std::string OutsideReferencesNotice(const common::RunState& state);

}  // namespace zentrel::scan
