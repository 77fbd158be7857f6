/*
 * Checks how lines of a remote folder listing become folder entries, file entries and sizes. The
 * first tests take single lines and read a name or a size column from them; the next ones hand
 * whole listings to the FTP double and let GetDirectory fill the program's lists. Those lists hold
 * full paths in sorted order, and FileSizes repeats each file's path followed by its size digits.
 * The last test covers links that lead back to a folder they lie in, and the facts a machine
 * listing gives about an entry.
 */
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "scan/HostLinks.h"
#include "scan/ListingLine.h"
#include "support/CaseNames.h"

namespace zentrel::scan::testing {
namespace {

// An empty optional is the expected result for a line that holds no space and so yields no name.
struct NameCase {
    std::string line;
    std::optional<std::string> name;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.line); }

class ListingNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ListingNameTest, NameOfTheLine) { EXPECT_EQ(ListingName(GetParam().line), GetParam().name); }

// In the Unix format one space after the time is the separator and a further one belongs to the
// name, hence " lead.html". In the DOS line only the text after the last space is returned, so "My
// Page.html" becomes "Page.html"; the directory scan tested below keeps the whole name for that
// format.
INSTANTIATE_TEST_SUITE_P(
    Lines, ListingNameTest,
    ::testing::Values(
        NameCase{"-rw-r--r--   1 user     group        4711 Jan 01 12:00 index.html", "index.html"},
        // The Unix long format keeps spaces in names, leading ones too.
        NameCase{"-rw-r--r--   1 user     group        4711 Jan 01 12:00 My Page.html",
                 "My Page.html"},
        NameCase{"drwxr-xr-x   2 user     group        4096 Jan 01  2020 two  spaces",
                 "two  spaces"},
        NameCase{"-rw-r--r--   1 user     group        4711 Jan 01 12:00  lead.html", " lead.html"},
        // Other formats keep the last-space rule.
        NameCase{"01-01-20  12:00PM       4711 My Page.html", "Page.html"},
        NameCase{"nospace", std::nullopt}),
    zentrel::test::PrintedName{});
// The size is what the two columns enclose. A range that lies past the line or runs backwards is
// valid input and expects 0.
struct SizeCase {
    std::string line;
    int startCol;
    int endCol;
    std::int64_t size;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << "columns " << c.startCol << " to " << c.endCol << " of " << c.line;
}

class SizeFromListingTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeFromListingTest, SizeColumns) {
    EXPECT_EQ(SizeFromListing(GetParam().line, GetParam().startCol, GetParam().endCol),
              GetParam().size);
}

// Counted from zero, 4711 stands at positions 37 to 40, so the range 33 to 43 encloses it with
// room for longer numbers. The CR LF stays on, as in a line from the server.
const std::string kLine = "-rw-r--r--   1 user     group        4711 Jan 01 12:00 index.html\r\n";

// The size 4294967296 is 2 to the power of 32, so the result must be wider than 32 bits. A
// fraction is rounded, 47.5 to 48, and a range starting at column 0 gives 0 even though it covers
// the digits.
INSTANTIATE_TEST_SUITE_P(
    Columns, SizeFromListingTest,
    ::testing::Values(SizeCase{kLine, 33, 43, 4711}, SizeCase{kLine, 200, 210, 0},
                      SizeCase{kLine, 43, 33, 0}, SizeCase{kLine, 0, 43, 0},
                      SizeCase{"-rw-r--r--   1 u g  4294967296 Jan 01 12:00 big.iso\r\n", 20, 31,
                               4294967296LL},
                      SizeCase{"-rw-r--r--   1 user     group        47.5 x\r\n", 33, 43, 48}),
    zentrel::test::PrintedName{});

// Nine is the least width, not a limit: 1234567890 keeps its ten digits. Code that splits a size
// off a FileSizes entry therefore cannot count back nine characters.
TEST(SizeDigits, NineDigitsWithLeadingZeros) {
    EXPECT_EQ(SizeDigits(4711), "000004711");
    EXPECT_EQ(SizeDigits(0), "000000000");
    EXPECT_EQ(SizeDigits(1234567890), "1234567890");
}

// Lines of one listing of /www/ and what the directory scan makes of them.
struct ListingCase {
    // Also the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // Written without line ends; the test adds CR LF to each before the listing is served.
    std::vector<std::string> lines;
    std::vector<std::string> directories;
    // Each entry is the full path with the padded size directly after it, in sorted order.
    std::vector<std::string> sizes;
};

void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.name; }

