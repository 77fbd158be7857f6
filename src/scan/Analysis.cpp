/*
 * Works out, once the crawl has filled the lists, which references are invalid and which files are
 * unused, then tidies the invalid and ignored lists. FindNamedFiles matches references with listed
 * files once, and both checks use its flags by position, so ReferenceList and FileList must not
 * change in between. The steps share their data through the RunContext: they read its indexes and
 * append to the program's lists. A Stop ends the loops early and skips most later steps.
 */
#include "Analysis.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "RunMessages.h"
#include "SiteBounds.h"
#include "common/PathIndex.h"

namespace zentrel::scan {

namespace {

// Fewer lookups than this are not worth a thread of their own.
constexpr std::size_t kLookupsPerThread = 16384;

}  // namespace

// The order matters: topic and CGI references are dealt with before duplicates are removed, and
// duplicates leave the invalid lists before these are announced, so a reference that five pages
// share is posted once.
void AnalyseLists(RunContext& context) {
    common::Program& program = context.program;
    const common::SiteProfile& profile = program.profile;
    const NamedFiles named = FindNamedFiles(context);
    CheckReferences(context, named);
    CheckUnusedFiles(context, named);
    if (profile.IGNORE_TOPICS == 1 && !context.Stopped()) {
        RemoveTopicReferences(context);
    } else {
        // Runs when IGNORE_TOPICS is off, but also for a stopped run with the option on.
        program.heldTopics.Restore(program.IgnoredReferences, program.IgnoredReferencesFrom);
    }
    // CGI references are dropped even from a stopped run.
    if (profile.IGNORE_CGI == 1) RemoveCgiReferences(context);
    if (!context.Stopped()) {
        SortOutsideReferences(context);
        context.view.InitializeThinking("Checking For Duplicate Invalid References");
        RemoveDuplicateEntries(context, program.InvalidReferences, program.InvalidReferencesFrom);
        AnnounceInvalidReferences(context);
        context.view.InitializeThinking("Checking for Duplicate Ignored References");
        RemoveDuplicateEntries(context, program.IgnoredReferences, program.IgnoredReferencesFrom);
        CountRootReferencesNotFollowed(context);
    }
    context.view.RemoveThinking();
}

void AnalyseAfterTrap(RunContext& context) {
    if (context.Stopped()) return;
    CheckWebAddresses(context);
    // A list maximum or a Stop during the URL check leaves the duplicate search out.
    if (!context.Stopped()) FindDuplicateFiles(context);
}

// Each thread writes only its own range of files. The results are long values because neighbouring
// elements of a vector<bool> share storage and could not be written from several threads; the
// flags are set afterwards by one thread.
NamedFiles FindNamedFiles(const RunContext& context) {
    const common::Program& program = context.program;
    const std::size_t count = program.ReferenceList.Count();
    // The lookups decide nothing, so they share the cores; their answers are taken in order.
    std::vector<long> files(count);
    const auto lookUp = [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            files[i] = context.indexes.FindFile(program.ReferenceList[i]);
        }
    };
    // With 40000 references and enough jobs this gives 40000 / 16384 + 1 = 3 threads, with ranges
    // that start at 0, 13333 and 26666 and meet without gaps. Below 16384 references the calling
    // thread does everything.
    const std::size_t threads = std::min(context.Jobs(), count / kLookupsPerThread + 1);
    {
        // The jthreads join when this block ends, so every answer is in place before the loop
        // below reads it.
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < threads; ++t) {
            helpers.emplace_back(lookUp, count * t / threads, count * (t + 1) / threads);
        }
        lookUp(0, count / threads);
    }
    NamedFiles named;
    named.referenceListed.resize(count);
    named.fileNamed.resize(program.FileList.Count());
    for (std::size_t i = 0; i < count; ++i) {
        // A negative index means that no listed file has the name; the reference keeps its false
        // flag and CheckReferences reports it.
        if (files[i] < 0) continue;
        named.referenceListed[i] = true;
        named.fileNamed[static_cast<std::size_t>(files[i])] = true;
    }
    return named;
}

void CheckReferences(RunContext& context) { CheckReferences(context, FindNamedFiles(context)); }

void CheckUnusedFiles(RunContext& context) { CheckUnusedFiles(context, FindNamedFiles(context)); }

