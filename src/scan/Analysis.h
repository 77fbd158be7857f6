#pragma once

#include <vector>

#include "RunContext.h"
#include "common/StringList.h"
#include "refs/PageAnchors.h"

namespace zentrel::scan {

/// Phases A to G of the post-scan analysis, then the progress dialog is closed.
void AnalyseLists(RunContext& context);
/// Phases H and I, which run after the run's error trap is disarmed.
void AnalyseAfterTrap(RunContext& context);

/// How the reason of a missing anchor begins (then the fragment in quotes).
using common::kNoAnchorReason;

/// After the crawl (CHECK_FRAGMENTS): a reference whose page was scanned but has no anchor of
/// its fragment is invalid as written; a topic reference of that kind leaves the ignored lists.
void CheckFragments(RunContext& context, const refs::PageAnchors& anchors);
/// Which listed files the references name, looked up once for A and B.
struct NamedFiles {
    /// Index-parallel with ReferenceList: a listed file has the reference's name.
    std::vector<bool> referenceListed;
    /// Index-parallel with FileList: the first listed file of a name that a reference names.
    std::vector<bool> fileNamed;
};
NamedFiles FindNamedFiles(const RunContext& context);

/// A: every reference not in FileList becomes an invalid reference as well.
void CheckReferences(RunContext& context, const NamedFiles& named);
void CheckReferences(RunContext& context);
/// B: every file that no reference names is unused.
void CheckUnusedFiles(RunContext& context, const NamedFiles& named);
void CheckUnusedFiles(RunContext& context);
/// C: topic references leave the ignored lists (IGNORE_TOPICS).
void RemoveTopicReferences(RunContext& context);
/// D: CGI references leave the ignored lists (IGNORE_CGI).
void RemoveCgiReferences(RunContext& context);
/// E and G: of each group of equal entries only the last stays, with its referrer.
void RemoveDuplicateEntries(RunContext& context, common::StringList& list,
                            common::StringList& from);
/// F: posts every invalid reference.
void AnnounceInvalidReferences(RunContext& context);
/// H: web addresses among the ignored references that answer become references, those that
/// fail become invalid references (CHECK_URL).
void CheckWebAddresses(RunContext& context);
/// I: files with the name and size of a later file are duplicates (CHECK_DUPES).
void FindDuplicateFiles(RunContext& context);
/// J: the byte totals of every file and of the unused files.
void ComputeStatistics(RunContext& context);

}  // namespace zentrel::scan
