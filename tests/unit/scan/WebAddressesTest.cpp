// How the web crawl joins a page's references to its address, maps addresses to site paths
// and reads robots.txt.
#include <gtest/gtest.h>

#include "scan/WebAddresses.h"
#include "scan/WebRobots.h"

namespace zentrel::scan {
namespace {

// One row of the table: joining reference to base must give joined.
struct JoinCase {
    const char* name;
    const char* base;
    const char* reference;
    /// Empty when the reference names no http or https address.
    const char* joined;
};

class JoinTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinTest, JoinsAsABrowserDoes) {
    // An absent result becomes "" here, so it matches the rows whose joined text is empty.
    const auto joined = JoinWebAddress(GetParam().base, GetParam().reference);
    EXPECT_EQ(joined.value_or(""), GetParam().joined);
}

// DotSegments drops c.html from /a/b/c.html, then the two ".." remove b and a and the "."
// vanishes, which leaves /x/y.html. In AboveTheRoot the surplus ".." is discarded at the root.
// Absolute keeps the scheme's letter case and the query but loses the fragment.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinTest,
    ::testing::Values(
        JoinCase{"Relative", "http://h:8/a/b.html", "c.html", "http://h:8/a/c.html"},
        JoinCase{"RootRelative", "http://h/a/b.html", "/c.html", "http://h/c.html"},
        JoinCase{"DotSegments", "http://h/a/b/c.html", "../../x/./y.html", "http://h/x/y.html"},
        JoinCase{"AboveTheRoot", "http://h/a.html", "../../y.html", "http://h/y.html"},
        JoinCase{"NetworkPath", "https://h/a.html", "//other/x", "https://other/x"},
        JoinCase{"Absolute", "http://h/a.html", "HTTPS://o/p?q=1#f", "HTTPS://o/p?q=1"},
        JoinCase{"QueryOnly", "http://h/a/b.html?x", "?y", "http://h/a/b.html?y"},
        JoinCase{"FragmentOnly", "http://h/a.html", "#top", "http://h/a.html"},
        JoinCase{"FolderOfTheSite", "http://h", "docs/", "http://h/docs/"},
        JoinCase{"Mail", "http://h/a.html", "mailto:me@h", ""},
        JoinCase{"Script", "http://h/a.html", "javascript:go()", ""},
        JoinCase{"Ftp", "http://h/a.html", "ftp://h/x", ""}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

TEST(WebAddressesTest, SitePathsAreDecodedPathsOfTheSiteOrigins) {
    const std::vector<std::string> origins{"http://127.0.0.1:8080", "https://www.example.com"};
    EXPECT_EQ(SitePath("http://127.0.0.1:8080/a%20b.html?x=1", origins).value_or("-"), "/a b.html");
    // Scheme and host match in either letter case, and an address without a path counts as the
    // root.
    EXPECT_EQ(SitePath("HTTPS://WWW.example.com", origins).value_or("-"), "/");
    // Port 80800 begins with the text of 8080, so comparing the origin as a bare prefix would
    // wrongly accept this address.
    EXPECT_EQ(SitePath("http://127.0.0.1:80800/a.html", origins).value_or("-"), "-");
    EXPECT_EQ(SitePath("http://other/a.html", origins).value_or("-"), "-");
    // The way back escapes the UTF-8 bytes of ü one by one and leaves the slashes alone.
    EXPECT_EQ(SiteAddress("http://h", "/a b/ü.html"), "http://h/a%20b/%C3%BC.html");
}

TEST(WebRobotsTest, OwnGroupFirstLongestRuleDecides) {
    // The "*" group comes first and forbids everything, so the first check fails if it is applied.
    // The two User-agent lines in a row share the rules below them.
    const WebRobots robots(
        "User-agent: *\nDisallow: /\n\n"
        "User-agent: other\nUser-agent: Zentrel\nDisallow: /private/\nAllow: /private/open\n"
        "Disallow: /tmp*  # comment\n");
    EXPECT_FALSE(robots.Disallows("/index.html"));
    EXPECT_TRUE(robots.Disallows("/private/x.html"));
    // Both rules match, but "/private/open" has 13 characters against 9 for "/private/", so the
    // Allow wins.
    EXPECT_FALSE(robots.Disallows("/private/open.html"));
    EXPECT_TRUE(robots.Disallows("/tmp/a"));
    // With no group of its own, the crawler falls back to "*".
    const WebRobots anyone("User-agent: *\nDisallow: /cgi-bin/\n");
    EXPECT_TRUE(anyone.Disallows("/cgi-bin/x"));
    EXPECT_FALSE(anyone.Disallows("/x"));
    EXPECT_FALSE(WebRobots("").Disallows("/x"));
}

}  // namespace
}  // namespace zentrel::scan
