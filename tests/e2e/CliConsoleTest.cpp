/*
 * Runs the command-line program on a small local site and checks what reaches the user: listings
 * on standard output, messages on standard error and the exit status. Run captures output without
 * a terminal and RunOnTerminal with one, which decides between plain messages and a progress line.
 * Many checks compare just the start of a text, by rfind at position 0, because the rest may vary.
 */
#include "CliFixture.h"

namespace {

using namespace zentrel::e2e;
namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(Cli, FolderAndFileUrlStartPaths) {
    const std::string references =
        Run({"check", "--quiet", Page("index.html"), "--list", "Host File References"}).out;
    // Without this, the comparisons below would also pass if all the listings were empty.
    ASSERT_FALSE(references.empty());
    EXPECT_EQ(Run({"check", "--quiet", site.string(), "--list", "Host File References"}).out,
              references);
    EXPECT_EQ(
        Run({"check", "--quiet", "file://" + Page("index.html"), "--list", "Host File References"})
            .out,
        references);

    // The directory rule's order: index.html before index.htm before default.html.
    const fs::path other = root / "other folder";
    fs::create_directories(other);
    std::ofstream(other / "default.html") << "<a href=\"x.html\">";
    // Each page links to a different missing file, so the invalid reference reported tells which
    // page was read: y.html means index.htm won over default.html.
    std::ofstream(other / "index.htm") << "<a href=\"y.html\">";
    // Covers two URL details at once: localhost as the host, and %20 for the blank in the folder
    // name.
    const ProcessResult r =
        Run({"check", "--quiet", "file://localhost" + root.string() + "/other%20folder/", "--list",
             "Invalid References"});
    EXPECT_EQ(r.out, (other / "index.htm").string() + "\t" + (other / "y.html").string() + "\n")
        << r.err;
}

TEST_F(Cli, MissingStartPageIsOneErrorLineAndNoReport) {
    fs::create_directories(root / "empty");
    // The first text stops before its closing parenthesis, as it is compared as a prefix.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {(root / "empty").string(), ": no index page (index.html, index.htm, default.html"},
        {Page("absent.html"), ": No such file or directory"},
    };
    for (const auto& [path, why] : cases) {
        const ProcessResult r = Run({"check", path});
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("zentrel-cli: cannot read the start page: " + path + why, 0), 0u)
            << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // A file URL naming a host other than localhost ends with 64, unlike the 2 of an unreadable
    // start page.
    EXPECT_EQ(Run({"check", "file://example.com/index.html"}).status, 64);
}

TEST_F(Cli, TerminalGetsAProgressLineAndASummary) {
    const std::string report = (root / "r.txt").string();
    ProcessResult r = RunOnTerminal({"check", Page("index.html"), "--report", report});
    EXPECT_EQ(r.status, 1) << r.err;
    // The carriage return and the erase sequence redraw the line in place, so each update begins
    // with them.
    EXPECT_TRUE(Has(r.err, "\r\033[K0:00 Scanning Pages: 2 directories, ")) << r.err;
    EXPECT_FALSE(Has(r.err, "Retrieving ")) << r.err;
    // Ends at a comma because what follows is not compared. The check below takes the text after
    // the last erase sequence, whose four characters are skipped by the + 4.
    const std::string summary =
        "Finished: 2 pages, 6 files, 5 references, 1 invalid, 3 unused, 1 ignored, 0 duplicates, ";
    // The summary replaces the progress line and ends the output.
    EXPECT_EQ(r.err.substr(r.err.rfind("\r\033[K") + 4).rfind(summary, 0), 0u) << r.err;
    EXPECT_TRUE(fs::is_regular_file(report));

    r = RunOnTerminal({"check", Page("index.html"), "--report", report, "--verbose"});
    EXPECT_TRUE(Has(r.err, "Retrieving ")) << r.err;
    EXPECT_TRUE(Has(r.err, "Scanning Pages")) << r.err;

    // With --quiet even a terminal gets neither progress line nor summary.
    EXPECT_EQ(RunOnTerminal({"check", Page("index.html"), "--report", report, "--quiet"}).err, "");

    // Not a terminal: the messages, no progress line, the summary last.
    r = Run({"check", Page("index.html"), "--report", report});
    EXPECT_TRUE(Has(r.err, "Retrieving ")) << r.err;
    // No escape sequence may appear here, since the output may go to a file or a pipe.
    EXPECT_FALSE(Has(r.err, "\033[")) << r.err;
    EXPECT_EQ(LastLine(r.err).rfind(summary, 0), 0u) << r.err;
}

}  // namespace
