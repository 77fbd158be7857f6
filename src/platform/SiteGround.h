#pragma once

#include <string>

#include "FileDescriptor.h"

namespace zentrel::platform {

/// Where a change to a local path would land, links resolved at the moment of asking.
struct RealTarget {
    /// The real path of the entry a change acts on: the real folder that holds it and its
    /// name. A link as the last name is the link itself, not what it leads to.
    std::string path;
    /// True when that folder is the real site folder or lies below it.
    bool insideSite = false;
    /// Where the entry leads when it is itself a symbolic link (its real path), else "".
    std::string linkTo;
    /// True when linkTo lies in the real site folder.
    bool linkToInsideSite = false;
};

/// The real target of path (native or slash form) with respect to the site folder siteFolder.
/// An empty site folder holds nothing; a path that cannot be resolved is outside.
RealTarget ResolveTarget(const std::string& siteFolder, const std::string& path);

/// The folder holding a path within the site, opened along its real path without following
/// any link, so the entry changed through it is the one that was checked; folder is invalid
/// when the real target lies outside the site.
struct SiteEntry {
    RealTarget real;
    FileDescriptor folder;
    std::string name;
};

/// Resolves path as ResolveTarget does and opens its folder. RunError when a name on the way
/// changed into a link or vanished since it was resolved.
SiteEntry OpenSiteEntry(const std::string& siteFolder, const std::string& path);

/// The message that refuses a change of target, shown as listed, whose real path lies outside
/// the site: target " is " real " outside the site: not " done.
std::string OutsideSiteMessage(const std::string& target, const RealTarget& real,
                               const std::string& done);

}  // namespace zentrel::platform