class ListingFormatTest : public ::testing::TestWithParam<ListingCase> {};

// The listing must be stored under exactly the text of CurDir, trailing slash included, because
// the scan asks for the folder by that text.
TEST_P(ListingFormatTest, DirectoriesAndFilesOfTheListing) {
    EngineHarness h;
    h.program.state.CurDir = "/www/";
    std::vector<std::string>& lines = h.ftp.listings["/www/"];
    for (const auto& line : GetParam().lines) lines.push_back(line + "\r\n");
    // A listing line does not say whether a link leads to a folder. Naming /www/current here makes
    // that link a folder in the SymbolicLinks case, while home.html, which is not named, is filed
    // as a file.
    h.ftp.directories = {"/www/current"};
    h.engine->GetDirectory();
    EXPECT_EQ(h.program.DirectoryList.Items(), GetParam().directories);
    EXPECT_EQ(h.program.FileSizes.Items(), GetParam().sizes);
    // FileList and FileSizes are parallel, so the counts must agree before the loop uses one index
    // for both.
    ASSERT_EQ(h.program.FileList.Count(), h.program.FileSizes.Count());
    for (std::size_t i = 0; i < h.program.FileList.Count(); ++i) {
        // SizeField is given the path to find where the digits begin; path plus digits must
        // rebuild the entry exactly, also for names with spaces.
        EXPECT_EQ(h.program.FileList[i] +
                      std::string(SizeField(h.program.FileSizes[i], h.program.FileList[i])),
                  h.program.FileSizes[i]);
    }
}

