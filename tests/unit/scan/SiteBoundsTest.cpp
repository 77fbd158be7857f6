// What the run says about references that its settings or the checked folder keep it from
// following: root-relative ones with ROOT_LEVEL 0, and local ones above the start folder.

#include <gtest/gtest.h>

#include <algorithm>

#include "EngineHarness.h"
#include "scan/SiteBounds.h"

namespace zentrel::scan::testing {
namespace {

using Strings = std::vector<std::string>;

bool Posted(const EngineHarness& h, const std::string& text) {
    return std::find(h.view.messages.begin(), h.view.messages.end(), text) != h.view.messages.end();
}

struct RootCase {
    const char* name;
    std::int16_t rootLevel;
    std::size_t notFollowed;
    Strings unused;
};

void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

class RootReferences : public ::testing::TestWithParam<RootCase> {};

// The site's files that only root-relative references name: unused unless they are followed,
// and then the run says how many references it left.
TEST_P(RootReferences, FollowedOrCounted) {
    EngineHarness h;
    h.program.profile.ROOT_LEVEL = GetParam().rootLevel;
    TempFolder site;
    site.Write("index.html", "<a href=\"docs/a.html\">");
    site.Write(
        "docs/a.html",
        "<link href=\"/css/site.css\" rel=\"stylesheet\"><a href=\"/\"><a href=\"/docs/\">"
        "<a href=\"/docs/a.html#part\"><img src=\"/gone.gif\"><a href=\"//cdn.example/x.js\">"
        "<a href=\"#top\"><img src=\"../img/orphan.gif\">");
    site.Write("docs/index.html", "");
    site.Write("css/site.css", "");
    site.Write("img/orphan.gif", "");
    ASSERT_EQ(h.RunLocal(site.Path() / "index.html"), RunOutcome::Finished);
    EXPECT_EQ(EngineHarness::Relative(h.program.UnusedList, site.Path().string() + "/"),
              GetParam().unused);
    EXPECT_EQ(h.program.state.RootReferencesNotFollowed, GetParam().notFollowed);
    const std::string notice =
        std::to_string(GetParam().notFollowed) +
        " references begin with / and were not followed (Allow /'s is off): the unused list may "
        "name files they load";
    EXPECT_EQ(Posted(h, notice), GetParam().notFollowed > 0);
    if (GetParam().notFollowed > 0) {
        EXPECT_EQ(h.view.messages.back(), "Zentrel Finished");
        EXPECT_EQ(h.view.messages[h.view.messages.size() - 2], notice);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RootReferences,
    ::testing::Values(RootCase{"FollowedByDefault", 1, 0, {}},
                      // "/gone.gif" names nothing and the network path another host.
                      RootCase{"CountedWhenOff", 0, 4, {"css/site.css", "docs/index.html"}}),
    [](const auto& info) { return info.param.name; });

// Local references above the start folder: a file there is ignored as outside the checked
// folder, a name of nothing stays invalid; a broken link inside is invalid as ever.
TEST(OutsideReferences, IgnoredWhenTheFileExistsInvalidWhenNothingIs) {
    EngineHarness h;
    TempFolder root;
    root.Write("common/site.css", "");
    root.Write("en/index.html",
               "<link href=\"../common/site.css\" rel=\"stylesheet\"><a href=\"c/x.html\">"
               "<img src=\"../common/gone.png\"><img src=\"missing.gif\">");
    root.Write("en/c/x.html", "<link href=\"../../common/site.css\" rel=\"stylesheet\">");
    ASSERT_EQ(h.RunLocal(root.Path() / "en" / "index.html"), RunOutcome::Finished);
    const common::Program& p = h.program;
    const std::string top = root.Path().string() + "/";
    EXPECT_EQ(EngineHarness::Relative(p.InvalidReferences, top),
              (Strings{"common/gone.png", "en/missing.gif"}));
    EXPECT_EQ(p.InvalidReasons.at(top + "common/gone.png"), "no such file");
    EXPECT_FALSE(p.InvalidReasons.contains(top + "en/missing.gif"));
    // Ignored references are listed once, as ever; the notice counts both.
    EXPECT_EQ(EngineHarness::Relative(p.IgnoredReferences, top), Strings{"common/site.css"});
    EXPECT_EQ(EngineHarness::Relative(p.IgnoredReferencesFrom, top), Strings{"en/c/x.html"});
    EXPECT_EQ(p.IgnoredReasons.at(top + "common/site.css"), "outside the checked folder");
    EXPECT_TRUE(Posted(h,
                       "2 references lead to files outside the checked folder (listed as "
                       "ignored): check from " +
                           top + " to include them"));
}

}  // namespace
}  // namespace zentrel::scan::testing
