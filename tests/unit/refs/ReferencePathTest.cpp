/*
 * Checks the helpers that treat a reference as plain text, with no files or settings involved:
 * finding a scheme, cutting fragment and query, decoding escapes and collapsing dot segments. The
 * tests loop over a table and stream the input, so a failing row names itself and the others still
 * run.
 */
#include <gtest/gtest.h>

#include "refs/ReferencePath.h"

namespace zentrel::refs {
namespace {

TEST(ReferencePath, SchemeLength) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"https://x", 6}, {"javascript:void(0)", 11},
        {"tel:+1", 4},    {"svn+ssh://h", 8},
        {"a.b-c:d", 6},   {"C:file", 0},
        {"1x:y", 0},      {"a/b:c", 0},
        {"page.html", 0}, {"mailto", 0},
        {":x", 0},        {"", 0}};
    for (const auto& [text, length] : cases) EXPECT_EQ(SchemeLength(text), length) << text;
}

TEST(ReferencePath, CutFragmentAndQuery) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"page.html#top", "page.html", true}, {"p.html?a=1#b", "p.html", true},
        {"p.html#a?b", "p.html", true},       {"#top", "", true},
        {"a/b.html", "a/b.html", false},      {"", "", false}};
    for (auto [text, cut, changed] : cases) {
        // The cut is made in place at the first "#" or "?", so "p.html#a?b" leaves "p.html"; the
        // result says whether anything went.
        std::string path = text;
        EXPECT_EQ(CutFragmentAndQuery(path), changed) << text;
        EXPECT_EQ(path, cut) << text;
    }
}

TEST(ReferencePath, PercentDecode) {
    // Decoding is a single pass: in "%%41" the first "%" has no two hex digits behind it and
    // stays, then "%41" gives A. Bad or short escapes are kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a%20b", "a b"},  {"%7e%7E", "~~"}, {"%41%4a", "AJ"}, {"100%", "100%"},
        {"%2", "%2"},      {"%zz", "%zz"},   {"%%41", "%A"},   {"%e4.html", "\xe4.html"},
        {"plain", "plain"}};
    for (const auto& [text, decoded] : cases) EXPECT_EQ(PercentDecode(text), decoded) << text;
}

struct DotCase {
    std::string path;
    bool dropAboveTop;
    std::string result;
};

TEST(ReferencePath, RemoveDotSegments) {
    // In "x/../../a" the first ".." takes x away and the second finds nothing, so "../a" remains,
    // or "a" if surplus climbs are dropped. Behind a leading slash they're dropped either way. An
    // empty segment counts as one: "a//../b" gives "a/b".
    const std::vector<DotCase> cases = {{"./a.html", false, "a.html"},
                                        {"a/./b.html", false, "a/b.html"},
                                        {"a/b/../c.html", false, "a/c.html"},
                                        {"a/..", false, ""},
                                        {"a/../", false, ""},
                                        {".", false, ""},
                                        {"./", false, ""},
                                        {"a.html/.", false, "a.html/"},
                                        {"..", false, "../"},
                                        {"../a", false, "../a"},
                                        {"../../a", false, "../../a"},
                                        {"x/../../a", false, "../a"},
                                        {"../y/../a", false, "../a"},
                                        {"../a", true, "a"},
                                        {"a/../../b", true, "b"},
                                        {"/../a", false, "/a"},
                                        {"/a/..", false, "/"},
                                        {"/./", false, "/"},
                                        {".hidden/a", false, ".hidden/a"},
                                        {"..x/a", false, "..x/a"},
                                        {"a/.b/c", false, "a/.b/c"},
                                        {"a//../b", false, "a/b"},
                                        {"a/b", false, "a/b"},
                                        {"", false, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(RemoveDotSegments(c.path, c.dropAboveTop), c.result)
            << c.path << (c.dropAboveTop ? " (drop)" : "");
    }
}

}  // namespace
}  // namespace zentrel::refs
