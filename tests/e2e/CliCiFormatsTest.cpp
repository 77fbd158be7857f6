/*
 * Checks the output formats meant for CI systems: workflow commands, Markdown and SARIF. A table
 * of runs lists fragments that standard output must and must not contain, so the tests pin the
 * parts that matter and not whole documents. A second test uses names full of separators to check
 * the escaping of each format.
 */
#include "CliFixture.h"

namespace {

using namespace zentrel::e2e;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct CiCase {
    const char* name;
    std::vector<std::string> args;
    // Every text in shows must appear on standard output and none of those in lacks may; an empty
    // list checks nothing.
    std::vector<std::string> shows;
    std::vector<std::string> lacks;
};

// The fixture: index.html links missing.html (invalid) and leaves clean.html and two images
// unused. Paths are from the site's root in every CI format.
TEST_F(Cli, CiFormatCases) {
    // Holds one of the four findings, so the runs that use it report three new ones and leave
    // clean.html out.
    const std::string baseline = (root / "known.tsv").string();
    std::ofstream(baseline) << "unused\tclean.html\t\n";
    // The level follows what fails the run: by default an invalid reference is an error and an
    // unused file a warning, and "--fail-on unused" swaps the two. Looking for the site's folder
    // in lacks proves that paths are relative.
    const std::vector<CiCase> cases = {
        {"github errors",
         {"--format", "github"},
         {"::error file=index.html,title=Invalid references::Invalid reference missing.html\n"},
         {site.string()}},
        {"github warnings for what does not fail",
         {"--format", "github", "--set", "CHECK_DUPES=1"},
         {"::warning file=clean.html,title=Unused files::Unused file clean.html\n"},
         {}},
        {"github errors for what --fail-on names",
         {"--format", "github", "--fail-on", "unused"},
         {"::error file=clean.html,", "::warning file=index.html,"},
         {}},
        {"markdown totals and tables",
         {"--format", "markdown"},
         {"## Zentrel: 4 new findings\n", "| 6 | 5 | 1 | 3 | 1 | 0 |\n",
          "### Invalid references (1)\n", "| missing.html | index.html |  |\n",
          "### Unused files (3), not counted by --fail-on\n", "| clean.html |\n"},
         {site.string()}},
        {"markdown with a baseline",
         {"--format", "markdown", "--baseline", baseline},
         {"## Zentrel: 3 new findings\n",
          "Baseline: 1 known findings seen, 0 baseline entries gone.", "### Unused files (2)"},
         {"| clean.html |"}},
        {"sarif rules and results",
         {"--format", "sarif"},
         {"\"version\": \"2.1.0\"", "{\"id\": \"fragments\"",
          "{\"ruleId\": \"invalid\", \"level\": \"error\", \"message\": {\"text\": \"Invalid "
          "reference missing.html\"}, \"locations\": [{\"physicalLocation\": "
          "{\"artifactLocation\": {\"uri\": \"index.html\"}"},
         {site.string()}},
        {"github without known findings",
         {"--format", "github", "--baseline", baseline, "--fail-on", "unused"},
         {"::error file=img/unused.gif,"},
         {"file=clean.html"}},
    };
    for (const CiCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"check", Page("index.html"), "--quiet"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = Run(args);
        // Both statuses belong to a finished check, and which one a row gives is not the point
        // here; a usage error would give 64.
        EXPECT_TRUE(r.status == 0 || r.status == 1) << r.err;
        for (const std::string& part : c.shows) EXPECT_TRUE(Has(r.out, part)) << part << r.out;
        for (const std::string& part : c.lacks) EXPECT_FALSE(Has(r.out, part)) << part << r.out;
    }
}

// A name from the site cannot end a workflow command or a table cell early.
TEST_F(Cli, CiFormatsEscapeNames) {
    // Comma, colon and percent have a meaning in workflow commands, and the pipe separates
    // Markdown table cells.
    std::ofstream(site / "a,b:c%.html") << "<a href=\"x|y.html\">x</a>";
    const ProcessResult github =
        Run({"check", Page("a,b:c%.html"), "--quiet", "--format", "github"});
    // The comma becomes %2C, the colon %3A and the percent %25. The percent must be escaped too,
    // or a name holding "%2C" would be read back as a comma.
    EXPECT_TRUE(Has(github.out, "::error file=a%2Cb%3Ac%25.html,")) << github.out;
    const ProcessResult markdown =
        Run({"check", Page("a,b:c%.html"), "--quiet", "--format", "markdown"});
    // Only the pipe is escaped here; the other three characters mean nothing in a table cell.
    EXPECT_TRUE(Has(markdown.out, "| x\\|y.html | a,b:c%.html |")) << markdown.out;
}

}  // namespace
