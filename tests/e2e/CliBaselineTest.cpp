/*
 * Runs the command-line checker on the fixture's small site and checks how findings turn into exit
 * statuses, baseline files and printed paths. The tests add, rewrite or remove pages and then run
 * the program again, so the order of edits and runs within a test matters. Status 0 means that
 * nothing counted was found, 1 that something was, 64 a usage error and 3 a baseline that cannot
 * be written.
 */
#include "CliFixture.h"

namespace {

using namespace zentrel::e2e;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The fixture has one invalid reference (missing.html) and unused files; its duplicates are
// none until a copy of a file is made.
struct FailOnCase {
    const char* start;
    std::vector<std::string> args;
    int status;
};

TEST_F(Cli, FailOnChoosesWhatEndsWithStatusOne) {
    // The fixture lacks two kinds of finding, so they are made here: f.html links to a missing
    // anchor, and d.html links two files with the same bytes in different folders.
    std::ofstream(site / "f.html") << "<a href=\"a.html#gone\">x</a>";
    std::ofstream(site / "d.html") << "<a href=\"d1/x.txt\">x</a><a href=\"d2/x.txt\">y</a>";
    fs::create_directories(site / "d1");
    fs::create_directories(site / "d2");
    std::ofstream(site / "d1" / "x.txt") << "same";
    std::ofstream(site / "d2" / "x.txt") << "same";
    const std::string fragments = "CHECK_FRAGMENTS=1";
    // Several rows differ in one point to show what decides the status: the duplicates of d.html
    // count only with CHECK_DUPES=1, and excluding "missing" takes away what "invalid" would fail
    // on. The pattern [cdf]* covers clean.html as well as the d and f files added above, which
    // would otherwise be unused. A trailing comma is refused like the unknown name bogus.
    const std::vector<FailOnCase> cases = {
        {"index.html", {}, 1},
        {"index.html", {"--fail-on", "invalid"}, 1},
        {"index.html", {"--fail-on", "duplicates"}, 0},
        {"index.html", {"--fail-on", "unused"}, 1},
        {"index.html", {"--fail-on", "fragments"}, 0},
        {"index.html", {"--fail-on", "duplicates,fragments"}, 0},
        {"index.html", {"--fail-on", "invalid", "--exclude", "missing"}, 0},
        {"f.html", {"--fail-on", "fragments", "--set", fragments}, 1},
        {"f.html", {"--fail-on", "invalid", "--set", fragments}, 1},
        {"index.html",
         {"--fail-on", "unused", "--exclude-path", "img/*", "--exclude-path", "[cdf]*"},
         0},
        {"d.html", {"--fail-on", "duplicates", "--set", "CHECK_DUPES=1"}, 1},
        {"d.html", {"--fail-on", "duplicates"}, 0},
        {"index.html", {"--fail-on", "bogus"}, 64},
        {"index.html", {"--fail-on", "invalid,"}, 64},
    };
    for (const FailOnCase& c : cases) {
        std::vector<std::string> args = {"check", "--quiet", Page(c.start)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = Run(args);
        // Rebuilds the row's start page and arguments so that a failure shows which row it was.
        std::string shown = c.start;
        for (const std::string& arg : c.args) shown += " " + arg;
        EXPECT_EQ(r.status, c.status) << shown << r.err;
    }
}

// A site with a known broken link turns green against its baseline, and red again when a new
// one appears; the baseline lists paths from the site's root in a stable order.
TEST_F(Cli, BaselineCountsOnlyNewFindings) {
    const std::string baseline = (root / "baseline.tsv").string();
    // Writing a baseline does not accept the findings for the same run, so the status is still 1.
    const ProcessResult written =
        Run({"check", Page("index.html"), "--write-baseline", baseline, "--quiet"});
    EXPECT_EQ(written.status, 1) << written.err;
    // Compared byte for byte: the rows are ordered by rule and then by target, and an unused file
    // has no referring page but keeps its second tab. The byte \xe9 is written raw and sorts after
    // the ASCII letters.
    EXPECT_EQ(Read(baseline),
              "# zentrel-cli baseline 1: rule, target, referring page; tab-separated, paths "
              "from the site's root\n"
              "invalid\tmissing.html\tindex.html\n"
              "unused\tclean.html\t\n"
              "unused\timg/unused.gif\t\n"
              "unused\timg/\xe9t\xe9.gif\t\n");

    const ProcessResult known = Run({"check", Page("index.html"), "--baseline", baseline});
    EXPECT_EQ(known.status, 0) << known.err;
    EXPECT_TRUE(Has(LastLine(known.err), "; baseline: 4 known, 0 gone, 0 new")) << known.err;

    // The page keeps its link to index.html and gains one to gone.html, which does not exist: the
    // four old findings stay known and one is new.
    std::ofstream(site / "a.html") << "<a href=\"index.html\">i</a><a href=\"gone.html\">g</a>";
    const ProcessResult red = Run({"check", Page("index.html"), "--baseline", baseline});
    EXPECT_EQ(red.status, 1) << red.err;
    EXPECT_TRUE(Has(red.err, "; baseline: 4 known, 0 gone, 1 new")) << red.err;

    // Deleting clean.html turns one of the four known entries into a gone one, and rewriting
    // a.html removes the new finding. A gone entry alone does not fail the run.
    fs::remove(site / "clean.html");
    std::ofstream(site / "a.html") << "<a href=\"index.html\">i</a>";
    const ProcessResult fixed = Run({"check", Page("index.html"), "--baseline", baseline});
    EXPECT_EQ(fixed.status, 0) << fixed.err;
    EXPECT_TRUE(Has(fixed.err, "; baseline: 3 known, 1 gone, 0 new")) << fixed.err;
}

TEST_F(Cli, BaselineErrors) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"invalid\n", "b.tsv:1: not a baseline entry"},
        {"# c\nbroken\tx\ty\n", "b.tsv:2: not a baseline entry"},
        {"invalid\ta\tb\tc\n", "b.tsv:1: not a baseline entry"},
    };
    for (const auto& [text, message] : files) {
        std::ofstream(root / "b.tsv") << text;
        const ProcessResult r =
            Run({"check", Page("index.html"), "--baseline", (root / "b.tsv").string()});
        EXPECT_EQ(r.status, 64) << text;
        EXPECT_TRUE(Has(r.err, message)) << r.err;
    }
    const ProcessResult missing =
        Run({"check", Page("index.html"), "--baseline", (root / "none.tsv").string()});
    EXPECT_EQ(missing.status, 64);
    EXPECT_TRUE(Has(missing.err, "cannot read the baseline")) << missing.err;
    // The folder "no" is not created here, so the file cannot be written; that is status 3 and not
    // a usage error.
    const ProcessResult unwritable =
        Run({"check", Page("index.html"), "--write-baseline", (root / "no" / "b.tsv").string()});
    EXPECT_EQ(unwritable.status, 3);
    EXPECT_TRUE(Has(unwritable.err, "cannot write the baseline")) << unwritable.err;
}

