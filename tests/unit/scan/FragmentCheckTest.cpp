/*
 * Runs the scan engine over small local sites and compares the invalid, ignored and unused lists
 * with what the pages' links name. The fixture writes one site whose links point at anchors that
 * exist, are missing or only look like anchors; a test changes settings before it starts a run.
 * Each run leaves parallel lists, so entry i of the invalid references belongs to entry i of the
 * referring pages. The last test builds its own site, where the fragments follow folder addresses.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineHarness.h"

namespace zentrel::scan::testing {
namespace {

using Strings = std::vector<std::string>;

// A local site whose references name anchors of its pages in every way that matters.
class FragmentCheckTest : public ::testing::Test {
protected:
    // The expected lists follow the order of these links, so moving a link moves its entry there.
    // The anchors intro and legacy are real targets for this page and for guide.html, while
    // commented sits inside an HTML comment and must not count. A bare # and #top, in either case,
    // are accepted without a matching id.
    FragmentCheckTest() {
        site.Write(
            "index.html",
            "<html><body>\n<h1 id=\"intro\">Intro</h1>\n<a name=\"legacy\"></a>\n"
            "<!-- <a id=\"commented\"></a> -->\n"
            "<a href=\"#intro\">same page</a> <a href=\"#missing-here\">same page</a>\n"
            "<a href=\"#top\">top</a> <a href=\"#\">empty</a>\n"
            "<a href=\"guide.html#install\">id</a>\n"
            "<a href=\"guide.html#Install\">case</a>\n"
            "<a href=\"guide.html#nowhere\">missing</a>\n"
            "<a href=\"guide.html#hidden\">in a comment</a>\n"
            "<a href=\"guide.html#scripted\">in a script</a>\n"
            "<a href=\"guide.html#a&amp;b\">character reference</a>\n"
            "<a href=\"guide.html#caf%C3%A9\">percent-encoded</a>\n"
            "<a href=\"guide.html#login\">form name</a>\n"
            "<a href=\"guide.html#boxed\">div name</a>\n"
            "<a href=\"guide.html#TOP\">top</a> <a href=\"guide.html#\">empty</a>\n"
            "<a href=\"guide.html?q=1#install\">query</a>\n"
            "<a href=\"picture.gif#x\">not a page</a>\n"
            "<a href=\"absent.html#x\">no page</a>\n"
            "<a href=\"docs/#sec\">a topic</a> <a href=\"docs/index.html#gone\">missing</a>\n"
            "</body></html>\n");
        // The id install is lower case, so guide.html#Install finds nothing. Both spellings of
        // a&amp;b decode to a&b, and caf%C3%A9 decodes to the bytes C3 A9 written here. A name
        // counts as an anchor on the form but not on the div, and an id in a comment or in a
        // script's string does not count.
        site.Write("guide.html",
                   "<html><body>\n<h2 id=\"install\">Install</h2>\n"
                   "<!-- <h2 id=\"hidden\">old</h2> -->\n<p id=\"a&amp;b\">amp</p>\n"
                   "<p id=\"caf\xc3\xa9\">cafe</p>\n"
                   "<script>document.write('<a id=\"scripted\"></a>');</script>\n"
                   "<form name=\"login\"></form><div name=\"boxed\"></div>\n"
                   "<a href=\"index.html#legacy\">back</a> <a href=\"index.html#commented\">x</a>\n"
                   "<img src=\"picture.gif\"></body></html>\n");
        // Because this is no page, picture.gif#x is expected to stay off the invalid list although
        // the file holds no anchor.
        site.Write("picture.gif", "GIF89a");
        site.Write("docs/index.html", "<div id=\"sec\"></div>\n");
        h.program.options.CHECK_FRAGMENTS = 1;
        // Topics must be kept here: if they were dropped, #missing-here would go unreported and
        // #intro would not reach the ignored list.
        h.program.profile.IGNORE_TOPICS = 0;
    }

    // Shortens only entries that start with the site folder; a reference filed as written, such as
    // #missing-here, passes through unchanged.
    Strings Rel(const common::StringList& list) const {
        return EngineHarness::Relative(list, site.Path().string() + "/");
    }
    RunOutcome Run() { return h.RunLocal(site.Path() / "index.html"); }

    EngineHarness h;
    TempFolder site;
};

TEST_F(FragmentCheckTest, MissingAnchorsAreInvalidAsWrittenAndThePagesStayUsed) {
    ASSERT_EQ(Run(), RunOutcome::Finished);
    const common::Program& p = h.program;
    // The page that could not be read comes first, from the crawl.
    EXPECT_EQ(p.InvalidReferences.Items(),
              (Strings{site.Path().string() + "/absent.html", "#missing-here", "guide.html#Install",
                       "guide.html#nowhere", "guide.html#hidden", "guide.html#scripted",
                       "guide.html#boxed", "docs/index.html#gone", "index.html#commented"}));
    EXPECT_EQ(Rel(p.InvalidReferencesFrom),
              (Strings{"index.html", "index.html", "index.html", "index.html", "index.html",
                       "index.html", "index.html", "index.html", "guide.html"}));
    // The reason is keyed by the reference as written and quotes the fragment without its #.
    EXPECT_EQ(p.InvalidReasons.at("guide.html#nowhere"), "no anchor \"nowhere\"");
    // An absent page is filed under its full path, without #x, and carries no reason about an
    // anchor.
    EXPECT_FALSE(p.InvalidReasons.contains(site.Path().string() + "/absent.html"));
    // The pages themselves are used; the topic that names no anchor left the ignored lists.
    EXPECT_EQ(Rel(p.UnusedList), Strings{});
    // docs/#sec names the folder's page, where the anchor is.
    EXPECT_EQ(p.IgnoredReferences.Items(), (Strings{"#intro", "#top", "#"}));
}

// One engine runs the same site twice. With the check off, only the absent page is invalid; with
// the check on but topics dropped, #missing-here goes unjudged while guide.html#nowhere is still
// caught.
TEST_F(FragmentCheckTest, OffByDefaultAndTopicsDroppedStayUnjudged) {
    h.program.options.CHECK_FRAGMENTS = 0;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    EXPECT_EQ(Rel(h.program.InvalidReferences), Strings{"absent.html"});

    h.program.options.CHECK_FRAGMENTS = 1;
    h.program.profile.IGNORE_TOPICS = 1;
    ASSERT_EQ(Run(), RunOutcome::Finished);
    const Strings& invalid = h.program.InvalidReferences.Items();
    EXPECT_EQ(std::count(invalid.begin(), invalid.end(), "#missing-here"), 0);
    EXPECT_EQ(std::count(invalid.begin(), invalid.end(), "guide.html#nowhere"), 1);
    EXPECT_EQ(h.program.IgnoredReferences.Items(), Strings{});
}

// A folder with a fragment is judged by the folder's index page, and a missing anchor is
// listed once for every page that names it.
TEST(FragmentCheck, FolderFragmentsAndOneMissingAnchorPerReferringPage) {
    EngineHarness h;
    TempFolder site;
    site.Write("index.html", "<a href=\"cli/#options\"><a href=\"guide/\">");
    site.Write("cli/index.html", "<h1 id=\"options\"></h1><a href=\"../guide/#missing\">");
    // Naming ../cli/#nope twice on this page gives one entry, and guide/other.html adds its own,
    // so the same text stands twice in the expected list with different referring pages.
    site.Write("guide/index.html",
               "<a href=\"../cli/#nope\"><a href=\"other.html\"><a href=\"../cli/#nope\">");
    site.Write("guide/other.html", "<a href=\"../cli/#nope\">");
    h.program.options.CHECK_FRAGMENTS = 1;
    ASSERT_EQ(h.RunLocal(site.Path() / "index.html"), RunOutcome::Finished);
    const common::Program& p = h.program;
    EXPECT_EQ(p.InvalidReferences.Items(),
              (Strings{"../guide/#missing", "../cli/#nope", "../cli/#nope"}));
    EXPECT_EQ(EngineHarness::Relative(p.InvalidReferencesFrom, site.Path().string() + "/"),
              (Strings{"cli/index.html", "guide/index.html", "guide/other.html"}));
    EXPECT_TRUE(p.UnusedList.Items().empty());
}

}  // namespace
}  // namespace zentrel::scan::testing
