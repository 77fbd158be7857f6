/*
 * Runs the engine over a copy of a complete fixture site and compares every result list, the byte
 * totals, the messages, the view calls and the sound cues with fixed expectations. The constructor
 * sets the profile, then a test starts the run through RunLocal or, to choose the start path
 * itself, through HostHandler. Several lists are pairs matched by index, so an entry's source page
 * is found at the same position in the partner list. The expected order is part of the contract:
 * files follow the folder listing, references the order in which pages are crawled.
 */
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "SiteFixture.h"
#include "common/PathHelpers.h"

namespace zentrel::scan::testing {
namespace {

using Strings = std::vector<std::string>;

// Every index-parallel pair still pairs up.
void ExpectParallel(const common::Program& p) {
    // Compares lengths only, which catches an entry added to or removed from one side; whether the
    // right entries face each other is checked by the full lists in the test.
    EXPECT_EQ(p.FileList.Count(), p.FileSizes.Count());
    EXPECT_EQ(p.ReferenceList.Count(), p.ReferenceListFrom.Count());
    EXPECT_EQ(p.InvalidReferences.Count(), p.InvalidReferencesFrom.Count());
    EXPECT_EQ(p.IgnoredReferences.Count(), p.IgnoredReferencesFrom.Count());
}

class FullSiteTest : public ::testing::Test {
protected:
    // Duplicate checking and statistics are switched on here because the totals and DuplicateList
    // are compared below; sound is on so that the cues are recorded.
    FullSiteTest() {
        common::SiteProfile& profile = h.program.profile;
        profile.ROOT_LEVEL = 1;
        profile.HOST_ALIAS = "www.mysite.test";
        profile.CHECK_DUPES = 1;
        profile.GET_STATS = 1;
        h.program.options.SOUND = 1;
    }
    Strings Rel(const common::StringList& list) const {
        return EngineHarness::Relative(list, site.Prefix());
    }
    EngineHarness h;
    SiteCopy site{"full"};
};

TEST_F(FullSiteTest, EveryFindingOfTheFixtureSite) {
    ASSERT_EQ(h.RunLocal(site.Root() / "index.html"), RunOutcome::Finished);
    const common::Program& p = h.program;
    ExpectParallel(p);
    EXPECT_EQ(Rel(p.DirectoryList), (Strings{"css/", "docs/", "img/", "old/", "products/"}));
    EXPECT_EQ(
        Rel(p.FileList),
        (Strings{"about.html",          "contact.html",      "index.html",     "orphan.html",
                 "css/print.css",       "css/site.css",      "docs/DUP.GIF",   "docs/guide.html",
                 "docs/index.html",     "img/bg.gif",        "img/dup.gif",    "img/logo.gif",
                 "img/map-target.html", "img/nav.gif",       "img/nav.map",    "img/print.gif",
                 "img/team.jpg",        "img/top.gif",       "img/unused.gif", "old/dup.gif",
                 "old/legacy.html",     "products/list.html"}));
    // Real sizes in local mode.
    EXPECT_EQ(Rel(p.FileSizes)[10], "img/dup.gif000000100");
    // A page can stand here more than once: index.html is at positions 0, 13 and 18, for the start
    // itself, about.html and old/legacy.html. A missing picture keeps its place, as
    // img/missing.gif does, while the missing page missing.html is taken out.
    EXPECT_EQ(
        Rel(p.ReferenceList),
        (Strings{"index.html",      "css/site.css",        "img/logo.gif",    "about.html",
                 "docs/index.html", "old/legacy.html",     "img/missing.gif", "products/list.html",
                 "img/nav.map",     "img/map-target.html", "img/nav.gif",     "img/bg.gif",
                 "css/print.css",   "index.html",          "img/team.jpg",    "contact.html",
                 "about.html",      "docs/guide.html",     "index.html",      "img/top.gif",
                 "old/dup.gif",     "img/print.gif",       "img/dup.gif"}));
    // Read this against the list above by position: img/map-target.html at 9 comes from
    // img/nav.map, so links inside a map file are credited to the map and not to the page using
    // it.
    EXPECT_EQ(Rel(p.ReferenceListFrom),
              (Strings{"(base file)",     "index.html",      "index.html",      "index.html",
                       "index.html",      "index.html",      "index.html",      "index.html",
                       "index.html",      "img/nav.map",     "index.html",      "css/site.css",
                       "css/site.css",    "about.html",      "about.html",      "about.html",
                       "docs/index.html", "docs/index.html", "old/legacy.html", "old/legacy.html",
                       "old/legacy.html", "css/print.css",   "docs/guide.html"}));
    EXPECT_EQ(Rel(p.InvalidReferences), (Strings{"missing.html", "img/missing.gif"}));
    EXPECT_EQ(Rel(p.InvalidReferencesFrom), (Strings{"index.html", "index.html"}));
    // These lead outside the site and are kept as written, so they are compared without cutting a
    // prefix.
    EXPECT_EQ(p.IgnoredReferences.Items(),
              (Strings{"mailto:webmaster@example.com", "http://www.example.org/",
                       "ftp://ftp.example.org/pub/file.zip"}));
    EXPECT_EQ(Rel(p.IgnoredReferencesFrom), (Strings{"index.html", "index.html", "index.html"}));
    EXPECT_EQ(Rel(p.UnusedList), (Strings{"orphan.html", "docs/DUP.GIF", "img/unused.gif"}));
    // Three files share the name, apart from case, and the size. The last of them, old/dup.gif, is
    // not listed: an entry means that a later file matches it.
    EXPECT_EQ(Rel(p.DuplicateList), (Strings{"docs/DUP.GIF", "img/dup.gif"}));
    // Adds up the sizes on disk, so the total is checked against the file system and not against
    // the engine's own list.
    double total = 0;
    for (const auto& f : p.FileList.Items()) total += std::filesystem::file_size(f);
    EXPECT_EQ(p.state.TotalFileBytes, total);
    // The 100 is the size of docs/DUP.GIF, the second of the three unused files.
    EXPECT_EQ(p.state.TotalUnusedBytes,
              std::filesystem::file_size(site.Root() / "orphan.html") + 100 +
                  std::filesystem::file_size(site.Root() / "img/unused.gif"));
    EXPECT_TRUE(p.state.HaveStats);
}

TEST_F(FullSiteTest, MessagesViewCallsAndCuesOfAFinishedRun) {
    // Switched on so that the checks below show the local run itself keeping the trace window
    // closed.
    h.program.options.TRACE_WINDOW = 1;
    ASSERT_EQ(h.RunLocal(site.Root() / "index.html"), RunOutcome::Finished);
    const Strings& m = h.view.messages;
    // Fatal, because the lines below index the first five messages directly.
    ASSERT_GE(m.size(), 5u);
    EXPECT_EQ(m[0], "Checking " + (site.Root() / "index.html").string());
    EXPECT_EQ(m[1], "Zentrel running in Local Mode");
    EXPECT_EQ(m[2], "Starting...");
    EXPECT_EQ(m[3], "Checking For " + (site.Root() / "index.html").string());
    EXPECT_EQ(m[4], "Getting Directory For " + site.Prefix());
    EXPECT_EQ(m.back(), "Zentrel Finished");
    const auto has = [&](const std::string& text) {
        return std::find(m.begin(), m.end(), text) != m.end();
    };
    EXPECT_TRUE(has("Parsing Map File " + site.Prefix() + "img/nav.map"));
    EXPECT_TRUE(has("Added " + site.Prefix() + "missing.html To Invalid Reference List"));
    EXPECT_TRUE(has("Checking Invalid Reference " + site.Prefix() + "img/missing.gif"));
    EXPECT_TRUE(has("Checking For Duplicate Files"));
    // No trace copies in local mode, and the trace window stays closed.
    EXPECT_TRUE(h.program.DebugList.Empty());
    const Strings& c = h.view.calls;
    EXPECT_EQ(std::count(c.begin(), c.end(), "ShowTrace"), 0);
    EXPECT_EQ((Strings{c[0], c[1], c[2], c[3]}),
              (Strings{"ClearCaption", "Buttons 1", "TraceCleared", "Disable"}));
    // The results are displayed before the view is enabled again, and resetting the buttons comes
    // last, after the closing message.
    EXPECT_EQ((Strings{c[c.size() - 4], c[c.size() - 3], c[c.size() - 2], c.back()}),
              (Strings{"Message Zentrel Finished", "Display", "Enable", "Buttons 0"}));
    EXPECT_EQ(h.sound.played, (Strings{"fastchug.WAV", "moo.WAV"}));
    EXPECT_FALSE(h.engine->HitListMaximum());
}

TEST_F(FullSiteTest, BackslashStartPathIsLocalAndTheStartPageIsSkippedOnce) {
    h.program.options.DEBUG = 1;
    h.program.options.LOG_FILE = 1;
    // A host name is set as well, to show that a start path on the local file system decides the
    // mode on its own.
    h.program.profile.HOST_NAME = "ftp.example.com";
    h.program.profile.START_PATH = common::ToBackslashes((site.Root() / "index.html").string());
    // A profile name adds the words "with the profile site" to the first message.
    h.program.state.ProfileName = "site";
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Finished);
    EXPECT_EQ(h.view.messages[0],
              "Checking " + h.program.profile.START_PATH + " with the profile site");
    EXPECT_EQ(h.view.messages[1], "Zentrel running in Local Mode");
    // The path goes in with backslashes but is listed with forward slashes, so it can match names
    // from the folder listing.
    EXPECT_EQ(h.program.ReferenceList[0], site.Prefix() + "index.html");
    const std::string log = ReadBytes(h.data.Path() / "Zentrel.log");
    // Other pages link back to the start page, which has already been read, so it is logged as
    // skipped and not fetched again.
    EXPECT_NE(log.find("Retrieve Skipped For " + site.Prefix() + "index.html\r\n"),
              std::string::npos);
    EXPECT_EQ(h.program.InvalidReferences.Count(), 2u);
}

TEST_F(FullSiteTest, SecondRunClearsTheResultsAndAlternatesTheCues) {
    ASSERT_EQ(h.RunLocal(site.Root() / "index.html"), RunOutcome::Finished);
    // A copy is needed, since the second run clears and refills the list. Results left over from
    // the first run would make the two differ.
    const Strings first = h.program.ReferenceList.Items();
    ASSERT_EQ(h.RunLocal(site.Root() / "index.html"), RunOutcome::Finished);
    EXPECT_EQ(h.program.ReferenceList.Items(), first);
    // The recorder keeps both runs: the second one uses the other start cue and the other closing
    // cue.
    EXPECT_EQ(h.sound.played, (Strings{"fastchug.WAV", "moo.WAV", "engine.WAV", "dhombls.WAV"}));
}

}  // namespace
}  // namespace zentrel::scan::testing
