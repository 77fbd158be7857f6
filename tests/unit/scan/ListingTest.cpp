#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "scan/ListingLine.h"

namespace zentrel::scan::testing {
namespace {

struct NameCase {
    std::string line;
    std::optional<std::string> name;
};

class ListingNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ListingNameTest, NameOfTheLine) { EXPECT_EQ(ListingName(GetParam().line), GetParam().name); }

INSTANTIATE_TEST_SUITE_P(
    Lines, ListingNameTest,
    ::testing::Values(
        NameCase{"-rw-r--r--   1 user     group        4711 Jan 01 12:00 index.html", "index.html"},
        // The Unix long format keeps spaces in names.
        NameCase{"-rw-r--r--   1 user     group        4711 Jan 01 12:00 My Page.html",
                 "My Page.html"},
        NameCase{"drwxr-xr-x   2 user     group        4096 Jan 01  2020 two  spaces",
                 "two  spaces"},
        // Other formats keep the last-space rule.
        NameCase{"01-01-20  12:00PM       4711 My Page.html", "Page.html"},
        NameCase{"total 12", "12"}, NameCase{"nospace", std::nullopt}));

struct SizeCase {
    std::string line;
    int startCol;
    int endCol;
    std::int64_t size;
};

class SizeFromListingTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeFromListingTest, SizeColumns) {
    EXPECT_EQ(SizeFromListing(GetParam().line, GetParam().startCol, GetParam().endCol),
              GetParam().size);
}

const std::string kLine = "-rw-r--r--   1 user     group        4711 Jan 01 12:00 index.html\r\n";

INSTANTIATE_TEST_SUITE_P(
    Columns, SizeFromListingTest,
    ::testing::Values(SizeCase{kLine, 33, 43, 4711}, SizeCase{kLine, 200, 210, 0},
                      SizeCase{kLine, 43, 33, 0}, SizeCase{kLine, 0, 43, 0},
                      SizeCase{"-rw-r--r--   1 u g  4294967296 Jan 01 12:00 big.iso\r\n", 20, 31,
                               4294967296LL},
                      SizeCase{"-rw-r--r--   1 user     group        47.5 x\r\n", 33, 43, 48}));

TEST(SizeDigits, NineDigitsWithLeadingZeros) {
    EXPECT_EQ(SizeDigits(4711), "000004711");
    EXPECT_EQ(SizeDigits(0), "000000000");
    EXPECT_EQ(SizeDigits(1234567890), "1234567890");
}

class DirItemTest : public ::testing::Test {
protected:
    void Item(const std::string& text) { h.engine->DirItem(text + "\r\n"); }
    EngineHarness h;
};

TEST_F(DirItemTest, RemoteListingOfADirectory) {
    h.program.state.CurDir = "/www/";
    Item("drwxr-xr-x   2 user     group        4096 Jan 01 12:00 images");
    Item("-rw-r--r--   1 user     group        4711 Jan 01 12:00 index.html");
    Item("lrwxrwxrwx   1 user     group           7 Jan 01 12:00 current -> www");
    Item("drwxr-xr-x   2 user     group        4096 Jan 01 12:00 .");
    Item("drwxr-xr-x   2 user     group        4096 Jan 01 12:00 ..");
    Item(".hidden line");
    Item("x");
    EXPECT_EQ(h.program.DirectoryList.Items(), std::vector<std::string>{"/www/images/"});
    EXPECT_EQ(h.program.FileList.Items(), std::vector<std::string>{"/www/index.html"});
    EXPECT_EQ(h.program.FileSizes.Items(), std::vector<std::string>{"/www/index.html000004711"});
}

TEST_F(DirItemTest, HeaderLineIsAFileAndRelativeEntriesWithoutCurDir) {
    h.program.state.CurDir = "";
    Item("total 12");
    Item("drwxr-xr-x   2 user     group        4096 Jan 01 12:00 images/");
    EXPECT_EQ(h.program.FileList.Items(), std::vector<std::string>{"12"});
    EXPECT_EQ(h.program.DirectoryList.Items(), std::vector<std::string>{"images/"});
}

TEST_F(DirItemTest, SizeColumnsBeyondTheLineStillListTheFile) {
    h.program.state.CurDir = "/www/";
    h.program.profile.START_COL = 300;
    Item("-rw-r--r-- 1 u g 5 Jan 01 12:00 a.html");
    EXPECT_EQ(h.program.FileSizes.Items(), std::vector<std::string>{"/www/a.html000000000"});
}

}  // namespace
}  // namespace zentrel::scan::testing
