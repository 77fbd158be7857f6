/*
 * Checks the analysis that follows a scan: sorting references into valid, invalid and ignored,
 * finding unused and duplicate files, totalling sizes and testing web addresses. The fixture holds
 * one Program whose lists are input and output alike, and a RunContext that ties it to doubles for
 * the view, FTP, HTTP and sound. A test fills the lists, calls one pass or the whole sequence,
 * then compares the lists, the log or the recorded calls. Reference lists run parallel to their
 * From lists, so most checks look at both. The file indexes must be kept in step with the file
 * list, which AddFile does.
 */
#include <gtest/gtest.h>

#include "ScanDoubles.h"
#include "common/Program.h"
#include "scan/Analysis.h"
#include "scan/Cues.h"
#include "scan/HostTrace.h"
#include "scan/RunContext.h"
#include "scan/RunMessages.h"
#include "settings/Configuration.h"
#include "support/CaseNames.h"

namespace zentrel::scan::testing {
namespace {

using Strings = std::vector<std::string>;

class AnalysisTest : public ::testing::Test {
protected:
    AnalysisTest() {
        // The members, including the context and its indexes, are already constructed when this
        // body runs. The defaults therefore arrive after the indexes were built, and the Reset
        // below is needed to apply the case setting.
        settings::SetDefaults(program);
        program.dataFolder = data.Path();
        program.options.DEBUG = 1;
        program.options.LOG_FILE = 1;
        context.indexes.Reset(program, program.options.IGNORECASE == 1);
    }

    void Fill(common::StringList& list, common::StringList& from, const Strings& entries,
              const Strings& froms) {
        for (const auto& e : entries) list.Append(e);
        for (const auto& f : froms) from.Append(f);
    }
    void AddFile(const std::string& path, const std::string& digits) {
        program.FileList.Append(path);
        // A size entry is the path with the digits directly behind it, for example
        // /a.html000004711, at the same position as the file's own entry.
        program.FileSizes.Append(path + digits);
        // Both indexes take the position of the entry just appended, so the append must come
        // first. A file missing from them could be absent to the checks although it is in the
        // list.
        context.indexes.files.Add(program.FileList.Count() - 1);
        context.indexes.filesExact.Add(program.FileList.Count() - 1);
    }
    std::string Log() const { return ReadBytes(data.Path() / "Zentrel.log"); }