// Both invalid lists grow together, so an entry and its referrer keep the same index. The entry
// also stays in ReferenceList.
void CheckReferences(RunContext& context, const NamedFiles& named) {
    common::Program& program = context.program;
    context.view.InitializeThinking("Checking References");
    for (std::size_t i = 0; i < program.ReferenceList.Count() && !context.Stopped(); ++i) {
        context.view.UpdateThinking(static_cast<int>(i),
                                    static_cast<int>(program.ReferenceList.Count()));
        const std::string& reference = program.ReferenceList[i];
        if (named.referenceListed[i] || context.Stopped()) continue;
        program.InvalidReferences.Append(reference);
        program.InvalidReferencesFrom.Append(program.ReferenceListFrom[i]);
        context.messages.MessageHandler(true, "Added Invalid Reference(2) " + reference);
        context.messages.CheckListMaximum(program.InvalidReferences, "Invalid References List");
        context.messages.CheckListMaximum(program.InvalidReferencesFrom,
                                          "Invalid References From List");
    }
}

// A file is passed over when a reference names it, when it is in unreadPages, or when links make
// it another name of a file handled elsewhere. What remains goes to ScriptNamedFiles if a script
// names it, otherwise to UnusedList.
void CheckUnusedFiles(RunContext& context, const NamedFiles& named) {
    common::Program& program = context.program;
    context.view.InitializeThinking("Checking Unused Files");
    common::PathIndex unread;
    unread.Build(context.indexes.unreadPages, context.IgnoreCase());
    // Every listed file is in the files index, so a reference names a file exactly when it
    // names the first listed file of that name; only a file not named so is looked up.
    const auto referenced = [&](std::size_t i) {
        if (named.fileNamed[i]) return true;
        const std::string& file = program.FileList[i];
        const long first = context.indexes.files.Find(file);
        // If entries 2 and 5 have the same name, a reference sets only fileNamed[2]. Entry 5 fails
        // the first test, is looked up as 2 and so counts as referenced too.
        return (first >= 0 && named.fileNamed[static_cast<std::size_t>(first)]) ||
               unread.Contains(file);
    };
    const std::size_t count = program.FileList.Count();
    // A file that links list under several names is used when any of its names is, and is
    // listed once, under the name that stands for it.
    const std::vector<std::size_t> standsFor = context.indexes.links.Representatives(count);
    std::vector<bool> usedUnderAnotherName;
    // An empty standsFor means there are no groups to consider, and it must not be indexed. This
    // pass comes before the main loop because a used name may stand later in FileList than the
    // name that represents it.
    if (!standsFor.empty()) {
        usedUnderAnotherName.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            // With standsFor {0, 1, 1}, files 1 and 2 are one file. A reference to 2 marks 1 as
            // used; if neither is referenced, only 1 can be listed.
            if (standsFor[i] != i && referenced(i)) {
                usedUnderAnotherName[standsFor[i]] = true;
            }
        }
    }
    const std::vector<bool>& scriptNamed = context.indexes.scriptNamed;
    const auto namedByScript = [&](std::size_t i) {
        // The flags are indexed by FileList position, so they count only when both sizes agree;
        // otherwise no file is taken as named by a script.
        if (scriptNamed.size() != count) return false;
        if (scriptNamed[i]) return true;
        const long first = context.indexes.files.Find(program.FileList[i]);
        return first >= 0 && scriptNamed[static_cast<std::size_t>(first)];
    };
    for (std::size_t i = 0; i < count && !context.Stopped(); ++i) {
        context.view.UpdateThinking(static_cast<int>(i), static_cast<int>(count));
        // Stopped() is asked again after UpdateThinking so that a Stop arriving during that call
        // adds no further file.
        if (referenced(i) || context.Stopped()) continue;
        if (!standsFor.empty() && (standsFor[i] != i || usedUnderAnotherName[i])) continue;
        if (namedByScript(i)) {
            program.ScriptNamedFiles.Append(program.FileList[i]);
            context.messages.Detail([&] { return "Named By A Script " + program.FileList[i]; });
            continue;
        }
        program.UnusedList.Append(program.FileList[i]);
        context.messages.CheckListMaximum(program.UnusedList, "Unused File List");
    }
    // A stopped run posts no total, since the count would cover only part of the files.
    if (!program.ScriptNamedFiles.Empty() && !context.Stopped()) {
        context.messages.MessageHandler(false,
                                        std::to_string(program.ScriptNamedFiles.Count()) +
                                            " files that only scripts name are not listed unused");
    }
}

// Does not open the progress display itself; AnalyseLists has called InitializeThinking before.
void AnnounceInvalidReferences(RunContext& context) {
    const common::StringList& invalid = context.program.InvalidReferences;
    for (std::size_t i = 0; i < invalid.Count() && !context.Stopped(); ++i) {
        context.view.UpdateThinking(static_cast<int>(i), static_cast<int>(invalid.Count()));
        context.messages.MessageHandler(false, "Checking Invalid Reference " + invalid[i]);
    }
}

}  // namespace zentrel::scan
