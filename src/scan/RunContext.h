#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "HostLinks.h"
#include "LocalLinks.h"
#include "common/PathIndex.h"
#include "common/Program.h"
#include "platform/FtpClient.h"
#include "platform/HttpClient.h"
#include "platform/RunView.h"

namespace zentrel::scan {

class Cues;
class RunMessages;
class SiteHost;

/// Hash indexes kept beside the lists that a run searches, so each search is a lookup.
struct ListIndexes {
    /// FileList, compared as IGNORECASE says.
    common::PathIndex files;
    /// FileList, compared exactly (case variants, size entries).
    common::PathIndex filesExact;
    /// GetFileList, compared as IGNORECASE says.
    common::PathIndex fetched;
    /// GetFileList, compared exactly.
    common::PathIndex fetchedExact;
    /// Names shared, without regard to case, by listed files that differ only in case
    /// (IGNORECASE 1); compared case-blind, so a lookup copies nothing.
    std::unordered_set<std::string, common::PathKeyRules, common::PathKeyRules> caseTwins{
        0, common::PathKeyRules{true}, common::PathKeyRules{true}};

    /// Pages that are listed and linked but could not be fetched: invalid, yet not unused.
    common::StringList unreadPages;
    /// Index-parallel with FileList (or empty): named by a script of the site, so not unused.
    std::vector<bool> scriptNamed;
    /// Symbolic links met by a local listing.
    LocalLinks links;
    /// Listed pages linked out of the site: reported once, never read.
    std::unordered_set<std::string> notRead;
    /// The listings of a remote run's folders, for its loop guard.
    HostListings hostListings;
    /// The real names of a remote run's folders and files.
    HostNames hostNames;

    /// The FileList entry that path names, through whichever name of a folder it goes; -1
    /// when none.
    long FindFile(const std::string& path) const {
        const long found = files.Find(path);
        if (found >= 0 || !links.HasAliases()) return found;
        return files.Find(links.Listed(path));
    }

    /// Empty indexes over the program's lists.
    explicit ListIndexes(const common::Program& program) { Reset(program, false); }
    /// Empties every index for a new run over the program's lists.
    void Reset(const common::Program& program, bool ignoreCase);
};

/// What the pieces of one run share: the program, the outside world and the indexes.
struct RunContext {
    common::Program& program;
    platform::RunView& view;
    platform::FtpXCtl& ftp;
    platform::HttpClient& http;
    RunMessages& messages;
    Cues& cues;
    ListIndexes indexes;
    /// Set once StopIfHostLost has found the session with the host over: the run stopped for
    /// that, not for the user's Stop.
    bool hostLost = false;
    /// The run's host, which tells whether it is a live site (web mode); nullptr in tests
    /// that build a context of their own.
    const SiteHost* site = nullptr;

    bool IgnoreCase() const { return program.options.IGNORECASE == 1; }
    bool Stopped() const { return program.state.AbortFlag.load(); }
    void SetStopped() { program.state.AbortFlag.store(true); }
    /// After a failed request of a remote run: when the session with the host is over (the
    /// host closed it, or a reply timed out), posts that the connection is lost and stops the
    /// run, since every later request would fail as well. True when it did. connectionLost
    /// tells for a request made on another connection; else the run's own is looked at.
    bool StopIfHostLost(std::optional<bool> connectionLost = std::nullopt);
    /// Threads for reading ahead: JOBS, or one per core when it is 0.
    std::size_t Jobs() const;
};

}  // namespace zentrel::scan
