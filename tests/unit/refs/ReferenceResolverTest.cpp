/*
 * Checks how a reference found in a page becomes a path and is filed. A test sets the profile in a
 * RefsWorld, may move to another page with ScanFrom, passes a value to File and then reads the
 * lists. A resolved reference goes to ReferenceList, an ignored one as written to
 * IgnoredReferences, and the referring page goes to the partner list of each. Other tests call the
 * extractor directly for "../" and for the base address, and some fill the file and directory
 * lists first so that folders can be replaced by their index pages.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "RefsWorld.h"
#include "refs/IndexPages.h"

namespace zentrel::refs::test {
namespace {

using Texts = std::vector<std::string>;

// ---- Classification and filing of one reference from /www/sub/page.html.

struct FilingCase {
    // The defaults let a row stop after its message: root level 0, no upper levels and no alias.
    FilingCase(const char* name_, std::string value_, std::string reference_, std::string message_,
               std::int16_t rootLevel_ = 0, std::int16_t upperLevels_ = 0, std::string alias_ = {})
        : name(name_),
          value(std::move(value_)),
          reference(std::move(reference_)),
          message(std::move(message_)),
          rootLevel(rootLevel_),
          upperLevels(upperLevels_),
          alias(std::move(alias_)) {}
    const char* name;
    std::string value;
    std::string reference;  // entry in ReferenceList, or empty when ignored
    std::string message;    // detail message after "Target Dir: ...", or empty
    // At 0 a value with a leading slash is ignored; at 1 it counts from the start directory.
    std::int16_t rootLevel;
    // At 0 a climb above the start directory to the top is ignored; at 1 it is resolved.
    std::int16_t upperLevels;
    std::string alias;
};

void PrintTo(const FilingCase& c, std::ostream* os) { *os << c.name; }

class Filing : public ::testing::TestWithParam<FilingCase> {};

TEST_P(Filing, FilesAsExpected) {
    const FilingCase& c = GetParam();
    RefsWorld world;
    world.program.profile.ROOT_LEVEL = c.rootLevel;
    world.program.profile.UPPER_LEVELS = c.upperLevels;
    world.program.profile.HOST_ALIAS = c.alias;
    world.File(c.value);

    if (c.reference.empty()) {
        EXPECT_TRUE(world.References().empty());
        EXPECT_EQ(world.Ignored(), Texts{c.value});  // ignored entries stay as written
        EXPECT_EQ(world.program.IgnoredReferencesFrom.Items(), Texts{"/www/sub/page.html"});
    } else {
        EXPECT_EQ(world.References(), Texts{c.reference});
        EXPECT_EQ(world.program.ReferenceListFrom.Items(), Texts{"/www/sub/page.html"});
        EXPECT_TRUE(world.Ignored().empty());
    }
    Texts details = world.services.Messages(true);
    // Must stop the test on an empty list, because erasing the first element of an empty vector is
    // undefined.
    ASSERT_FALSE(details.empty());
    details.erase(details.begin());  // the "Target Dir: " line
    // Comparing all that is left also proves that a row without a message causes no second line.
    EXPECT_EQ(details, c.message.empty() ? Texts{} : Texts{c.message});
    // One entry is far below the maximum, so neither a report nor a stop may follow.
    EXPECT_TRUE(world.services.listMaximumReports.empty());
    EXPECT_FALSE(world.program.state.AbortFlag);
}

// The page's directory is /www/sub/ and the start directory /www/. One "../" therefore stays
// inside, while "../../a.html" lands at /a.html and needs upper levels 1. A leading dot is refused
// for a directory but not for a file: ".htaccess" is filed and ".hidden/a.html" isn't.
INSTANTIATE_TEST_SUITE_P(
    Relative, Filing,
    ::testing::Values(FilingCase{"Plain", "page.html", "/www/sub/page.html", ""},
                      FilingCase{"SubDirectory", "img/a.gif", "/www/sub/img/a.gif", ""},
                      FilingCase{"BackslashKept", "images\\a.gif", "/www/sub/images\\a.gif", ""},
                      FilingCase{"HiddenFileAccepted", ".htaccess", "/www/sub/.htaccess", ""},
                      FilingCase{"UpperLevel", "../a.js", "/www/a.js", ""},
                      FilingCase{"UpperLevelAlone", "../", "/www/", ""},
                      FilingCase{"AboveTheTop", "../../a.html", "",
                                 "Ignored because of leading ../:../../a.html"},
                      FilingCase{"AboveTheTopAllowed", "../../a.html", "/a.html", "", 0, 1},
                      FilingCase{"HiddenDirectory", ".hidden/a.html", "",
                                 "Ignored because of leading .:.hidden/a.html"},
                      FilingCase{"DotsOfAnotherKind", "..x/a.html", "",
                                 "Ignored because of leading .:..x/a.html"}),
    [](const auto& info) { return info.param.name; });

// A scheme or a leading "//" sends the value to the ignored list without a detail message, unlike
// the refusals in the other tables. What only looks like a scheme is a file name in the page's
// directory: "C:file.txt" becomes /www/sub/C:file.txt.
INSTANTIATE_TEST_SUITE_P(
    External, Filing,
    ::testing::Values(FilingCase{"Mailto", "mailto:me@example.com", "", ""},
                      FilingCase{"Ftp", "ftp://ftp.example.com/f.zip", "", ""},
                      FilingCase{"OtherHost", "http://other.example.com/p.html", "", ""},
                      FilingCase{"LowerCaseScheme", "Http://other.example.com/", "", ""},
                      // Any URI scheme of two or more characters is external.
                      FilingCase{"Https", "https://other.example.com/p.html", "", ""},
                      FilingCase{"Javascript", "javascript:void(0)", "", ""},
                      FilingCase{"Tel", "tel:+1-555-0100", "", ""},
                      FilingCase{"Data", "data:image/png;base64,iVBORw0KGgo=", "", ""},
                      FilingCase{"File", "file:///etc/hosts", "", ""},
                      FilingCase{"SchemeWithDigitsAndPlus", "svn+ssh://host/repo", "", ""},
                      FilingCase{"OneLetterIsNoScheme", "C:file.txt", "/www/sub/C:file.txt", ""},
                      FilingCase{"DigitFirstIsNoScheme", "1x:y.html", "/www/sub/1x:y.html", ""},
                      FilingCase{"ColonAfterSlashIsNoScheme", "a/b:c.html", "/www/sub/a/b:c.html",
                                 ""},
                      // A network path names another host, also where root references count.
                      FilingCase{"NetworkPath", "//cdn.example.com/lib.js", "", ""},
                      FilingCase{"NetworkPathWithRootLevel", "//cdn.example.com/lib.js", "", "", 1},
                      FilingCase{"NetworkPathHostAlone", "//cdn.example.com", "", "", 1}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Alias, Filing,
    ::testing::Values(
        FilingCase{"HttpAlias", "http://www.site.com/dir/p.html", "/www/dir/p.html",
                   "Alias Found. New target directory is dir/", 0, 0, "www.site.com"},
        FilingCase{"HttpsAliasAnyCase", "https://WWW.Site.com/dir/p.html", "/www/dir/p.html",
                   "Alias Found. New target directory is dir/", 0, 0, "www.site.com"},
        FilingCase{"AliasRoot", "http://www.site.com/", "/www/",
                   "Alias Found. New target directory is ", 0, 0, "www.site.com"},
        FilingCase{"AliasWithFragment", "http://www.site.com/p.html#x", "/www/p.html",
                   "Alias Found. New target directory is ", 0, 0, "www.site.com"},
        FilingCase{"AliasCannotClimb", "http://www.site.com/../x.html", "/www/x.html",
                   "Alias Found. New target directory is ../", 0, 0, "www.site.com"},
        FilingCase{"AliasHostAloneNotMatched", "http://www.site.com", "", "", 0, 0, "www.site.com"},
        FilingCase{"AliasNotAtStart", "http://other.com/www.site.com/x.html", "", "", 0, 0,
                   "www.site.com"},
        FilingCase{"NoAliasSet", "http://www.site.com/dir/p.html", "", ""},
        FilingCase{"NetworkPathAlias", "//www.site.com/dir/p.html", "/www/dir/p.html",
                   "Alias Found. New target directory is dir/", 0, 0, "www.site.com"}),
    [](const auto& info) { return info.param.name; });

// With root level 1 the leading slash stands for the start directory, so "/img/a.gif" becomes
// /www/img/a.gif. Dot segments collapse below that point and a climb past it is dropped, which is
// why "/../img/a.gif" ends at the same file.
INSTANTIATE_TEST_SUITE_P(
    RootRelative, Filing,
    ::testing::Values(FilingCase{"IgnoredAtRootLevelZero", "/img/a.gif", "",
                                 "Ignored because of leading /:/img/a.gif"},
                      FilingCase{"AnchoredAtStartDirectory", "/img/a.gif", "/www/img/a.gif", "", 1},
                      FilingCase{"StartDirectoryItself", "/", "/www/", "", 1},
                      FilingCase{"CannotClimbAboveRoot", "/../img/a.gif", "/www/img/a.gif", "", 1},
                      FilingCase{"DotSegments", "/img/../b.gif", "/www/b.gif", "", 1}),
    [](const auto& info) { return info.param.name; });

// Fragment and query go before the path is resolved, so the slash in "page.html?u=a/b" doesn't
// make a folder. If nothing is left, as with "#top" or "?x=1", the value is ignored, and both
// share one message. "#/x" must report the "#" and not the slash behind it.
INSTANTIATE_TEST_SUITE_P(
    TopicsAndQueries, Filing,
    ::testing::Values(
        FilingCase{"Topic", "#top", "", "Ignored because of leading #:#top"},
        // A fragment after a folder names the folder's page, as a browser loads it.
        FilingCase{"FolderWithFragment", "docs/#top", "/www/sub/docs/", ""},
        FilingCase{"ParentFolderWithFragment", "../cli/#options", "/www/cli/", ""},
        FilingCase{"TopicBeforeRootTest", "#/x", "", "Ignored because of leading #:#/x"},
        FilingCase{"QueryAlone", "?x=1", "", "Ignored because of leading #:?x=1"},
        FilingCase{"Fragment", "page.html#top", "/www/sub/page.html", ""},
        FilingCase{"BrokenLinkWithFragment", "missing.html#part", "/www/sub/missing.html", ""},
        FilingCase{"Query", "page.html?x=1", "/www/sub/page.html", ""},
        FilingCase{"QueryWithSlash", "page.html?u=a/b", "/www/sub/page.html", ""},
        FilingCase{"QueryOnDirectory", "docs/?lang=en", "/www/sub/docs/", ""},
        FilingCase{"QueryNamingAnAddress", "go.html?u=http://x/", "", ""}),
    [](const auto& info) { return info.param.name; });

// The cut comes before decoding: "a%23b.html#c" is cut to "a%23b.html" and then decoded to
// "a#b.html"; the other way round the name would shrink to "a". Dot segments collapse before the
// tests for climbing and hidden directories. So "a/../../../b.html" becomes "../../b.html", which
// leaves /www/ from /www/sub/ and is ignored, and "./.hidden/a.html" is recognised as hidden. The
// message still quotes the value as written.
INSTANTIATE_TEST_SUITE_P(
    PercentAndDots, Filing,
    ::testing::Values(FilingCase{"Space", "my%20page.html", "/www/sub/my page.html", ""},
                      FilingCase{"Tilde", "%7Euser/x.html", "/www/sub/~user/x.html", ""},
                      FilingCase{"InvalidEscapeStays", "100%.html", "/www/sub/100%.html", ""},
                      FilingCase{"DecodedAfterCut", "a%23b.html#c", "/www/sub/a#b.html", ""},
                      FilingCase{"CurrentDirectory", "./a.html", "/www/sub/a.html", ""},
                      FilingCase{"CurrentDirectoryAlone", "./", "/www/sub/", ""},
                      FilingCase{"InnerDots", "a/./b/../c.html", "/www/sub/a/c.html", ""},
                      FilingCase{"CollapseThenClimb", "x/../../a.html", "/www/a.html", ""},
                      FilingCase{"CurrentThenClimb", "./../a.js", "/www/a.js", ""},
                      FilingCase{"ClimbThenCollapse", "../y/../a.js", "/www/a.js", ""},
                      FilingCase{"StillAboveTheTop", "a/../../../b.html", "",
                                 "Ignored because of leading ../:a/../../../b.html"},
                      FilingCase{"HiddenAfterCurrent", "./.hidden/a.html", "",
                                 "Ignored because of leading .:./.hidden/a.html"}),
    [](const auto& info) { return info.param.name; });

// ---- "../" within the start directory resolves whatever UPPER_LEVELS says; above it, as ever.

struct ClimbCase {
    const char* name;
    // The start page; its directory is the limit up to which "../" needs no permission.
    std::string startPath;
    std::string page;
    std::string value;
    std::int16_t upperLevels;
    std::string reference;  // empty when ignored
};

void PrintTo(const ClimbCase& c, std::ostream* os) { *os << c.name; }

class ClimbInsideStart : public ::testing::TestWithParam<ClimbCase> {};

TEST_P(ClimbInsideStart, ResolvesAsExpected) {
    const ClimbCase& c = GetParam();
    RefsWorld world;
    world.program.profile.START_PATH = c.startPath;
    world.program.profile.UPPER_LEVELS = c.upperLevels;
    // The climb starts at the directory of this page, so it has to be set before the value is
    // filed.
    world.ScanFrom(c.page);
    world.File(c.value);
    // A value must end up in exactly one of the two lists, so the other is checked to be empty.
    EXPECT_EQ(world.References(), c.reference.empty() ? Texts{} : Texts{c.reference});
    EXPECT_EQ(world.Ignored(), c.reference.empty() ? Texts{c.value} : Texts{});
}

// With /index.html as start page, "/" is the start directory itself. From /a/p.html the first
// "../" of "../../c.gif" reaches it and the second has nowhere to go, giving /c.gif even at upper
// levels 0. From /www/a.html with a start page in /www/, "../x.gif" reaches the same "/" but has
// left the start directory, so it needs 1. The last row leaves its start directory /www/sub/ too,
// yet resolves at 0 because it stops at /www/, short of the top.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClimbInsideStart,
    ::testing::Values(
        ClimbCase{"HostRootedAtSlash", "/index.html", "/products/a.html", "../images/a.gif", 0,
                  "/images/a.gif"},
        ClimbCase{"HostRootedAtSlashAllowed", "/index.html", "/products/a.html", "../images/a.gif",
                  1, "/images/a.gif"},
        ClimbCase{"TwoLevelsFromRoot", "/index.html", "/a/b/p.html", "../../c.gif", 0, "/c.gif"},
        ClimbCase{"PastTheRootStopsThere", "/index.html", "/a/p.html", "../../c.gif", 0, "/c.gif"},
        ClimbCase{"AboveTheStartDirectoryStaysIgnored", "/www/index.html", "/www/a.html",
                  "../x.gif", 0, ""},
        ClimbCase{"AboveTheStartDirectoryAllowed", "/www/index.html", "/www/a.html", "../x.gif", 1,
                  "/x.gif"},
        ClimbCase{"ResolvedAboveAsBefore", "/www/sub/index.html", "/www/sub/a.html", "../x.gif", 0,
                  "/www/x.gif"}),
    [](const auto& info) { return info.param.name; });

// The resolved path and the referring page together decide. "page.html" twice from one page is
// filed once, while "sub/page.html" from /www/other.html names the same file and is filed again.
TEST(Filing, DuplicateTestIsPerReferringFile) {
    RefsWorld world;
    world.File("page.html");
    world.File("page.html");
    world.ScanFrom("/www/other.html");
    world.File("sub/page.html");
    EXPECT_EQ(world.References(), (Texts{"/www/sub/page.html", "/www/sub/page.html"}));
    EXPECT_EQ(world.program.ReferenceListFrom.Items(),
              (Texts{"/www/sub/page.html", "/www/other.html"}));
}

// Unlike resolved references, ignored ones aren't checked for duplicates: four calls with two
// different values leave four entries.
TEST(Filing, EveryIgnoredOccurrenceIsFiled) {
    RefsWorld world;
    world.File("mailto:me@example.com");
    world.File("#top");
    world.File("mailto:me@example.com");
    world.File("#top");
    EXPECT_EQ(world.Ignored(),
              (Texts{"mailto:me@example.com", "#top", "mailto:me@example.com", "#top"}));
    EXPECT_EQ(world.program.IgnoredReferencesFrom.Count(), 4u);
}

// ---- The list maximum: the entry stays, the report names the list, the run is stopped.

struct MaximumCase {
    const char* name;
    std::string value;
    // Name expected in the report. The same ignored list is reported under two names, one for
    // schemes and one for topics and hidden directories, so a row has to say which.
    std::string listName;
    // Picks the pair of lists that is filled up beforehand; it must fit the list that value goes
    // to.
    bool toReferences;
};

void PrintTo(const MaximumCase& c, std::ostream* os) { *os << c.name; }

class ListMaximum : public ::testing::TestWithParam<MaximumCase> {};

TEST_P(ListMaximum, ReportsAndStops) {
    RefsWorld world;
    common::StringList& list =
        GetParam().toReferences ? world.program.ReferenceList : world.program.IgnoredReferences;
    common::StringList& from = GetParam().toReferences ? world.program.ReferenceListFrom
                                                       : world.program.IgnoredReferencesFrom;
    // Leaves the list two short of the maximum M. The first File below brings it to M - 1 and
    // stays quiet, the second reaches M and reports, the third makes M + 1 and reports again,
    // hence two reports. Writing i + 2 on the left avoids an unsigned subtraction that could wrap.
    for (std::size_t i = 0; i + 2 < world.program.ListMaximum(); ++i) {
        list.Append("x");
        // Filled in step with the list, so that an entry and its page keep the same index.
        from.Append("y");
    }
    world.File(GetParam().value);
    EXPECT_TRUE(world.services.listMaximumReports.empty());
    EXPECT_FALSE(world.program.state.AbortFlag);

    // Another page for each further call, or the row for resolved references would be dropped as a
    // duplicate and the count would stand still.
    world.ScanFrom("/www/other.html");
    world.File(GetParam().value);
    world.ScanFrom("/www/third.html");
    world.File(GetParam().value);
    EXPECT_EQ(list.Count(), world.program.ListMaximum() + 1);
    EXPECT_EQ(world.services.listMaximumReports, (Texts{GetParam().listName, GetParam().listName}));
    EXPECT_TRUE(world.program.state.AbortFlag);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListMaximum,
    ::testing::Values(MaximumCase{"Prefix", "mailto:a@b.c", "Ignored References", false},
                      MaximumCase{"Scheme", "https://x.org/", "Ignored References", false},
                      MaximumCase{"Topic", "#top", "Ignored References List", false},
                      MaximumCase{"Hidden", ".hidden/a", "Ignored References List", false},
                      MaximumCase{"Reference", "a.html", "Reference List", true}),
    [](const auto& info) { return info.param.name; });

TEST(ListMaximum, UsesTheConfiguredMaximum) {
    RefsWorld world;
    world.program.options.LIST_MAXIMUM = 40000;
    // With the topic filed next this makes 31001 entries, below the 40000 set above, so no report
    // may come.
    for (int i = 0; i < 31000; ++i) world.program.IgnoredReferences.Append("x");
    world.File("#top");
    EXPECT_TRUE(world.services.listMaximumReports.empty());
}

// ---- Directory references and their index pages.

struct IndexCase {
    const char* name;
    std::string value;
    // Copied to IGNORECASE: 1 lets file and directory names match in any case, 0 wants them exact.
    std::int16_t ignoreCase;
    // The index page in its listed spelling, or the folder itself where none was found.
    std::string reference;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class IndexPages : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexPages, ReplaceDirectoriesThatHaveOne) {
    RefsWorld world;
    world.program.options.IGNORECASE = GetParam().ignoreCase;
    // Needed for the rows "/" and "/sub", which would be ignored at root level 0.
    world.program.profile.ROOT_LEVEL = 1;
    // The start directory /www/ isn't listed here, yet rows that reach it expect its index page,
    // so it has to count as a folder without an entry.
    for (const char* directory : {"/www/sub/", "/www/docs/", "/www/empty/", "/www/twins/"}) {
        world.program.DirectoryList.Append(directory);
    }
    // Spellings are chosen to disagree: docs has Index.html beside index.htm, and twins has the
    // upper case file listed before the exact one, so taking the first match in list order would
    // fail. The folder named empty does hold a file, just no index page.
    for (const char* file :
         {"/www/index.html", "/www/default.htm", "/www/sub/default.htm", "/www/sub/page.html",
          "/www/docs/Index.html", "/www/docs/index.htm", "/www/empty/readme.txt",
          "/www/twins/INDEX.HTML", "/www/twins/index.html"}) {
        world.program.FileList.Append(file);
    }
    // Belongs after both lists are filled and before the first File, since the index pages are
    // looked up among these entries.
    world.extractor.DirectoryScanDone();
    world.File(GetParam().value);
    EXPECT_EQ(world.References(), Texts{GetParam().reference});
}

// From /www/sub/page.html the value "../docs/" means /www/docs/. With case ignored its page is
// Index.html as listed; with case kept that name doesn't match and index.htm is taken. "../DOCS/"
// finds the folder only if case is ignored and otherwise stays as /www/DOCS/. "/sub" and ".." have
// no trailing slash but still count as folders because they name known ones, whereas "page.html"
// remains a file.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexPages,
    ::testing::Values(IndexCase{"StartDirectoryByClimbing", "../", 1, "/www/index.html"},
                      IndexCase{"StartDirectoryFromRoot", "/", 1, "/www/index.html"},
                      IndexCase{"StartDirectoryWithoutSlash", "..", 1, "/www/index.html"},
                      IndexCase{"OwnDirectory", "./", 1, "/www/sub/default.htm"},
                      IndexCase{"WithoutTrailingSlash", "/sub", 1, "/www/sub/default.htm"},
                      IndexCase{"ListedSpellingWins", "../docs/", 1, "/www/docs/Index.html"},
                      IndexCase{"CaseSensitive", "../docs/", 0, "/www/docs/index.htm"},
                      IndexCase{"DirectoryCaseIgnored", "../DOCS/", 1, "/www/docs/Index.html"},
                      IndexCase{"DirectoryCaseKept", "../DOCS/", 0, "/www/DOCS/"},
                      IndexCase{"NoIndexPage", "../empty/", 1, "/www/empty/"},
                      // Of two index pages in two cases, the one named exactly comes first.
                      IndexCase{"ExactTwinFirst", "../twins/", 1, "/www/twins/index.html"},
                      IndexCase{"ExactTwinOfListedFolder", "../TWINS", 1, "/www/twins/index.html"},
                      IndexCase{"TwinsCaseSensitive", "../twins/", 0, "/www/twins/index.html"},
                      IndexCase{"MissingDirectoryStays", "../gone/", 1, "/www/gone/"},
                      IndexCase{"FileIsNoDirectory", "page.html", 1, "/www/sub/page.html"}),
    [](const auto& info) { return info.param.name; });

// The start path of a folder picks its index page by the rule links follow (the table above):
// the exact name first, then one in another case.
TEST(IndexPages, AStartFolderTakesThePageALinkTakes) {
    struct Case {
        std::vector<std::string> names;
        std::int16_t ignoreCase;
        // Holds no value where the folder has no index page.
        std::optional<std::string> page;
    };
    // The exact spelling is preferred within one page name, not across all names: with case
    // ignored INDEX.HTML beats default.html, although only the latter is spelt exactly. With case
    // kept INDEX.HTML is no match, so default.html is taken.
    const std::vector<Case> cases = {{{"INDEX.HTML", "index.html"}, 1, "index.html"},
                                     {{"INDEX.HTML", "index.html"}, 0, "index.html"},
                                     {{"INDEX.HTML", "default.html"}, 1, "INDEX.HTML"},
                                     {{"INDEX.HTML", "default.html"}, 0, "default.html"},
                                     {{"Index.htm", "index.HTM", "index.html"}, 1, "index.html"},
                                     {{"Index.htm", "index.HTM"}, 1, "Index.htm"},
                                     {{"readme.txt"}, 1, std::nullopt}};
    RefsWorld world;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // One folder for each row, so files of an earlier row can't be picked in a later one.
        const std::filesystem::path folder = world.folder / ("site" + std::to_string(i));
        std::filesystem::create_directories(folder);
        // The temporary stream creates an empty file and closes it within the statement. The rows
        // with two spellings of one name need a file system that tells case apart, or both would
        // be one file.
        for (const std::string& name : cases[i].names) std::ofstream(folder / name) << "";
        std::string problem;
        EXPECT_EQ(FolderIndexPage(folder, cases[i].ignoreCase == 1, problem), cases[i].page) << i;
    }
}

// The start path has backslashes while files and pages are named with slashes. Its directory must
// turn into C:/site/, or "/img/a.gif" would get a mixed path and "../" wouldn't find the listed
// index page.
TEST(IndexPages, StartDirectoryInLocalModeUsesSlashes) {
    RefsWorld world;
    world.program.state.LocalMode = true;
    world.program.profile.START_PATH = "C:\\site\\index.html";
    world.program.profile.ROOT_LEVEL = 1;
    world.program.FileList.Append("C:/site/index.html");
    world.extractor.DirectoryScanDone();
    world.ScanFrom("C:/site/sub/page.html");
    world.File("/img/a.gif");
    world.File("../");
    EXPECT_EQ(world.References(), (Texts{"C:/site/img/a.gif", "C:/site/index.html"}));
}

// ---- A start page without a directory part: nothing to anchor at.

struct UnanchoredCase {
    const char* name;
    std::string value;
    std::string reference;
};

void PrintTo(const UnanchoredCase& c, std::ostream* os) { *os << c.name; }

class WithoutStartDirectory : public ::testing::TestWithParam<UnanchoredCase> {};

TEST_P(WithoutStartDirectory, FilesAsIfUnanchored) {
    RefsWorld world;
    // No slash, so the start page has no directory part. Root level and alias are still set, so
    // both rules apply but have nothing to put in front.
    world.program.profile.START_PATH = "index.html";
    world.program.profile.ROOT_LEVEL = 1;
    world.program.profile.HOST_ALIAS = "www.site.com";
    world.ScanFrom("sub/page.html");
    world.File(GetParam().value);
    EXPECT_EQ(world.References(), Texts{GetParam().reference});
}

// The root-relative value keeps its slash and goes behind the page's directory, which gives
// "sub//img/a.gif". The alias address loses its host and gets nothing in front, so it's
// "dir/p.html" and not "sub/dir/p.html".
INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutStartDirectory,
    ::testing::Values(UnanchoredCase{"RootRelative", "/img/a.gif", "sub//img/a.gif"},
                      UnanchoredCase{"Alias", "http://www.site.com/dir/p.html", "dir/p.html"},
                      UnanchoredCase{"Relative", "img/a.gif", "sub/img/a.gif"}),
    [](const auto& info) { return info.param.name; });

// ---- ResolveUpperLevels as the program has always done it.

struct UpperLevelCase {
    const char* name;
    std::string curDir;
    std::string target;
    std::int16_t upperLevels;
    bool result;
    // Expected output text; rows that expect false expect the marker set in the test.
    std::string resolved;
};

void PrintTo(const UpperLevelCase& c, std::ostream* os) { *os << c.name; }

class UpperLevels : public ::testing::TestWithParam<UpperLevelCase> {};

TEST_P(UpperLevels, Resolve) {
    RefsWorld world;
    // Set directly, without a page to scan from. The directories in the table end in a slash, so
    // the last level is complete.
    world.program.state.CurDir = GetParam().curDir;
    world.program.profile.UPPER_LEVELS = GetParam().upperLevels;
    // A marker that shows whether a refused climb leaves the output alone.
    std::string resolved = "unchanged";
    EXPECT_EQ(world.extractor.ResolveUpperLevels(GetParam().target, resolved), GetParam().result);
    EXPECT_EQ(resolved, GetParam().resolved);
}

// "/a/b/c/" with "../../x/y.gif" loses c and b and gives /a/x/y.gif. A climb that ends at the
// first slash is refused at upper levels 0 and allowed at 1, where any further "../" is swallowed
// there. From "/" itself it's refused even at 1. Directories without a leading slash can be used
// up completely: from "C:/site/" three climbs leave just "a", drive and all. A backslash separates
// levels as a slash does.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpperLevels,
    ::testing::Values(
        UpperLevelCase{"OneLevel", "/www/sub/", "../a.html", 0, true, "/www/a.html"},
        UpperLevelCase{"ToFirstSlash", "/www/sub/", "../../a.html", 0, false, "unchanged"},
        UpperLevelCase{"ToFirstSlashAllowed", "/www/sub/", "../../a.html", 1, true, "/a.html"},
        UpperLevelCase{"FromTopDirectory", "/www/", "../a.html", 0, false, "unchanged"},
        UpperLevelCase{"FromTopDirectoryAllowed", "/www/", "../a.html", 1, true, "/a.html"},
        UpperLevelCase{"FarAboveAllowed", "/www/sub/", "../../../../a.html", 1, true, "/a.html"},
        UpperLevelCase{"RootCannotClimb", "/", "../a.html", 1, false, "unchanged"},
        UpperLevelCase{"DeepDirectory", "/a/b/c/", "../../x/y.gif", 0, true, "/a/x/y.gif"},
        UpperLevelCase{"LocalPath", "C:/site/sub/", "../a.html", 0, true, "C:/site/a.html"},
        UpperLevelCase{"RelativeClimbsToNothing", "img/", "../../a.html", 1, true, "a.html"},
        UpperLevelCase{"DriveClimbsPastItsColon", "C:/site/", "../../../a", 1, true, "a"},
        UpperLevelCase{"BackslashSeparates", "/www/a\\b/", "../../../x", 1, true, "/x"}),
    [](const auto& info) { return info.param.name; });

// A hostile page far down a deep tree climbs past the top: one pass, and the top it reaches.
TEST(UpperLevelsDeep, ClimbingFromADeepDirectoryReachesTheTop) {
    RefsWorld world;
    std::string curDir = "/www/";
    for (int i = 0; i < 40000; ++i) curDir += "d/";
    world.program.state.CurDir = curDir;
    world.program.profile.UPPER_LEVELS = 1;
    std::string climb;
    // Four more climbs than the 40001 levels of the directory. Rebuilding the path for each "../"
    // would copy up to 80 KB forty thousand times, so a slow method shows in the run time.
    for (int i = 0; i < 40005; ++i) climb += "../";
    std::string resolved;
    ASSERT_TRUE(world.extractor.ResolveUpperLevels(climb + "a.html", resolved));
    EXPECT_EQ(resolved, "/a.html");
}

// ---- SetBaseURL.

struct BaseCase {
    const char* name;
    bool localMode;
    std::string hostName;
    std::string baseUrl;
    // Whether a detail message with the base address is expected; hosts of no or two characters
    // get none.
    bool message;
};

void PrintTo(const BaseCase& c, std::ostream* os) { *os << c.name; }

class BaseURL : public ::testing::TestWithParam<BaseCase> {};

TEST_P(BaseURL, FromHostName) {
    RefsWorld world;
    world.program.state.LocalMode = GetParam().localMode;
    world.program.profile.HOST_NAME = GetParam().hostName;
    world.extractor.SetBaseURL();
    EXPECT_EQ(world.program.state.BaseURL, GetParam().baseUrl);
    // The address is set even where no message is sent. In local mode it's the other way round:
    // the base is empty, and the message comes with nothing behind its colon.
    EXPECT_EQ(world.services.Messages(true),
              GetParam().message ? Texts{"Base URL: " + GetParam().baseUrl} : Texts{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BaseURL,
    ::testing::Values(
        BaseCase{"FtpHost", false, "ftp.example.com", "http://www.example.com/", true},
        BaseCase{"FtpUpperCase", false, "FTP.example.com", "http://www.example.com/", true},
        BaseCase{"DigitFirst", false, "192.168.1.5", "http://192.168.1.5/", true},
        BaseCase{"WebHost", false, "www.example.com", "http://www.example.com/", true},
        BaseCase{"Empty", false, "", "http:///", false},
        BaseCase{"TwoLetters", false, "ab", "http://ab/", false},
        BaseCase{"LocalMode", true, "ftp.example.com", "", true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zentrel::refs::test
