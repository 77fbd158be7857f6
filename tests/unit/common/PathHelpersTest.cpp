/*
 * Pins down the small text helpers for paths: counting slashes, spotting HTML names, converting
 * separators and comparing without regard to case. They work on bytes, and case folding touches
 * ASCII letters alone.
 */
#include <gtest/gtest.h>

#include "common/PathHelpers.h"

using namespace zentrel::common;

TEST(PathHelpers, SlashCountIgnoresLastCharacter) {
    // Three slashes stand in the text, but the last one is its final character, which leaves 2.
    EXPECT_EQ(SlashCount("/www/docs/"), 2u);
    EXPECT_EQ(SlashCount("/"), 0u);
    EXPECT_EQ(SlashCount("C:\\site\\"), 0u);
    EXPECT_EQ(SlashCount(""), 0u);
    // Far beyond 16 bits.
    EXPECT_EQ(SlashCount(std::string(70000, '/') + "x"), 70000u);
}

TEST(PathHelpers, IsHtmlFileSearchesAnywhere) {
    StringList html;
    html.Append("HTML");
    html.Append("HTM");
    EXPECT_TRUE(IsHtmlFile("page.htm", html));
    // The extension may stand in the middle of the name; "HTM" in the list would match here as
    // well.
    EXPECT_TRUE(IsHtmlFile("page.html.bak", html));
    EXPECT_TRUE(IsHtmlFile("/A/PAGE.HTML", html));
    EXPECT_FALSE(IsHtmlFile("logo.gif", html));
    EXPECT_FALSE(IsHtmlFile("page.html", StringList{}));
}

TEST(PathHelpers, SlashConversionsKeepLength) {
    EXPECT_EQ(ToSlashes("C:\\a\\b\\"), "C:/a/b/");
    EXPECT_EQ(ToBackslashes("/a/b"), "\\a\\b");
    // The byte 0xE9 lies outside ASCII and must come through unchanged.
    EXPECT_EQ(UpperCase("abz\xe9Z"), "ABZ\xe9Z");
}

TEST(PathHelpers, UpperComparisonsUpperCaseTheTextOnly) {
    EXPECT_TRUE(UpperContains("http://Site/a", "HTTP:"));
    EXPECT_TRUE(UpperContains("a/mailto:x", "MAILTO:"));
    EXPECT_FALSE(UpperContains("http://site", "http:"));  // the needle is compared as given
    EXPECT_FALSE(UpperContains("ftp", "FTP:"));
    EXPECT_TRUE(UpperContains("", ""));
    EXPECT_TRUE(UpperStartsWith("Http://Host/x", "HTTP://HOST/"));
    EXPECT_FALSE(UpperStartsWith("http://hos", "HTTP://HOST/"));
    EXPECT_TRUE(UpperEquals("css", "CSS"));
    EXPECT_FALSE(UpperEquals("cssx", "CSS"));
    EXPECT_FALSE(UpperEquals("c\xe9s", "C\xc9S"));  // ASCII only
}
