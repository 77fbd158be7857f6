/*
 * Checks how a local run treats names that lead to the same or to outside places: index pages
 * differing in case, and symbolic links to folders and files. Each test lays out a site on disk,
 * adds links, runs the engine from index.html and compares the resulting lists by relative name.
 * What the lists cannot show, such as why a link was skipped, is looked for in the messages or in
 * the log file, which needs DEBUG and LOG_FILE set before the run. Folders beside the site in the
 * same temporary folder serve as places outside it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "EngineHarness.h"
#include "support/Numbered.h"

namespace zentrel::scan::testing {
namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

/// Folders as a local run meets them: index pages in two cases, links to folders and files.
class LocalFoldersTest : public ::testing::Test {
protected:
    std::string Site() const { return (site.Path() / "site").string() + "/"; }
    // Gives the place of a link to be created, which Page cannot write. A relative link target is
    // resolved from the folder the link lies in, not from the site.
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
    for (const std::int16_t ignoreCase : {1, 0}) {
        Page("index.html", "<a href=\"Index.html\">");
        // Only the twin refers to this image, so an empty UnusedList proves that Index.html was
        // read as a page and not taken for the start page.
        Page("Index.html", "<img src=\"only-from-twin.gif\">");
        Page("only-from-twin.gif", "");
        h.program.options.IGNORECASE = ignoreCase;
        ASSERT_EQ(Run(), RunOutcome::Finished);
        EXPECT_EQ(Rel(h.program.GetFileList), (Strings{"index.html", "Index.html"})) << ignoreCase;
        EXPECT_TRUE(h.program.UnusedList.Empty()) << ignoreCase;
    }
}

TEST_F(LocalFoldersTest, LinkToAFolderTakesTheExactlyNamedIndexPage) {
    Page("index.html", "<a href=\"docs/\">");
    // INDEX.HTML comes first in byte order, so taking the first match without regard to case would
    // pick this empty page and leave used.gif without a reference.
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
    // One link has a relative target and the other an absolute one; both must be recognised as the
    // folder real/. link/p.html then stands for real/p.html, and also/ for real/index.html.
    fs::create_directory_symlink("real", At("link"));
    fs::create_directory_symlink(At("real"), At("also"));
    ASSERT_EQ(Run(), RunOutcome::Finished);
    // One folder, under its own name; references through the links find its files.
    EXPECT_EQ(Rel(h.program.DirectoryList), (Strings{"real/"}));
    EXPECT_EQ(Rel(h.program.GetFileList),
              (Strings{"index.html", "real/p.html", "real/index.html"}));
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
    // Neither name of this file is referenced, so it is unused, but it is listed once and under
    // the real file's name. For a.gif the reference to its alias is enough to make it used.
    fs::create_symlink("unused.gif", At("unused-alias.gif"));
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(Rel(h.program.UnusedList), Strings{"unused.gif"});
}

TEST_F(LocalFoldersTest, LinksBackToTheFolderOrAboveItAreSkipped) {
    // The reasons for skipped links are read from Zentrel.log below, so the log has to be on for
    // this run.
    h.program.options.DEBUG = 1;
    h.program.options.LOG_FILE = 1;
    Page("index.html", "x");
    Page("a/x.gif", "");
    Page("b/y.gif", "");
    // The three links lead to the folder itself, to the one above it and to the root of the file
    // system. Each target contains the link, so following it would never end.
    fs::create_directory_symlink(".", At("a/self"));
    fs::create_directory_symlink("..", At("a/up"));
    fs::create_directory_symlink("/", At("a/root"));
    // Two folders that link to each other are two folders.
    fs::create_directory_symlink("../b", At("a/tob"));
    fs::create_directory_symlink("../a", At("b/toa"));
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(Rel(h.program.DirectoryList), (Strings{"a/", "b/"}));
    EXPECT_EQ(Rel(h.program.FileList), (Strings{"index.html", "a/x.gif", "b/y.gif"}));
    const std::string log = ReadBytes(h.data.Path() / "Zentrel.log");
    // The lines in the log end in a carriage return and a line feed, and matching both makes sure
    // that nothing follows the reason.
    for (const char* link : {"a/root/", "a/self/", "a/up/"}) {
        EXPECT_NE(log.find("Skipped Folder Link " + Site() + link +
                           " (it leads to a folder it lies in)\r\n"),
                  std::string::npos)
            << link;
    }
    // b/ does not contain a/, so the reason differs here: the target is already listed under its
    // own name. b/ keeps that name although the link a/tob is met inside the folder before it.
    EXPECT_NE(log.find("Skipped Folder Link " + Site() + "a/tob/ (it is the folder listed as " +
                       Site() + "b/)\r\n"),
              std::string::npos);
    EXPECT_EQ(Rel(h.program.UnusedList), (Strings{"a/x.gif", "b/y.gif"}));
}

TEST_F(LocalFoldersTest, ALinkBombOfTenSiblingFoldersListsTenFolders) {
    // f0 ... f9, each linked to every other one, and a link up inside each; ln links to f0.
    std::string page;
    // Followed by name, the links allow nearly ten million chains that never enter a folder twice,
    // and the up links add more. The run can only finish if it recognises folders by what they
    // are, not by their paths.
    for (int i = 0; i < 10; ++i) {
        const std::string folder = zentrel::test::Numbered("f", i) + "/";
        Page(folder + "x.gif", "");
        fs::create_directory_symlink("..", At(folder + "up"));
        for (int j = 0; j < 10; ++j) {
            if (j != i)
                fs::create_directory_symlink("../f" + std::to_string(j),
                                             At(folder + zentrel::test::Numbered("to", j)));
        }
    }
    // ln is f0, so ln/up/f2/p.html leads back through the site folder to f2/p.html.
    // f0/to1/to2/p.html ends at the same file.
    fs::create_directory_symlink("f0", At("ln"));
    // References through the links reach the files, and the page through them is read once.
    Page("index.html",
         "<a href=\"f0/to1/to2/p.html\"><a href=\"ln/up/f2/p.html\">"
         "<img src=\"f3/to4/missing.gif\">");
    Page("f2/p.html", "<img src=\"x.gif\"><img src=\"to5/x.gif\">");
    ASSERT_EQ(Run(), RunOutcome::Finished);
    Strings folders;
    for (int i = 0; i < 10; ++i) folders.push_back(zentrel::test::Numbered("f", i) + "/");
    EXPECT_EQ(Rel(h.program.DirectoryList), folders);
    // Ten x.gif, f2/p.html and index.html; the links add no entries.
    EXPECT_EQ(h.program.FileList.Count(), 12u);
    EXPECT_EQ(Rel(h.program.GetFileList), (Strings{"index.html", "f2/p.html"}));
    // The folder f4 is reached, but it has no such file. The reference is reported as the page
    // wrote it, not under f4/.
    EXPECT_EQ(Rel(h.program.InvalidReferences), Strings{"f3/to4/missing.gif"});
    const Strings unused = Rel(h.program.UnusedList);
    for (const char* used : {"f2/x.gif", "f2/p.html", "f5/x.gif"}) {
        EXPECT_EQ(std::count(unused.begin(), unused.end(), used), 0) << used;
    }
    // Of the ten x.gif, the page in f2 uses its own and, through to5, the one in f5, which leaves
    // eight.
    EXPECT_EQ(unused.size(), 8u);
}

TEST_F(LocalFoldersTest, PagesOutsideTheSiteAreReadOnlyThroughAFolderLink) {
    h.program.options.DEBUG = 1;
    h.program.options.LOG_FILE = 1;
    Page("index.html", "<a href=\"ext/p.html\"><a href=\"secret.html\">");
    // Lies beside the site folder, so it belongs to the site only by way of the link ext. s.gif is
    // then found through the same link.
    site.Write("shared/p.html", "<img src=\"s.gif\">");
    site.Write("shared/s.gif", "");
    // The page it refers to does not exist, so reading secret.html by mistake would show up as an
    // invalid reference.
    site.Write("private/secret.html", "<a href=\"private-reference.html\">");
    fs::create_directory_symlink(site.Path() / "shared", At("ext"));
    fs::create_symlink(site.Path() / "private" / "secret.html", At("secret.html"));
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(Rel(h.program.GetFileList), (Strings{"index.html", "ext/p.html"}));
    // It is there all the same: not invalid, not unused.
    EXPECT_TRUE(h.program.InvalidReferences.Empty());
    // Resolved because the message gives the real location, which can differ from the path used
    // here if the temporary folder itself lies behind a link.
    const std::string real = fs::canonical(site.Path() / "private" / "secret.html").string();
    EXPECT_NE(std::find(h.view.messages.begin(), h.view.messages.end(),
                        Site() + "secret.html is " + real + ", outside the site: not read"),
              h.view.messages.end());
    const std::string log = ReadBytes(h.data.Path() / "Zentrel.log");
    // A page read through a folder link is logged with its real place, so the log tells it apart
    // from the site's own pages.
    EXPECT_NE(log.find("Reading " + Site() + "ext/p.html through a link: it is " +
                       fs::canonical(site.Path() / "shared" / "p.html").string() +
                       ", outside the site\r\n"),
              std::string::npos)
        << log;
    // The message text is evaluated only when the check fails, so entry 0 is not touched while the
    // list is empty.
    EXPECT_TRUE(h.program.UnusedList.Empty()) << Rel(h.program.UnusedList)[0];
}

}  // namespace
}  // namespace zentrel::scan::testing
