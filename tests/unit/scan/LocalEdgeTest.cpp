/*
 * Builds small sites in a temporary folder, runs the scan engine over them as a local run, and
 * compares the lists, messages and outcome it leaves with exact expected values. The fixture
 * writes pages below a site folder, starts the run at its index.html and strips the folder's path
 * from the results, so expectations are plain relative names. A test sets options or a message
 * callback on the shared harness before it starts the run. Callbacks change the disk or stop the
 * engine at a known message, which puts a failure at an exact point of the run. Options stay set
 * between runs on one harness, so tests that compare runs change just the setting in question.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "EngineHarness.h"
#include "support/CaseNames.h"
#include "support/Numbered.h"

namespace zentrel::scan::testing {
namespace {

using Strings = std::vector<std::string>;

class LocalEdgeTest : public ::testing::Test {
protected:
    // Ends in a slash because folder messages and DirectoryList entries do too: Site() + "a/" is
    // the text the run posts for that folder.
    std::string Site() const { return (site.Path() / "site").string() + "/"; }
    void Page(const std::string& name, const std::string& bytes) const {
        site.Write("site/" + name, bytes);
    }
    // Starts at index.html whether or not the test wrote one, which StartPageMissingFromTheFolder
    // depends on. It may be called again on the same fixture after pages or options change.
    RunOutcome Run() { return h.RunLocal(site.Path() / "site" / "index.html"); }
    Strings Rel(const common::StringList& list) const {
        return EngineHarness::Relative(list, Site());
    }
    // Compares whole messages, so the expected text needs its full path and closing bracket; a
    // matching part is not enough.
    bool Posted(const std::string& text) const {
        return std::find(h.view.messages.begin(), h.view.messages.end(), text) !=
               h.view.messages.end();
    }
    EngineHarness h;
    TempFolder site;
};

// Byte order puts B.gif before a.gif, as 'B' is 0x42 and 'a' is 0x61. A FileSizes entry is the
// path with the size joined to it, padded with zeros to nine digits: 5 bytes make
// index.html000000005. The start folder's own files come before those of its subfolders.
TEST_F(LocalEdgeTest, SubfoldersFirstThenFilesInByteOrderWithRealSizes) {
    Page("index.html", "12345");
    Page("B.gif", "1");
    Page("a.gif", "22");
    Page("zeta/x.gif", "");
    Page("Alpha/y.gif", "");
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(Rel(h.program.DirectoryList), (Strings{"Alpha/", "zeta/"}));
    EXPECT_EQ(Rel(h.program.FileSizes),
              (Strings{"B.gif000000001", "a.gif000000002", "index.html000000005",
                       "Alpha/y.gif000000000", "zeta/x.gif000000000"}));
}

// Sizes of ten digits and more count whole: 1,000,000,005 and 2,000,000,005 bytes share
// their last nine digits and are no duplicates. Sparse files, so nothing is written.
TEST_F(LocalEdgeTest, SizesOfTenDigitsCountWholeInTotalsAndDuplicates) {
    Page("index.html", "12345");
    for (const char* name : {"a/big.bin", "b/big.bin", "c/big.bin"}) Page(name, "");
    std::filesystem::resize_file(Site() + "a/big.bin", 1'000'000'005);
    std::filesystem::resize_file(Site() + "b/big.bin", 2'000'000'005);
    // The same size as a/big.bin, which gives the run one true pair of duplicates beside the pair
    // that merely shares nine digits.
    std::filesystem::resize_file(Site() + "c/big.bin", 1'000'000'005);
    h.program.profile.CHECK_DUPES = 1;
    h.program.profile.GET_STATS = 1;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    // Entry 0 is index.html, so entry 1 is the first big file. Its ten digits follow the name
    // without being cut to nine.
    EXPECT_EQ(Rel(h.program.FileSizes)[1], "a/big.bin1000000005");
    EXPECT_EQ(Rel(h.program.DuplicateList), Strings{"a/big.bin"});
    // 5 + 1,000,000,005 + 2,000,000,005 + 1,000,000,005 = 4,000,000,020. The unused total lacks
    // just the 5 bytes of index.html. Both are above 2,147,483,647, so a signed 32-bit sum could
    // not hold them.
    EXPECT_EQ(h.program.state.TotalFileBytes, 4'000'000'020.0);
    EXPECT_EQ(h.program.state.TotalUnusedBytes, 4'000'000'015.0);
}

// One MAX_LEVELS value with the folders and files a run over the same four-level site must list
// under it.
struct DepthCase {
    std::int16_t maxLevels;
    Strings directories;
    Strings files;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of DepthCase.
void PrintTo(const DepthCase& c, std::ostream* os) { *os << "MAX_LEVELS " << c.maxLevels; }

class LocalDepthTest : public LocalEdgeTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(LocalDepthTest, DepthCountsFromTheStartFolder) {
    Page("index.html", "x");
    Page("a/1.gif", "");
    Page("a/b/2.gif", "");
    Page("a/b/c/3.gif", "");
    h.program.profile.MAX_LEVELS = GetParam().maxLevels;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(Rel(h.program.DirectoryList), GetParam().directories);
    EXPECT_EQ(Rel(h.program.FileList), GetParam().files);
}

// The start folder counts as level 1, and a folder is named by the listing of its parent. With 2,
// a/ is therefore listed but a/1.gif is not. With 3, a/1.gif and the name a/b/ are added, but
// nothing from inside a/b/. With 0 there is no limit.
INSTANTIATE_TEST_SUITE_P(Levels, LocalDepthTest,
                         ::testing::Values(DepthCase{2, {"a/"}, {"index.html"}},
                                           DepthCase{3, {"a/", "a/b/"}, {"index.html", "a/1.gif"}},
                                           DepthCase{0,
                                                     {"a/", "a/b/", "a/b/c/"},
                                                     {"index.html", "a/1.gif", "a/b/2.gif",
                                                      "a/b/c/3.gif"}}),
                         zentrel::test::PrintedName{});

TEST_F(LocalEdgeTest, PagesDifferingOnlyInCaseAreBothScanned) {
    // With IGNORECASE 1 one name must not hide its case twin, or the twin's links go unfiled.
    Page("index.html", "<a href=\"a.html\"><a href=\"A.html\">");
    Page("a.html", "x");
    // No other page refers to onlyfromA.png, so it would turn up in UnusedList if a.html were
    // taken to stand for A.html as well.
    Page("A.html", "<img src=\"onlyfromA.png\">");
    Page("onlyfromA.png", "");
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(Rel(h.program.UnusedList), Strings{});
    EXPECT_EQ(Rel(h.program.GetFileList), (Strings{"index.html", "a.html", "A.html"}));
}

// The two missing pages stand next to each other on purpose. Removing gone1.html moves its
// successors up one place, and a crawl that then stepped on would pass over an entry. The
// reference to pic.gif shows that ok.html was still read.
TEST_F(LocalEdgeTest, PagesAnsweringOneAreRemovedAndTheirSuccessorsStillCrawled) {
    Page("index.html", "<a href=\"gone1.html\"><a href=\"gone2.html\"><a href=\"ok.html\">");
    Page("ok.html", "<img src=\"pic.gif\">");
    Page("pic.gif", "");
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(Rel(h.program.InvalidReferences), (Strings{"gone1.html", "gone2.html"}));
    EXPECT_EQ(Rel(h.program.ReferenceList), (Strings{"index.html", "ok.html", "pic.gif"}));
    // Runs parallel to ReferenceList: the entry at a place names the page that the reference at
    // the same place was found on. Both lists must lose the removed pages together, or pic.gif
    // would be credited to the wrong page. The start page has no referrer and gets "(base file)".
    EXPECT_EQ(Rel(h.program.ReferenceListFrom), (Strings{"(base file)", "index.html", "ok.html"}));
}

// One IGNORECASE value with the invalid references and unused files that a link in the wrong case
// must lead to.
struct CaseVariant {
    std::int16_t ignoreCase;
    Strings invalid;
    Strings unused;
};

void PrintTo(const CaseVariant& c, std::ostream* os) { *os << "IGNORECASE " << c.ignoreCase; }

class CaseVariantTest : public LocalEdgeTest, public ::testing::WithParamInterface<CaseVariant> {};

TEST_P(CaseVariantTest, ALinkInAnotherCase) {
    Page("index.html", "<a href=\"Page.html\">");
    Page("page.html", "<img src=\"pic.gif\">");
    Page("pic.gif", "");
    // With 0, Page.html matches no file and is invalid. page.html is then never read, so its
    // pic.gif counts as unused along with the page itself.
    h.program.options.IGNORECASE = GetParam().ignoreCase;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(Rel(h.program.InvalidReferences), GetParam().invalid);
    EXPECT_EQ(Rel(h.program.UnusedList), GetParam().unused);
}

// With IGNORECASE 1 the page is fetched under its listed name and scanned, so pic.gif is used.
INSTANTIATE_TEST_SUITE_P(BothWays, CaseVariantTest,
                         ::testing::Values(CaseVariant{1, {}, {}},
                                           CaseVariant{0, {"Page.html"}, {"page.html", "pic.gif"}}),
                         zentrel::test::PrintedName{});

TEST_F(LocalEdgeTest, StopDuringTheDirectoryScan) {
    Page("index.html", "<a href=\"a/x.html\">");
    Page("a/x.html", "");
    Page("b/y.html", "");
    // The stop is asked for from inside the run, at the moment it announces a/. At that point b/
    // is still waiting to be listed and no page has been retrieved.
    h.view.onMessage = [&](const std::string& text) {
        if (text == "Getting Directory For " + Site() + "a/") h.engine->Stop();
    };
    ASSERT_EQ(Run(), RunOutcome::Aborted);
    const Strings& m = h.view.messages;
    // The last three messages in order: nothing may come between the folder's announcement, the
    // stop and the abort.
    EXPECT_EQ(Strings(m.end() - 3, m.end()),
              (Strings{"Getting Directory For " + Site() + "a/", "Stopping Zentrel...Please Wait",
                       "Zentrel Aborted"}));
    EXPECT_FALSE(Posted("Getting Directory For " + Site() + "b/"));
    EXPECT_EQ(std::count_if(m.begin(), m.end(),
                            [](const std::string& s) { return s.rfind("Retrieving", 0) == 0; }),
              0);
    // The flag must be down again once the run has ended, or it would still ask for a stop when
    // nothing is running.
    EXPECT_FALSE(h.program.state.AbortFlag.load());
    EXPECT_EQ(h.view.calls.back(), "Buttons 0");
    EXPECT_EQ(std::count(h.view.calls.begin(), h.view.calls.end(), "Display"), 0);
}

TEST_F(LocalEdgeTest, FolderVanishingDuringTheScanEndsTheRunAborted) {
    Page("index.html", "x");
    Page("sub/a.gif", "");
    h.program.options.SOUND = 1;
    // Listed at its turn: threads listing ahead would have listed it before it went.
    h.program.options.JOBS = 1;
    h.view.onMessage = [&](const std::string& text) {
        // The folder's name is already known from its parent's listing, and the message comes
        // before its own listing. Removing it here makes that listing fail, whereas removing it
        // before the run would just leave it out.
        if (text == "Getting Directory For " + Site() + "sub/") {
            std::filesystem::remove_all(site.Path() / "site" / "sub");
        }
    };
    ASSERT_EQ(Run(), RunOutcome::Aborted);
    EXPECT_TRUE(Posted("Error No such file or directory (" + Site() + "sub/)"));
    EXPECT_EQ(h.view.messages.back(), "Zentrel Aborted");
    // SOUND is 1 for this test, so the aborted run has to play exactly these three files in this
    // order.
    EXPECT_EQ(h.sound.played, (Strings{"fastchug.WAV", "carcrsh.WAV", "moo.WAV"}));
}

TEST_F(LocalEdgeTest, FolderFailingAheadOfTheScanFailsWhereASerialRunWould) {
    Page("index.html", "x");
    // Twenty folders, f10 to f29. Starting at 10 keeps every number at two digits, so byte order
    // and number order agree.
    for (int i = 10; i < 30; ++i) Page(zentrel::test::Numbered("f", i) + "/a.gif", "");
    // Gone before the read-ahead comes to it: its window holds four folders per job.
    h.view.onMessage = [&](const std::string& text) {
        // With 4 jobs the window is 16 folders. f27 stands 17 places after f10, so it is gone
        // before a thread can list it, and even more so with 2 jobs, where the window is 8.
        if (text == "Getting Directory For " + Site() + "f10/") {
            std::filesystem::remove_all(site.Path() / "site" / "f27");
        }
    };
    const auto run = [&](std::int16_t jobs) {
        // The run before this one deleted f27, so it is put back; it has to exist when the start
        // folder is listed. The messages are cleared as well, so that the returned lists hold one
        // run each and can be compared.
        Page("f27/a.gif", "");
        h.program.options.JOBS = jobs;
        h.view.messages.clear();
        EXPECT_EQ(Run(), RunOutcome::Aborted) << jobs;
        return std::vector<Strings>{h.program.DirectoryList.Items(), h.program.FileList.Items(),
                                    h.view.messages};
    };
    const std::vector<Strings> serial = run(1);
    // Checked before the parallel runs, because each call of run clears the messages. The error
    // ends the run at f27, so f28, next in order, is never announced.
    EXPECT_TRUE(Posted("Error No such file or directory (" + Site() + "f27/)"));
    EXPECT_FALSE(Posted("Getting Directory For " + Site() + "f28/"));
    for (const std::int16_t jobs : {2, 4}) EXPECT_EQ(run(jobs), serial) << jobs;
}

TEST_F(LocalEdgeTest, PageRemovedBeforeItIsReadStopsTheRun) {
    Page("index.html", "<a href=\"a.html\"><a href=\"b.html\">");
    Page("a.html", "");
    Page("b.html", "");
    // Read at its turn: threads reading ahead would have read it before it went.
    h.program.options.JOBS = 1;
    h.view.onMessage = [&](const std::string& text) {
        // a.html was on disk when the folders were listed, so it passed as a valid reference. Its
        // loss shows up as a failed read, which aborts the run, unlike a page that was missing
        // from the start, which is only recorded as invalid.
        if (text == "Retrieving " + Site() + "a.html") {
            std::filesystem::remove(site.Path() / "site" / "a.html");
        }
    };
    ASSERT_EQ(Run(), RunOutcome::Aborted);
    EXPECT_TRUE(Posted("Error No such file or directory (" + Site() + "a.html)"));
    EXPECT_EQ(Rel(h.program.InvalidReferences), Strings{"a.html"});
    EXPECT_FALSE(Posted("Retrieving " + Site() + "b.html"));
}

TEST_F(LocalEdgeTest, UnreadableFolderEndsTheRunWithAMessage) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    Page("index.html", "x");
    Page("locked/a.gif", "");
    // The name locked/ is still found through its parent. It is the listing of the folder itself
    // that fails, and that error has to end the run just as a vanished folder does.
    std::filesystem::permissions(site.Path() / "site" / "locked", std::filesystem::perms::none);
    ASSERT_EQ(Run(), RunOutcome::Aborted);
    EXPECT_TRUE(Posted("Error Permission denied (" + Site() + "locked/)"));
}

TEST_F(LocalEdgeTest, NamesThatAreNotUtf8) {
    // A lone 0xE9 followed by a dot is not valid UTF-8, and 0xFF occurs nowhere in UTF-8. The dot
    // also ends the hex escape; a hex digit in its place would be read as part of it. The names
    // must go through as bytes, without conversion, for link and file to match.
    const std::string name = "caf\xe9.html";
    Page("index.html", "<a href=\"" + name + "\">");
    Page(name, "<img src=\"\xff.gif\">");
    Page("\xff.gif", "");
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(Rel(h.program.ReferenceList), (Strings{"index.html", name, "\xff.gif"}));
    EXPECT_TRUE(h.program.UnusedList.Empty());
    EXPECT_TRUE(h.program.InvalidReferences.Empty());
}

TEST_F(LocalEdgeTest, BinaryAndHugePagesAreReadWholeAndScanned) {
    std::string binary;
    // 37 is odd, so 256 steps in a row give each byte value once, zero included, and 2500 steps go
    // round more than nine times. A '<' (60) is followed by an 'a' (97), so the scanner also meets
    // what looks like the start of a tag.
    for (int i = 0; i < 2500; ++i) binary += static_cast<char>((i * 37) % 256);
    std::string huge(6 * 1024 * 1024, 'x');
    // The one reference comes after 6 MiB of text, so it is found only if the page is read to its
    // end.
    huge += "<img src=\"end.gif\">";
    Page("index.html", "<a href=\"huge.html\"><a href=\"bin.html\">");
    Page("bin.html", binary);
    Page("huge.html", huge);
    Page("end.gif", "");
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(Rel(h.program.ReferenceList).back(), "end.gif");
    EXPECT_FALSE(std::filesystem::exists(h.data.Path() / "Zentrel.html"))
        << "a local run reads pages where they are";
}

TEST_F(LocalEdgeTest, LinkedFolderLoopsAreNotFollowed) {
    Page("index.html", "x");
    Page("sub/a.gif", "");
    // Following up would lead from sub/ to the site folder and into sub/ again without end. The
    // link to a file beside it has no such loop and is listed under its own name.
    std::filesystem::create_directory_symlink("..", site.Path() / "site" / "sub" / "up");
    std::filesystem::create_symlink("a.gif", site.Path() / "site" / "sub" / "alias.gif");
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(Rel(h.program.DirectoryList), Strings{"sub/"});
    EXPECT_EQ(Rel(h.program.FileList), (Strings{"index.html", "sub/a.gif", "sub/alias.gif"}));
}

TEST_F(LocalEdgeTest, StartPageMissingFromTheFolder) {
    Page("other.html", "");
    ASSERT_EQ(Run(), RunOutcome::Aborted);
    EXPECT_TRUE(Posted("Unable to read start file"));
    EXPECT_EQ(h.view.messages.back(), "Zentrel Aborted");
}

// A link out of the site is not read, ahead of the crawl either: a read would fail and stop
// the run.
TEST_F(LocalEdgeTest, APageLinkedOutOfTheSiteIsNotReadAtAll) {
    Page("index.html", "<a href=\"gone.html\">");
    const std::filesystem::path gone = site.Path() / "site" / "gone.html";
    std::filesystem::create_symlink("/proc/self/mem", gone);
    // /proc/self is itself a link to the folder of the running process, so the message carries the
    // resolved path with the process number. The test has to resolve it the same way.
    const std::string real = std::filesystem::canonical("/proc/self/mem").string();
    for (const char* jobs : {"1", "4"}) {
        h.program.options.JOBS = static_cast<std::int16_t>(std::stoi(jobs));
        ASSERT_EQ(Run(), RunOutcome::Finished) << jobs;
        EXPECT_TRUE(Posted(gone.string() + " is " + real + ", outside the site: not read")) << jobs;
        // The name exists in the site, so a page that is left unread must be reported neither as a
        // broken link nor as an unused file.
        EXPECT_TRUE(h.program.InvalidReferences.Empty());
        EXPECT_TRUE(h.program.UnusedList.Empty());
    }
}

TEST_F(LocalEdgeTest, StartFolderMissing) {
    // Run() would use the site folder, so the path is set by hand and the engine called directly.
    // Here the folder itself is missing, not just the page in it.
    h.program.profile.START_PATH = (site.Path() / "nowhere" / "index.html").string();
    h.program.profile.HOST_NAME.clear();
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Aborted);
    EXPECT_EQ(h.view.messages.back(), "Zentrel Aborted");
}

// A page with more references than the list maximum ends the run aborted.
std::string ManyReferences(int count) {
    std::string page;
    // The longest line for the counts used here, with p31004.gif, takes 23 characters including
    // the line feed, so the string does not have to grow.
    page.reserve(static_cast<std::size_t>(count) * 24);
    for (int i = 0; i < count; ++i) page += "<img src=\"p" + std::to_string(i) + ".gif\">\n";
    return page;
}

TEST_F(LocalEdgeTest, ListMaximumEndsTheRunAbortedWithAValueEnoughForTheSite) {
    // 31,005 distinct images pass the lowest maximum of 31,000 by a few entries.
    Page("index.html", ManyReferences(31005));
    h.program.options.LIST_MAXIMUM = common::kLowestListMaximum;
    ASSERT_EQ(Run(), RunOutcome::Aborted);
    EXPECT_TRUE(Posted("Exceeded List Maximum (Reference List) - List Truncated"));
    // The one page was scanned whole: its 31,005 references and half again.
    EXPECT_TRUE(
        Posted("The Reference List reached the list maximum of 31000 entries; "
               "LIST_MAXIMUM=47000 is enough for this site"));
    EXPECT_EQ(h.view.messages.back(), "Zentrel Aborted");
    EXPECT_TRUE(h.engine->HitListMaximum());
    EXPECT_EQ(h.engine->StopAdvice().listName, "Reference List");
    // Puts the advice to the test: 31,005 and half again is about 46,507, the advised 47,000 is
    // the next full thousand, and a run with that value has to finish.
    h.program.options.LIST_MAXIMUM = static_cast<std::int32_t>(h.engine->StopAdvice().enough);
    EXPECT_EQ(Run(), RunOutcome::Finished);
}

// The default lets a site of that size finish, and topics the run drops take no room of the
// list maximum even at its smallest.
TEST_F(LocalEdgeTest, DefaultListMaximumAndDroppedTopicsLetTheRunFinish) {
    Page("index.html", ManyReferences(31005));
    ASSERT_EQ(Run(), RunOutcome::Finished);
    std::string topics;
    // Each link has its own topic, #t0 to #t31004, so they cannot fall together as repeats of one
    // reference.
    for (int i = 0; i < 31005; ++i) topics += "<a href=\"#t" + std::to_string(i) + "\">";
    Page("index.html", topics);
    h.program.options.LIST_MAXIMUM = common::kLowestListMaximum;
    for (const std::int16_t debug : {0, 1}) {
        h.program.options.DEBUG = debug;
        EXPECT_EQ(Run(), RunOutcome::Finished) << debug;
    }
    // The counter-check: once topics are kept, the same page overruns the maximum. The runs above
    // finished because topics were dropped, not because the page was too small.
    h.program.profile.IGNORE_TOPICS = 0;
    EXPECT_EQ(Run(), RunOutcome::Aborted);
}

TEST_F(LocalEdgeTest, RaisedListMaximumLetsTheRunFinish) {
    Page("index.html", ManyReferences(31005));
    h.program.options.LIST_MAXIMUM = 40000;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    // None of the images exists, so each of the 31,005 references is invalid. With the start page
    // that makes 31,006 references, well below 40,000.
    EXPECT_EQ(h.program.InvalidReferences.Count(), 31005u);
    EXPECT_FALSE(h.engine->HitListMaximum());
}

// Local names that the program's paths cannot hold are skipped with a message; the run goes on.
TEST_F(LocalEdgeTest, NamesWithABackslashAreSkippedWithAMessage) {
    Page("index.html", "<a href=\"a.html\"><img src=\"deep/b.gif\">");
    Page("a.html", "");
    // A single backslash in the name on disk. Linux takes it as an ordinary character, so such
    // files can really occur.
    Page("a\\b.html", "");
    // The whole folder is skipped, so c.gif inside it may appear in no list, not even as unused.
    Page("odd\\folder/c.gif", "");
    Page("deep/b.gif", "");
    Page("deep/x\\y.gif", "");
    for (const std::int16_t jobs : {1, 4}) {
        h.program.options.JOBS = jobs;
        ASSERT_EQ(Run(), RunOutcome::Finished) << jobs;
        EXPECT_EQ(Rel(h.program.DirectoryList), Strings{"deep/"});
        EXPECT_EQ(Rel(h.program.FileList), (Strings{"a.html", "index.html", "deep/b.gif"}));
        EXPECT_TRUE(h.program.UnusedList.Empty());
        EXPECT_TRUE(h.program.InvalidReferences.Empty());
        // A skipped folder is named without a closing slash, unlike in the folder announcements.
        for (const char* skipped : {"odd\\folder", "a\\b.html", "deep/x\\y.gif"}) {
            EXPECT_TRUE(Posted("Skipped " + Site() + skipped +
                               " (a backslash in a name cannot stand in a path)"))
                << skipped;
        }
    }
}

/// Builds levels folders below root, each named name, each made beside the one above it
/// (their full path may be longer than the system lets a path be).
void MakeDeep(const std::filesystem::path& root, int levels, const std::string& name) {
    // Each step hands the system a single name relative to an open folder, so the length of the
    // full path never matters.
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < levels; ++i) {
        ASSERT_EQ(::mkdirat(fd, name.c_str(), 0700), 0);
        const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(child, 0);
        ::close(fd);
        // The parent is already closed, so the walk holds one folder open however deep it goes.
        fd = child;
        const int file = ::openat(fd, "f.gif", O_WRONLY | O_CREAT, 0600);
        ::close(file);
    }
    ::close(fd);
}

/// Cuts such a chain into pieces short enough for an ordinary recursive removal.
void CutDeep(const std::filesystem::path& root, int levels, const std::string& name) {
    const int top = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
    // A second descriptor for the walk, which closes the folder it leaves at each step. top has to
    // stay open as the target of the renames.
    int fd = ::dup(top);
    for (int i = 1; i <= levels && fd >= 0; ++i) {
        const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        // Moves every eighth folder, with all below it, up into root. The child is already open
        // and its descriptor follows the folder through the move, so the walk goes on. For 30
        // levels the cuts fall at 8, 16 and 24, and no piece is more than 8 folders deep.
        if (i % 8 == 0)
            ::renameat(fd, name.c_str(), top, (zentrel::test::Numbered("piece", i)).c_str());
        ::close(fd);
        fd = child;
    }
    // The loop also ends when a level cannot be opened, and then fd is negative and there is
    // nothing to close.
    if (fd >= 0) ::close(fd);
    ::close(top);
}

TEST_F(LocalEdgeTest, FoldersPastThePathLimitAreSkippedAndTheRunGoesOn) {
    const std::string name(200, 'd');
    constexpr int kLevels = 30;  // about 6,000 bytes of path
    Page("index.html", "<img src=\"" + name + "/f.gif\">");
    MakeDeep(site.Path() / "site", kLevels, name);
    const RunOutcome outcome = Run();
    // Done before the first ASSERT, which would leave the test on failure with a tree too deep for
    // the temporary folder's removal.
    CutDeep(site.Path() / "site", kLevels, name);
    ASSERT_EQ(outcome, RunOutcome::Finished);
    // PATH_MAX counts the terminating zero byte, so a path of 4,095 characters fits where the
    // limit is 4,096, and one of 4,096 does not. The closing slash of a folder entry is not
    // counted.
    const auto tooLong = [&](const std::string& path) {
        return path.size() - (path.back() == '/' ? 1 : 0) >= PATH_MAX;
    };
    const Strings folders = h.program.DirectoryList.Items();
    ASSERT_FALSE(folders.empty());
    EXPECT_TRUE(std::none_of(folders.begin(), folders.end(), tooLong));
    // The folders form a single chain, so the last one listed is the deepest. One more name has to
    // break the limit, or the run gave up too early.
    EXPECT_TRUE(tooLong(folders.back() + name + "/")) << "the deepest folder that fits is listed";
    const Strings files = h.program.FileList.Items();
    EXPECT_TRUE(std::none_of(files.begin(), files.end(), tooLong));
    EXPECT_TRUE(h.program.InvalidReferences.Empty());
    const auto skipped =
        std::count_if(h.view.messages.begin(), h.view.messages.end(), [&](const std::string& text) {
            return text.starts_with("Skipped " + Site()) &&
                   text.ends_with(" (its path is longer than the system allows)");
        });
    // Only a lower bound, because the place where the limit falls depends on the length of the
    // temporary folder's own path.
    EXPECT_GE(skipped, 1);
}

TEST_F(LocalEdgeTest, FoldersListedAheadGiveTheListsAndMessagesOfASerialRun) {
    Page("index.html", "<a href=\"a0/p.html\">");
    for (int a = 0; a < 12; ++a) {
        for (int b = 0; b < 4; ++b) {
            const std::string folder =
                zentrel::test::Numbered("a", a) + zentrel::test::Numbered("/b", b) + "/";
            Page(folder + zentrel::test::Numbered("x", a * b) + ".gif", std::string(b, 'x'));
            Page(folder + "c/deep.gif", "");
        }
        Page(zentrel::test::Numbered("a", a) + "/p.html",
             "<img src=\"b1/x" + std::to_string(a) + ".gif\">");
    }
    // Three entries that are not plain folders: a name to skip, a link back up, and a second way
    // into a7. Their handling must not depend on which thread lists a folder first.
    Page("a3/odd\\name/lost.gif", "");
    std::filesystem::create_directory_symlink("..", site.Path() / "site" / "a5" / "up");
    std::filesystem::create_directory_symlink("../a7", site.Path() / "site" / "a6" / "seven");
    // 0 lists the whole tree. 3 stops at the b folders, so the read-ahead must not bring in the c
    // folders below them.
    for (const std::int16_t levels : {0, 3}) {
        h.program.profile.MAX_LEVELS = levels;
        const auto run = [&](std::int16_t jobs) {
            h.program.options.JOBS = jobs;
            h.view.messages.clear();
            EXPECT_EQ(Run(), RunOutcome::Finished) << jobs;
            return std::vector<Strings>{h.program.DirectoryList.Items(), h.program.FileList.Items(),
                                        h.program.FileSizes.Items(), h.program.UnusedList.Items(),
                                        h.view.messages};
        };
        // The run with one job sets the standard. Messages are part of the comparison, so parallel
        // runs must also post them in the same order, with more threads and with fewer.
        const std::vector<Strings> serial = run(1);
        EXPECT_EQ(run(8), serial) << levels;
        EXPECT_EQ(run(3), serial) << levels;
    }
}

}  // namespace
}  // namespace zentrel::scan::testing
