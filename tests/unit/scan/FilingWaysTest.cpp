// Each value is filed the same whichever way it is decided: remembered by the memo (one job),
// decided ahead on the read-ahead workers (four jobs), or resolved afresh (detail messages on,
// which turns both caches off). A key field a cache leaves out shows here as different lists.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "EngineHarness.h"

namespace zentrel::scan::testing {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

/// The seven lists of a run, each pair joined entry by entry.
std::vector<Strings> Lists(const common::Program& p) {
    const auto pairs = [](const common::StringList& a, const common::StringList& b) {
        Strings out;
        for (std::size_t i = 0; i < a.Count(); ++i) out.push_back(a[i] + " <- " + b[i]);
        return out;
    };
    return {p.DirectoryList.Items(),
            p.FileSizes.Items(),
            pairs(p.ReferenceList, p.ReferenceListFrom),
            p.UnusedList.Items(),
            pairs(p.InvalidReferences, p.InvalidReferencesFrom),
            pairs(p.IgnoredReferences, p.IgnoredReferencesFrom),
            p.DuplicateList.Items()};
}

void CopyFixture(const fs::path& site, const std::string& name) {
    fs::copy(fs::path(ZENTREL_FIXTURES_DIR) / "sites" / name, site, fs::copy_options::recursive);
}

void Generate(const fs::path& site) {
    const std::string command = "/usr/bin/python3 " + std::string(ZENTREL_SOURCE_DIR) +
                                "/bench/make_site.py " + site.string() +
                                " --files 1200 --pages 300 --dirs 12 --size 1000 >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

/// The same values from folders and bases that file them differently: x.html from d/ and,
/// behind a base, from d/sub/; a topic, an upward link and a root-relative one in each.
void WriteBasedSite(const fs::path& site) {
    const auto write = [&](const std::string& name, const std::string& bytes) {
        fs::create_directories((site / name).parent_path());
        std::ofstream(site / name, std::ios::binary) << bytes;
    };
    const std::string values =
        "<a href=\"x.html\"><a href=\"x.html#part\"><a href=\"#top\"><a href=\"../index.html\">"
        "<a href=\"/d/y.gif\"><img src=\"y.gif\"><a href=\"./\">";
    write("index.html", "<a href=\"d/a.html\"><a href=\"d/b.html\"><a href=\"d/sub/c.html\">");
    write("d/a.html", values);
    write("d/b.html", "<base href=\"sub/\">" + values);
    write("d/sub/c.html", values + "<base href=\"../\">" + values);
    write("d/x.html", "<p id=\"part\">");
    write("d/y.gif", "");
    write("d/sub/x.html", "");
    write("d/sub/y.gif", "");
    write("d/sub/index.html", "");
}

struct SiteCase {
    const char* name;
    std::function<void(const fs::path&)> build;
};

void PrintTo(const SiteCase& c, std::ostream* os) { *os << c.name; }

class FilingWays : public ::testing::TestWithParam<SiteCase> {};

TEST_P(FilingWays, MemoDecidedAheadAndDirectGiveTheSameLists) {
    TempFolder folder;
    const fs::path site = folder.Path() / "site";
    GetParam().build(site);
    for (const bool fragments : {false, true}) {
        std::vector<std::vector<Strings>> results;
        for (const auto& [jobs, debug] : {std::pair{1, 0}, {4, 0}, {1, 1}}) {
            EngineHarness h;
            h.program.options.JOBS = static_cast<std::int16_t>(jobs);
            h.program.options.DEBUG = static_cast<std::int16_t>(debug);
            h.program.options.CHECK_FRAGMENTS = fragments ? 1 : 0;
            h.program.profile.IGNORE_TOPICS = fragments ? 0 : 1;
            h.program.profile.ROOT_LEVEL = 1;
            h.program.profile.CHECK_DUPES = 1;
            EXPECT_EQ(h.RunLocal(site / "index.html"), RunOutcome::Finished);
            results.push_back(Lists(h.program));
        }
        EXPECT_EQ(results[0], results[2]) << "remembered outcomes differ from fresh ones";
        EXPECT_EQ(results[1], results[2]) << "values decided ahead differ from fresh ones";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sites, FilingWays,
    ::testing::Values(SiteCase{"Full", [](const fs::path& s) { CopyFixture(s, "full"); }},
                      SiteCase{"Today", [](const fs::path& s) { CopyFixture(s, "today"); }},
                      SiteCase{"Generated", Generate}, SiteCase{"Based", WriteBasedSite}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zentrel::scan::testing
