#include <gtest/gtest.h>

#include <algorithm>

#include "EngineHarness.h"
#include "SiteFixture.h"
#include "scan/ConventionalFiles.h"

namespace zentrel::scan::testing {
namespace {

using Strings = std::vector<std::string>;

// The fixture keeps at its root what servers and crawlers read (404.html, favicon.ico,
// robots.txt naming a second sitemap and one of another host, sitemap.xml naming a page that
// nothing else links and one that is missing, two manifests, a .htaccess naming an error
// page, CNAME, .nojekyll, .well-known/) beside what a user may delete: an orphan image at the
// root and in img/, a 404.html in sub/, and .hidden/.
class ConventionalFilesTest : public ::testing::Test {
protected:
    Strings Rel(const common::StringList& list) const {
        return EngineHarness::Relative(list, site.Prefix());
    }
    Strings Pairs(const common::StringList& list, const common::StringList& from) const {
        Strings pairs;
        const Strings entries = Rel(list);
        const Strings referrers = Rel(from);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            pairs.push_back(entries[i] + " <- " + referrers[i]);
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }
    bool Has(const Strings& list, const std::string& entry) const {
        return std::find(list.begin(), list.end(), entry) != list.end();
    }
    EngineHarness h;
    SiteCopy site{"conventions"};
};

TEST_F(ConventionalFilesTest, UsedByConventionAndWhatTheyNameAcrossSettings) {
    struct Case {
        const char* name;
        std::int16_t rootLevel;
        const char* alias;
        Strings unused;
        Strings ignored;
    };
    const Strings orphans = {"orphan.png", ".hidden/h.txt", "img/orphan.png", "sub/404.html"};
    const Case cases[] = {
        {"root-relative links followed", 1, "", orphans, {"https://other.example/sitemap.xml"}},
        {"the site's host as alias",
         1,
         "example.org",
         orphans,
         {"https://other.example/sitemap.xml"}},
        // Addresses of robots.txt, sitemaps and ErrorDocument are the site's own either way;
        // a manifest's "/icon-512.png" is a root-relative link like a page's.
        {"root-relative links ignored",
         0,
         "",
         {"icon-512.png", "orphan.png", ".hidden/h.txt", "img/orphan.png", "sub/404.html"},
         {"/icon-512.png", "https://other.example/sitemap.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.program.profile.ROOT_LEVEL = c.rootLevel;
        h.program.profile.HOST_ALIAS = c.alias;
        ASSERT_EQ(h.RunLocal(site.Root() / "index.html"), RunOutcome::Finished);
        const common::Program& p = h.program;
        EXPECT_EQ(Rel(p.UnusedList), c.unused);
        EXPECT_EQ(Rel(p.IgnoredReferences), c.ignored);
        // A sitemap entry that names no page is broken like a link.
        EXPECT_EQ(Rel(p.InvalidReferences), Strings{"missing.html"});
        EXPECT_EQ(Rel(p.InvalidReferencesFrom), Strings{"sitemap.xml"});
        const Strings pairs = Pairs(p.ReferenceList, p.ReferenceListFrom);
        for (const char* pair : {"favicon.ico <- (used by servers and crawlers)",
                                 ".well-known/security.txt <- (used by servers and crawlers)",
                                 "only.html <- maps/extra.xml", "maps/extra.xml <- robots.txt",
                                 "index.html <- sitemap.xml", "img/s.png <- only.html",
                                 "errors/nf.html <- .htaccess", "errors/e.png <- errors/nf.html",
                                 "icon-192.png <- app.webmanifest", "m.png <- manifest.json"}) {
            EXPECT_TRUE(Has(pairs, pair)) << pair;
        }
    }
}

TEST_F(ConventionalFilesTest, TheRunSaysWhichFilesItKeptOffTheUnusedList) {
    ASSERT_EQ(h.RunLocal(site.Root() / "index.html"), RunOutcome::Finished);
    const auto& messages = h.view.messages;
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "10 files that servers and crawlers use by convention are not listed "
                        "unused: .htaccess, .nojekyll, 404.html, CNAME, "
                        "apple-touch-icon-180x180.png, favicon.ico, manifest.json, robots.txt "
                        "and 2 more"),
              messages.end());
}

// The site root is the start page's folder: a 404.html there serves the site kept in it.
TEST_F(ConventionalFilesTest, TheRootIsTheStartPagesFolder) {
    site.Temp().Write("site/sub/index.html", "<p>a site of its own</p>");
    ASSERT_EQ(h.RunLocal(site.Root() / "sub" / "index.html"), RunOutcome::Finished);
    EXPECT_EQ(h.program.UnusedList.Count(), 0U);
    EXPECT_EQ(Rel(h.program.ReferenceList), (Strings{"sub/index.html", "sub/404.html"}));
}

}  // namespace
}  // namespace zentrel::scan::testing