// Entries for the folder itself and its parent, names containing an inner slash, and lines that
// fit no format are dropped; slashed/ keeps a single slash. A link to a file takes the size of its
// own line, 10 for home.html, not the target's 4711. In the machine listing, fact names match in
// either case, and the link current is left out because its target /www is the folder being
// listed. DOS dates may have two or four year digits.
INSTANTIATE_TEST_SUITE_P(
    Formats, ListingFormatTest,
    ::testing::Values(
        ListingCase{
            "UnixLongFormat",
            {"total 12", "", "drwxr-xr-x   2 user     group        4096 Jan 01 12:00 images",
             "-rw-r--r--   1 user     group        4711 Jan 01 12:00 index.html",
             "drwxr-xr-x   2 user     group        4096 Jan 01 12:00 .",
             "drwxr-xr-x   2 user     group        4096 Jan 01 12:00 ..",
             "-rw-r--r--   1 user     group          12 Jan 01 12:00 .htaccess",
             "drwxr-xr-x   2 user     group        4096 Jan 01 12:00 .well-known",
             "-rw-r--r--   1 user     group           5 Jan 01 12:00  lead.html",
             "-rw-r--r--   1 user     group           5 Jan 01 12:00 a/b.html",
             "drwxr-xr-x   2 user     group        4096 Jan 01 12:00 slashed/", ".hidden line",
             "x"},
            {"/www/.well-known/", "/www/images/", "/www/slashed/"},
            {"/www/ lead.html000000005", "/www/.htaccess000000012", "/www/index.html000004711"}},
        // A link to a folder is not followed; one to a file is the file.
        ListingCase{
            "SymbolicLinks",
            {"lrwxrwxrwx   1 user     group           3 Jan 01 12:00 current -> www",
             "lrwxrwxrwx   1 user     group          10 Jan 01 12:00 home.html -> index.html",
             "-rw-r--r--   1 user     group        4711 Jan 01 12:00 index.html"},
            // A link to a folder is followed; one back to a folder it lies in is not (below).
            {"/www/current/"},
            {"/www/home.html000000010", "/www/index.html000004711"}},
        ListingCase{"MachineListing",
                    {"type=cdir;modify=20260101120000; /www", "type=pdir;modify=20260101120000; /",
                     "modify=20260101120000;perm=el;size=4096;type=dir;unique=1; docs",
                     "modify=20260101120000;perm=r;size=4711;type=file;unique=2; My Page.html",
                     "Type=File;Size=3; x.gif", "type=OS.unix=slink:/www;size=3; current",
                     "type=file;size=1; a/b"},
                    {"/www/docs/"},
                    {"/www/My Page.html000004711", "/www/x.gif000000003"}},
        ListingCase{"DosFormat",
                    {"12-18-26  07:45PM       <DIR>          docs",
                     "12-18-2026  07:45PM                 1234 My Page.html",
                     "12-18-26  19:45                      0 empty.txt"},
                    {"/www/docs/"},
                    {"/www/My Page.html000001234", "/www/empty.txt000000000"}}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

// The server sends b, z, a, m; the lists must hold folders m, z and files a, b, so the result does
// not depend on the server's order.
TEST(ListingOrder, RemoteEntriesAreAddedAsALocalListingOrdersThem) {
    EngineHarness h;
    h.program.state.CurDir = "/";
    h.ftp.listings["/"] = {"type=file;size=1; b.html\r\n", "type=dir; z\r\n",
                           "type=file;size=1; a.html\r\n", "type=dir; m\r\n"};
    h.engine->GetDirectory();
    EXPECT_EQ(h.program.DirectoryList.Items(), (std::vector<std::string>{"/m/", "/z/"}));
    EXPECT_EQ(h.program.FileList.Items(), (std::vector<std::string>{"/a.html", "/b.html"}));
}

// An empty CurDir is asked for as an empty path and adds no prefix, so the entry is images/
// without a leading slash.
TEST(ListingOrder, RelativeEntriesWithoutCurDir) {
    EngineHarness h;
    h.program.state.CurDir = "";
    h.ftp.listings[""] = {"drwxr-xr-x   2 user     group        4096 Jan 01 12:00 images\r\n"};
    h.engine->GetDirectory();
    EXPECT_EQ(h.program.DirectoryList.Items(), std::vector<std::string>{"images/"});
}

// The start column lies far beyond this short line, so the size reads as 0 and is stored as nine
// zeros. The file must still be listed, since a wrong column setting should cost the size and not
// the entry.
TEST(ListingOrder, SizeColumnsBeyondTheLineStillListTheFile) {
    EngineHarness h;
    h.program.state.CurDir = "/www/";
    h.program.profile.START_COL = 300;
    h.ftp.listings["/www/"] = {"-rw-r--r-- 1 u g 5 Jan 01 12:00 a.html\r\n"};
    h.engine->GetDirectory();
    EXPECT_EQ(h.program.FileSizes.Items(), std::vector<std::string>{"/www/a.html000000000"});
}

}  // namespace
// Following a link back to its own folder or one above it would list the same folders again and
// again. The target is resolved against the folder first: from /www/a/, ../../www/ gives /www/,
// which holds the link, while ../b gives /www/b/, which does not. A target without a trailing
// slash matches too, and an empty one counts as no loop.
TEST(HostLinksTest, ALinkLeadsToAFolderItLiesInByItsTarget) {
    struct Case {
        const char* folder;
        const char* target;
        bool loops;
    };
    for (const Case& c :
         {Case{"/www/", "..", true}, Case{"/www/", ".", true}, Case{"/www/a/", "../../www/", true},
          Case{"/www/a/", "/", true}, Case{"/www/", "/www", true}, Case{"/www/", "shared", false},
          Case{"/www/a/", "../b", false}, Case{"/www/", "", false}}) {
        EXPECT_EQ(LeadsToAFolderItLiesIn(c.folder, c.target), c.loops)
            << c.folder << " " << c.target;
    }
    // The target comes from the type fact after slink: in a machine listing, and from the text
    // after the arrow in a Unix line.
    EXPECT_EQ(ReadListingLine("type=OS.unix=slink:/www;size=3; current").linkTarget, "/www");
    EXPECT_EQ(ReadListingLine("lrwxrwxrwx 1 u g 3 Jan 01 12:00 up -> ..").linkTarget, "..");
    // MLSD's unique fact names what an entry is, the listed folder's own too (proftpd's cdir);
    // MLST names a path, which no listing entry holds.
    const ListingEntry link = ReadListingLine("size=4;type=OS.unix=symlink;unique=FE00U8DF; alias");
    // A symlink fact that names no target still makes the entry a link; its unique value is then
    // what can identify it.
    EXPECT_EQ(link.kind, ListingEntry::Kind::Link);
    EXPECT_EQ(link.unique, "FE00U8DF");
    const ListingEntry self = ReadListingLine("perm=fle;type=cdir;unique=FE00U8DE; .");
    EXPECT_EQ(self.kind, ListingEntry::Kind::ThisFolder);
    EXPECT_EQ(self.unique, "FE00U8DE");
    EXPECT_EQ(UniqueFact("type=dir;unique=801e33;perm=el; /www"), "801e33");
    // A line without the fact gives an empty string, as does an empty line, so callers must not
    // treat two empty results as the same folder.
    EXPECT_EQ(UniqueFact("type=dir;perm=el; /www"), "");
    EXPECT_EQ(UniqueFact(""), "");
}

}  // namespace zentrel::scan::testing