    TempFolder data;
    common::Program program;
    RecordingView view;
    ScriptedFtp ftp;
    FakeHttp http;
    RecordingSound sound;
    // Members are constructed in the order of declaration. The trace, messages, cues and context
    // are built from the members above them, so this order must be kept.
    HostTrace trace{program, view, ftp};
    RunMessages messages{program, view, trace};
    Cues cues{program, sound};
    RunContext context{program, view, ftp, http, messages, cues, ListIndexes(program)};
};

TEST_F(AnalysisTest, MissingTargetBecomesInvalidAndStaysAReference) {
    AddFile("/www/index.html", "000000010");
    program.AppendReference("/www/index.html", "(base file)");
    program.AppendReference("/www/pic.gif", "/www/index.html");
    CheckReferences(context);
    EXPECT_EQ(program.InvalidReferences.Items(), Strings{"/www/pic.gif"});
    EXPECT_EQ(program.InvalidReferencesFrom.Items(), Strings{"/www/index.html"});
    // The missing target is copied to the invalid list and not moved, so both references remain.
    EXPECT_EQ(program.ReferenceList.Count(), 2u);
    EXPECT_EQ(Log(), "Added Invalid Reference(2) /www/pic.gif\r\n");
}

// One value of the case setting with the invalid references and unused files it should lead to.
struct CaseRun {
    std::int16_t ignoreCase;
    Strings invalid;
    Strings unused;
};

void PrintTo(const CaseRun& c, std::ostream* os) { *os << "IGNORECASE " << c.ignoreCase; }

class IgnoreCaseTest : public AnalysisTest, public ::testing::WithParamInterface<CaseRun> {};

TEST_P(IgnoreCaseTest, ReferencesAndFilesCompareAsTheSettingSays) {
    program.options.IGNORECASE = GetParam().ignoreCase;
    // The fixture built its indexes for the default setting. They have to be rebuilt for this one
    // before AddFile adds entries to them.
    context.indexes.Reset(program, GetParam().ignoreCase == 1);
    AddFile("/www/index.html", "000000010");
    // The reference differs from the file by one capital. With case ignored they match and both
    // result lists stay empty; compared exactly, the reference is invalid and the file is unused.
    program.AppendReference("/www/Index.html", "(base file)");
    CheckReferences(context);
    CheckUnusedFiles(context);
    EXPECT_EQ(program.InvalidReferences.Items(), GetParam().invalid);
    EXPECT_EQ(program.UnusedList.Items(), GetParam().unused);
}

INSTANTIATE_TEST_SUITE_P(BothWays, IgnoreCaseTest,
                         ::testing::Values(CaseRun{1, {}, {}},
                                           CaseRun{0, {"/www/Index.html"}, {"/www/index.html"}}),
                         zentrel::test::PrintedName{});

// Case twins: a reference that names the later one of two files that differ only in case
// names both, and a listed file that no reference names is unused however it is spelt.
TEST_F(AnalysisTest, ReferenceToEitherCaseTwinUsesBoth) {
    program.options.IGNORECASE = 1;
    context.indexes.Reset(program, true);
    for (const char* file : {"/www/A.html", "/www/a.html", "/www/B.html", "/www/b.html"}) {
        AddFile(file, "000000010");
    }
    program.AppendReference("/www/a.html", "(base file)");
    CheckReferences(context);
    CheckUnusedFiles(context);
    EXPECT_TRUE(program.InvalidReferences.Empty());
    // The reference to a.html clears A.html as well. The two B files are also twins, but nothing
    // refers to them, so both are listed.
    EXPECT_EQ(program.UnusedList.Items(), (Strings{"/www/B.html", "/www/b.html"}));
}

TEST_F(AnalysisTest, TopicReferencesGoWithADetailMessageEach) {
    // The referrers p, q and r make it visible which pairs go: r must still stand beside mailto:x
    // after the two removals.
    Fill(program.IgnoredReferences, program.IgnoredReferencesFrom, {"#top", "#top", "mailto:x"},
         {"p", "q", "r"});
    view.recordUpdates = true;
    RemoveTopicReferences(context);
    EXPECT_EQ(program.IgnoredReferences.Items(), Strings{"mailto:x"});
    EXPECT_EQ(program.IgnoredReferencesFrom.Items(), Strings{"r"});
    EXPECT_EQ(Log(), "Removed Topic Reference :#top\r\nRemoved Topic Reference :#top\r\n");
    // The progress of the walk that removes and re-examines the same index.
    EXPECT_EQ(view.calls, (Strings{"Init Checking Topic References", "Update 0/3", "Update 0/2",
                                   "Update 0/1"}));
}

TEST_F(AnalysisTest, CgiReferencesGoInTwoCasesOnly) {
    Fill(program.IgnoredReferences, program.IgnoredReferencesFrom,
         {"/cgi-bin/form.cgi", "/cgi-bin/FORM.CGI", "/cgi-bin/Form.Cgi"}, {"p", "q", "r"});
    RemoveCgiReferences(context);
    // The all-lower and all-upper spellings are removed. The mixed Form.Cgi stays, so this is not
    // a comparison that ignores case.
    EXPECT_EQ(program.IgnoredReferences.Items(), Strings{"/cgi-bin/Form.Cgi"});
    EXPECT_EQ(program.IgnoredReferencesFrom.Items(), Strings{"r"});
}

TEST_F(AnalysisTest, StoppedRunStillDropsCgiButKeepsTopics) {
    Fill(program.IgnoredReferences, program.IgnoredReferencesFrom, {"#top", "x.cgi", "a", "a"},
         {"p", "q", "r", "s"});
    // With the stop flag set before the call, x.cgi and its referrer q still go. The topic stays,
    // and so do both entries a, which shows that duplicate removal is skipped too.
    program.state.AbortFlag = true;
    AnalyseLists(context);
    EXPECT_EQ(program.IgnoredReferences.Items(), (Strings{"#top", "a", "a"}));
    EXPECT_EQ(program.IgnoredReferencesFrom.Items(), (Strings{"p", "r", "s"}));
}

// Two parallel input lists and the same two lists as they should look after removal.
struct DupCase {
    Strings entries;
    Strings froms;
    Strings keptEntries;
    Strings keptFroms;
};

void PrintTo(const DupCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.entries); }

class DuplicateEntriesTest : public AnalysisTest, public ::testing::WithParamInterface<DupCase> {};

TEST_P(DuplicateEntriesTest, LastOfEachGroupSurvivesWithItsReferrer) {
    Fill(program.InvalidReferences, program.InvalidReferencesFrom, GetParam().entries,
         GetParam().froms);
    // In the second case a stands at 1, 2 and 4 and b at 3 and 5. Keeping the last of each leaves
    // a, b and c with the referrers 4, 5 and 6.
    RemoveDuplicateEntries(context, program.InvalidReferences, program.InvalidReferencesFrom);
    EXPECT_EQ(program.InvalidReferences.Items(), GetParam().keptEntries);
    EXPECT_EQ(program.InvalidReferencesFrom.Items(), GetParam().keptFroms);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, DuplicateEntriesTest,
    ::testing::Values(DupCase{{"a", "b", "a"}, {"p", "q", "r"}, {"b", "a"}, {"q", "r"}},
                      DupCase{{"a", "a", "b", "a", "b", "c"},
                              {"1", "2", "3", "4", "5", "6"},
                              {"a", "b", "c"},
                              {"4", "5", "6"}},
                      // Exact comparison: letter case makes different entries.
                      DupCase{{"A", "a"}, {"1", "2"}, {"A", "a"}, {"1", "2"}}),
    zentrel::test::PrintedName{});

TEST_F(AnalysisTest, StopDuringDuplicateRemovalKeepsTheRest) {
    Fill(program.InvalidReferences, program.InvalidReferencesFrom, {"a", "a", "b", "b"},
         {"1", "2", "3", "4"});
    // Stop arrives at the second pass: the first "a" is gone, the rest stays as it was.
    view.onUpdate = [&](int value, int maximum) {
        // The maximum drops from 4 to 3 once the first duplicate is gone, so this condition marks
        // the start of the next step. The two b entries then stay although they are duplicates.
        if (value == 0 && maximum == 3) program.state.AbortFlag = true;
    };
    RemoveDuplicateEntries(context, program.InvalidReferences, program.InvalidReferencesFrom);
    EXPECT_EQ(program.InvalidReferences.Items(), (Strings{"a", "b", "b"}));
    EXPECT_EQ(program.InvalidReferencesFrom.Items(), (Strings{"2", "3", "4"}));
}

TEST_F(AnalysisTest, InvalidReferencesAreAnnounced) {
    Fill(program.InvalidReferences, program.InvalidReferencesFrom, {"/a", "/b"}, {"p", "q"});
    AnnounceInvalidReferences(context);
    EXPECT_EQ(view.messages,
              (Strings{"Checking Invalid Reference /a", "Checking Invalid Reference /b"}));
}

TEST_F(AnalysisTest, DuplicateFilesByNameInAnyCaseAndSize) {
    program.profile.CHECK_DUPES = 1;
    AddFile("/a/x.gif", "000000100");
    // Same name apart from case and same size, so it belongs to the group of x.gif.
    AddFile("/b/X.GIF", "000000100");
    AddFile("/c/x.gif", "000000100");
    AddFile("/a/index.html", "000000010");
    // Shares its name with the file before it but not its size, 20 against 10, so neither is a
    // duplicate.
    AddFile("/b/index.html", "000000020");
    FindDuplicateFiles(context);
    // Of the three matching files the first two are listed and the last, /c/x.gif, is not: a group
    // of three gives two entries.
    EXPECT_EQ(program.DuplicateList.Items(), (Strings{"/a/x.gif", "/b/X.GIF"}));
    EXPECT_EQ(view.messages, Strings{"Checking For Duplicate Files"});
    // The message comes before the progress display opens, and closing that display is the last
    // call.
    EXPECT_EQ(view.calls.front(), "Message Checking For Duplicate Files");
    EXPECT_EQ(view.calls[1], "Init Checking for Duplicate Files");
    EXPECT_EQ(view.calls.back(), "Remove");
}

TEST_F(AnalysisTest, StatisticsSumTheSizeEntries) {
    AddFile("/a.html", "000004711");
    AddFile("/b.gif", "000000289");
    program.UnusedList.Append("/b.gif");
    ComputeStatistics(context);
    // The digits behind each path are read as decimal despite their leading zeros: 4711 + 289 =
    // 5000. The unused total takes the 289 belonging to /b.gif.
    EXPECT_EQ(program.state.TotalFileBytes, 5000);
    EXPECT_EQ(program.state.TotalUnusedBytes, 289);
    EXPECT_TRUE(program.state.HaveStats);
}

TEST_F(AnalysisTest, WebAddressesThatAnswerBecomeReferencesTheOthersInvalid) {
    program.profile.CHECK_URL = 1;
    program.options.URL_PARALLEL = 3;
    Fill(program.IgnoredReferences, program.IgnoredReferencesFrom,
         {"http://ok.example/", "mailto:x", "HTTPS://ok2.example/", "http://bad.example/", "tel:+1",
          "javascript:go('http://ok.example/')", "data:text/html,http://x",
          "http://ok.example/#part", "http://gone.example/"},
         {"p", "q", "r", "s", "t", "u", "v", "w", "x"});
    program.AppendReference("/www/index.html", "(base file)");
    http.answers["http://ok.example/"] = {true, 200, "", ""};
    http.answers["HTTPS://ok2.example/"] = {true, 200, "", ""};
    // The first field is true here even though the page was not found: the server did answer, and
    // the status decides. In the next answer it is false, and the last field holds the reason.
    http.answers["http://bad.example/"] = {true, 404, "404 File Not Found", ""};
    http.answers["http://gone.example/"] = {false, 0, "", "Could not resolve host: gone.example"};
    CheckWebAddresses(context);
    // One call for every distinct address; a fragment is not part of what the server sees.
    EXPECT_EQ(http.fetchAllCalls, 1);
    // The number of parallel requests comes from the URL_PARALLEL option set above.
    EXPECT_EQ(http.control.parallel, 3);
    EXPECT_EQ(http.fetched, (Strings{"http://ok.example/", "HTTPS://ok2.example/",
                                     "http://bad.example/", "http://gone.example/"}));
    EXPECT_EQ(program.IgnoredReferences.Items(),
              (Strings{"mailto:x", "tel:+1", "javascript:go('http://ok.example/')",
                       "data:text/html,http://x"}));
    EXPECT_EQ(program.IgnoredReferencesFrom.Items(), (Strings{"q", "t", "u", "v"}));
    // Addresses that pass are appended behind the existing reference in list order. The one with a
    // fragment keeps its full spelling and its own referrer w, although it shared the request of
    // the first address.
    EXPECT_EQ(program.ReferenceList.Items(),
              (Strings{"/www/index.html", "http://ok.example/", "HTTPS://ok2.example/",
                       "http://ok.example/#part"}));
    EXPECT_EQ(program.ReferenceListFrom.Items(), (Strings{"(base file)", "p", "r", "w"}));
    EXPECT_EQ(program.InvalidReferences.Items(),
              (Strings{"http://bad.example/", "http://gone.example/"}));
    EXPECT_EQ(program.InvalidReferencesFrom.Items(), (Strings{"s", "x"}));
    // An answer with an error status gives a reason made from its number, not from the text beside
    // it. Without an answer, the connection error itself is the reason.
    EXPECT_EQ(program.InvalidReasons.at("http://bad.example/"), "HTTP 404");
    EXPECT_EQ(program.InvalidReasons.at("http://gone.example/"),
              "Could not resolve host: gone.example");
    // Messages follow the order of the ignored list. A passed address gives one line, a failed one
    // a second line with its reason.
    EXPECT_EQ(
        view.messages,
        (Strings{"Check For http://ok.example/ Passed", "Check For HTTPS://ok2.example/ Passed",
                 "Check For http://bad.example/ Failed", "Status For http://bad.example/: HTTP 404",
                 "Check For http://ok.example/#part Passed",
                 "Check For http://gone.example/ Failed",
                 "Status For http://gone.example/: Could not resolve host: gone.example"}));
}

TEST_F(AnalysisTest, ListMaximumInTheUrlCheckSkipsTheDuplicateFiles) {
    program.profile.CHECK_URL = 1;
    program.profile.CHECK_DUPES = 1;
    // The reference list starts with one entry, so the first address that passes brings it to the
    // maximum of 2 and stops the run.
    program.options.LIST_MAXIMUM = 2;
    AddFile("/www/a/x.gif", "000000010");
    AddFile("/www/b/x.gif", "000000010");
    program.AppendReference("/www/index.html", "(base file)");
    Fill(program.IgnoredReferences, program.IgnoredReferencesFrom,
         {"http://ok.example/", "http://ok2.example/"}, {"p", "q"});
    http.answers["http://ok.example/"] = {true, 200, "", ""};
    // The second address would pass as well. It stays ignored below because the run stopped, not
    // because its check failed.
    http.answers["http://ok2.example/"] = {true, 200, "", ""};
    AnalyseAfterTrap(context);
    EXPECT_TRUE(program.state.AbortFlag.load());
    EXPECT_EQ(program.IgnoredReferences.Items(), Strings{"http://ok2.example/"});
    // The two x.gif files have equal names and sizes and CHECK_DUPES is on, so an empty list shows
    // that the duplicate search did not run.
    EXPECT_TRUE(program.DuplicateList.Empty());
    EXPECT_EQ(view.messages,
              (Strings{"Check For http://ok.example/ Passed",
                       "Exceeded List Maximum (Reference List) - List Truncated",
                       "Exceeded List Maximum (Reference From List) - List Truncated"}));
}

TEST_F(AnalysisTest, UrlCheckInLocalModeToo) {
    program.profile.CHECK_URL = 1;
    program.state.LocalMode = true;
    Fill(program.IgnoredReferences, program.IgnoredReferencesFrom, {"http://ok.example/"}, {"p"});
    http.answers["http://ok.example/"] = {true, 200, "", ""};
    // Goes through the whole sequence instead of calling CheckWebAddresses directly, so a
    // condition on local mode anywhere before the check would show up as a missing request.
    AnalyseAfterTrap(context);
    EXPECT_EQ(http.fetchAllCalls, 1);
    EXPECT_TRUE(program.IgnoredReferences.Empty());
    EXPECT_EQ(program.ReferenceList.Items(), Strings{"http://ok.example/"});
}

}  // namespace
}  // namespace zentrel::scan::testing
