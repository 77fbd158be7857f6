/*
 * Scans sites whose folders hold index pages differing only in case, or symbolic links to files
 * and folders, and checks which names are followed, listed and reported unused. Tests write pages
 * with Page, place links with At, then call Run and compare lists relative to the site. A file
 * reached under several names is one file throughout: using any of its names makes it used, and an
 * unused one is reported once. Folder links are followed unless they lead to a folder they lie in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "EngineHarness.h"

namespace zentrel::scan::testing {
namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

/// Folders as a local run meets them: index pages in two cases, links to folders and files.
class LocalFoldersTest : public ::testing::Test {
protected:
    std::string Site() const { return (site.Path() / "site").string() + "/"; }
    fs::path At(const std::string& name) const { return site.Path() / "site" / name; }
    void Page(const std::string& name, const std::string& bytes) const {
        site.Write("site/" + name, bytes);
    }
    RunOutcome Run() { return h.RunLocal(At("index.html")); }
    Strings Rel(const common::StringList& list) const {
        return EngineHarness::Relative(list, Site());
    }
    EngineHarness h;
    TempFolder site;
};

TEST_F(LocalFoldersTest, TwinOfTheStartPageIsAPageOfItsOwn) {
    // The result must not depend on IGNORECASE: where an exactly named file exists, it wins over a
    // match in another case.
    for (const std::int16_t ignoreCase : {1, 0}) {
        Page("index.html", "<a href=\"Index.html\">");
        Page("Index.html", "<img src=\"only-from-twin.gif\">");
        Page("only-from-twin.gif", "");
        h.program.options.IGNORECASE = ignoreCase;
        ASSERT_EQ(Run(), RunOutcome::Finished);
        EXPECT_EQ(Rel(h.program.GetFileList), (Strings{"index.html", "Index.html"})) << ignoreCase;
        // The picture is linked from the twin alone, so it would be unused if the twin had been
        // taken for the start page.
        EXPECT_TRUE(h.program.UnusedList.Empty()) << ignoreCase;
    }
}

TEST_F(LocalFoldersTest, LinkToAFolderTakesTheExactlyNamedIndexPage) {
    Page("index.html", "<a href=\"docs/\">");
    // INDEX.HTML sorts first in byte order, so taking the first match without regard to case would
    // pick the wrong page and leave used.gif unreferenced.
    Page("docs/INDEX.HTML", "");
    Page("docs/index.html", "<img src=\"used.gif\">");
    Page("docs/used.gif", "");
    h.program.options.IGNORECASE = 1;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(Rel(h.program.ReferenceList),
              (Strings{"index.html", "docs/index.html", "docs/used.gif"}));
    // Its twin matches that reference without regard to case.
    EXPECT_TRUE(h.program.UnusedList.Empty());
}

TEST_F(LocalFoldersTest, LinkedFoldersAreFollowedAndTheirFilesCountOnce) {
    Page("index.html", "<a href=\"link/p.html\"><a href=\"also/\">");
    Page("real/p.html", "<img src=\"q.gif\">");
    Page("real/q.gif", "1");
    Page("real/orphan.gif", "22");
    Page("real/index.html", "");
    // One target is relative to the link's own folder and the other is absolute; both must resolve
    // to real/.
    fs::create_directory_symlink("real", At("link"));
    fs::create_directory_symlink(At("real"), At("also"));
    ASSERT_EQ(Run(), RunOutcome::Finished);
    // The three names are listed as three folders, so orphan.gif is met three times in the scan.
    EXPECT_EQ(Rel(h.program.DirectoryList), (Strings{"also/", "link/", "real/"}));
    EXPECT_TRUE(h.program.InvalidReferences.Empty());
    // Used under one name is used; unused is listed once, under the real path.
    EXPECT_EQ(Rel(h.program.UnusedList), Strings{"real/orphan.gif"});
    EXPECT_TRUE(h.program.DuplicateList.Empty());
}

TEST_F(LocalFoldersTest, FileLinksShareTheirFile) {
    Page("index.html", "<img src=\"alias.gif\">");
    Page("a.gif", "1");
    Page("unused.gif", "22");
    fs::create_symlink("a.gif", At("alias.gif"));
    fs::create_symlink("unused.gif", At("unused-alias.gif"));
    ASSERT_EQ(Run(), RunOutcome::Finished);
    // The alias sorts before unused.gif, since a hyphen precedes a dot, yet the real name is the
    // one reported. a.gif is absent because the page uses it through alias.gif.
    EXPECT_EQ(Rel(h.program.UnusedList), Strings{"unused.gif"});
}

TEST_F(LocalFoldersTest, LinksBackToTheFolderOrAboveItAreSkipped) {
    // The skipped links are checked in the log file, so both options are switched on for this run.
    h.program.options.DEBUG = 1;
    h.program.options.LOG_FILE = 1;
    Page("index.html", "x");
    Page("a/x.gif", "");
    Page("b/y.gif", "");
    // The three links lead to the folder itself, to its parent and to the root of the file system,
    // all of which contain the link.
    fs::create_directory_symlink(".", At("a/self"));
    fs::create_directory_symlink("..", At("a/up"));
    fs::create_directory_symlink("/", At("a/root"));
    // Two folders that link to each other loop as well, one level further down.
    fs::create_directory_symlink("../b", At("a/tob"));
    fs::create_directory_symlink("../a", At("b/toa"));
    ASSERT_EQ(Run(), RunOutcome::Finished);
    // a/tob/ is followed once because b/ does not contain it. Inside it, toa leads back to a/, in
    // which a/tob/ lies, so the walk ends there.
    EXPECT_EQ(Rel(h.program.DirectoryList), (Strings{"a/", "b/", "a/tob/", "b/toa/"}));
    EXPECT_EQ(Rel(h.program.FileList),
              (Strings{"index.html", "a/x.gif", "b/y.gif", "a/tob/y.gif", "b/toa/x.gif"}));
    const std::string log = ReadBytes(h.data.Path() / "Zentrel.log");
    for (const char* link : {"a/root/", "a/self/", "a/up/", "a/tob/toa/", "b/toa/tob/"}) {
        EXPECT_NE(log.find("Skipped Folder Link " + Site() + link +
                           " (it leads to a folder it lies in)\r\n"),
                  std::string::npos)
            << link;
    }
    // Each picture is listed under two names but reported once, under its real path.
    EXPECT_EQ(Rel(h.program.UnusedList), (Strings{"a/x.gif", "b/y.gif"}));
}

}  // namespace
}  // namespace zentrel::scan::testing
