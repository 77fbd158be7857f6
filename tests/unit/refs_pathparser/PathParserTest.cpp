/*
 * Checks how a path string is split into folder, file name and extension. A table of specs runs
 * through one parameterised test, which reads the parts back from a single parser. A separate test
 * covers a fresh parser and a very long path.
 */
#include "refs/PathParser.h"

#include <gtest/gtest.h>
#include "support/CaseNames.h"

namespace zentrel::refs {
namespace {

struct SplitCase {
    std::string fileSpec;
    std::string filePath;
    std::string fileName;
    std::string fileExtension;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << "path " << c.fileSpec; }

class PathParserTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathParserTest, SplitsIntoPathNameAndExtension) {
    PathParser parser;
    // An earlier spec goes in first, so a part left over from it would show wherever the table
    // expects an empty one.
    parser.FileSpec("left/over.txt");
    parser.FileSpec(GetParam().fileSpec);
    EXPECT_EQ(parser.FileSpec(), GetParam().fileSpec);
    EXPECT_EQ(parser.FilePath(), GetParam().filePath);
    EXPECT_EQ(parser.FileName(), GetParam().fileName);
    EXPECT_EQ(parser.FileExtension(), GetParam().fileExtension);
}

// The folder ends at the last slash of either kind, or else at the first colon: "a:b:c" gives "a:"
// and "b:c". The extension follows the last dot of the whole spec, not of the name, so "a.b/c"
// gives "b/c".
INSTANTIATE_TEST_SUITE_P(
    Table, PathParserTest,
    ::testing::Values(
        SplitCase{"/www/sub/page.html", "/www/sub/", "page.html", "html"},
        SplitCase{"page.html", "", "page.html", "html"}, SplitCase{"dir/", "dir/", "", ""},
        SplitCase{"a.b/c", "a.b/", "c", "b/c"},
        SplitCase{"C:\\site\\index.htm", "C:\\site\\", "index.htm", "htm"},
        SplitCase{"a\\b/c", "a\\b/", "c", ""}, SplitCase{"a/b\\c/d", "a/b\\c/", "d", ""},
        SplitCase{"C:file.txt", "C:", "file.txt", "txt"}, SplitCase{"a:b:c", "a:", "b:c", ""},
        SplitCase{"mailto:user@mail.example.org", "mailto:", "user@mail.example.org", "org"},
        SplitCase{"http://www.example.com", "http://", "www.example.com", "com"},
        SplitCase{"page.html#top", "", "page.html#top", "html#top"},
        SplitCase{"archive.tar.gz", "", "archive.tar.gz", "gz"},
        SplitCase{"file.", "", "file.", ""}, SplitCase{".htaccess", "", ".htaccess", "htaccess"},
        SplitCase{"", "", "", ""}, SplitCase{"/", "/", "", ""},
        SplitCase{"../img/a.gif", "../img/", "a.gif", "gif"}),
    zentrel::test::NumberedName{});

TEST(PathParserLimitsTest, NewParserIsEmptyAndLongPathsSplitAlike) {
    PathParser parser;
    EXPECT_EQ(parser.FileSpec(), "");
    EXPECT_EQ(parser.FilePath(), "");
    EXPECT_EQ(parser.FileName(), "");
    EXPECT_EQ(parser.FileExtension(), "");

    // The folder is 70002 characters long, more than a 16-bit length can hold (65535).
    const std::string folder = "/" + std::string(70000, 'd') + "/";
    parser.FileSpec(folder + "page.html");
    EXPECT_EQ(parser.FilePath(), folder);
    EXPECT_EQ(parser.FileName(), "page.html");
    EXPECT_EQ(parser.FileExtension(), "html");
}

}  // namespace
}  // namespace zentrel::refs