// --relative gives every path of the lists from the site's root; only the start page names
// the folder.
TEST_F(Cli, RelativePaths) {
    const std::string folder = site.string() + "/";
    const ProcessResult text = Run({"check", Page("index.html"), "--relative", "--quiet"});
    EXPECT_EQ(text.status, 1) << text.err;
    // The first and the last occurrence being the same place means that the folder is printed no
    // more than once.
    EXPECT_EQ(text.out.find(folder), text.out.rfind(folder)) << text.out;
    EXPECT_TRUE(Has(text.out, "\nimg/logo.gif\r\n")) << text.out;
    const ProcessResult json =
        Run({"check", Page("index.html"), "--relative", "--quiet", "--format", "json"});
    // Only the part between "lists" and "totals" is searched, because the start page may name the
    // folder elsewhere. This relies on "totals" coming after "lists".
    const std::size_t lists = json.out.find("\"lists\"");
    const std::string listed = json.out.substr(lists, json.out.find("\"totals\"") - lists);
    EXPECT_FALSE(Has(listed, folder)) << listed;
    EXPECT_TRUE(Has(listed, "\"InvalidReferences\": [\"missing.html\"]")) << listed;
    const ProcessResult rows =
        Run({"check", Page("index.html"), "--relative", "--list", "Invalid References", "--quiet"});
    EXPECT_EQ(rows.out, "index.html\tmissing.html\n");
}

}  // namespace
