/*
 * Runs the command-line program on a scratch copy of the fixture site and checks what its exports
 * leave behind: exit status, exact CSV bytes, error text and a working HTML page. The program runs
 * as a separate process, and the reports it writes go under the fixture's root, which is removed
 * after each test. The browser test adds a script to a finished report, loads it in headless
 * Chromium and reads a JSON verdict out of the dumped DOM. Without a browser it stops after the
 * checks on the report's text.
 */
#include <cstdlib>

#include "CliFixture.h"

namespace {

using namespace zentrel::e2e;
namespace fs = std::filesystem;

TEST_F(Cli, CsvOneFilePerListOrTheRowsOfOne) {
    // A comma and quotes in one name force CSV quoting: the field must be wrapped in quotes and
    // each inner quote doubled, so we,"ird".gif is looked for below as we,""ird"".gif.
    std::ofstream(site / "img" / "we,\"ird\".gif") << "x";
    const fs::path folder = root / "csv";
    const ProcessResult r =
        Run({"check", "--quiet", Page("index.html"), "--format", "csv", "--report", folder});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "");
    for (const char* name :
         {"directories", "files", "references", "unused", "invalid", "ignored", "duplicates"}) {
        EXPECT_TRUE(fs::is_regular_file(folder / (std::string(name) + ".csv"))) << name;
    }
    // The comparison covers the whole file, so one extra row or a bare line feed fails it. The
    // same string is expected from --list further down.
    const std::string invalid =
        "Referenced in,Reference\r\n" + Page("index.html") + "," + Page("missing.html") + "\r\n";
    EXPECT_EQ(Read(folder / "invalid.csv"), invalid);
    EXPECT_NE(Read(folder / "files.csv").find("\r\n\"" + Page("img/we,\"\"ird\"\".gif") + "\"\r\n"),
              std::string::npos)
        << Read(folder / "files.csv");
    // A list without rows still gets its file, holding just the header line.
    EXPECT_EQ(Read(folder / "duplicates.csv"), "Duplicate Files\r\n");

    EXPECT_EQ(Run({"check", "--quiet", Page("index.html"), "--format", "csv", "--list",
                   "Invalid References"})
                  .out,
              invalid);
    // CSV with neither a report folder nor a single chosen list is refused with 64, the value
    // sysexits.h calls EX_USAGE.
    EXPECT_EQ(Run({"check", Page("index.html"), "--format", "csv"}).status, 64);
}

// A report, trace or standard output that did not reach its file is a failure, with the
// reason where the system gives one.
TEST_F(Cli, ResultsThatCannotBeWrittenAreAFailure) {
    for (const char* option : {"--report", "--trace"}) {
        // On Linux /dev/full opens normally and fails each write with ENOSPC, so the error appears
        // only when data is written or flushed.
        const ProcessResult r = Run({"check", "--quiet", Page("index.html"), option, "/dev/full"});
        EXPECT_EQ(r.status, 3) << option << r.err;
        EXPECT_NE(r.err.find(": No space left on device (/dev/full)"), std::string::npos) << r.err;
    }
    // The shell is needed to redirect stdout. ZENTREL_CLI becomes $0 and the rest "$@", and exec
    // makes the status the program's own. Run is bypassed, so --home is passed by hand.
    const ProcessResult r =
        RunProcess("/bin/sh", {"-c", "exec \"$0\" \"$@\" >/dev/full", ZENTREL_CLI, "--home",
                               home.string(), "check", "--quiet", Page("index.html")});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("cannot write the results to standard output"), std::string::npos)
        << r.err;
}

/// chromium from a setting (ZENTREL_CHROMIUM) or from PATH; empty when there is none.
std::string FindChromium() {
    if (const char* setting = std::getenv("ZENTREL_CHROMIUM"); setting && *setting) return setting;
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The bound is <= so that an empty last element is still tried; it yields a name relative to
    // the current directory. For "/a:/b" start goes 0, 3, 6 and the loop ends, as 6 exceeds the
    // size 5.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        for (const char* name : {"chromium", "chromium-browser"}) {
            const fs::path candidate = fs::path(path.substr(start, end - start)) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
        start = end + 1;
    }
    return "";
}

// Runs in the page after the report's own script; leaves its findings in #verdict.
const char* kPageTest = R"(<script>
function visible(section) {
  return Array.prototype.filter.call(section.querySelector("tbody").rows,
                                     function (r) { return !r.hidden; });
}
function column(section) {
  return visible(section).map(function (r) { return r.cells[0].textContent; });
}
var files = document.getElementById("files");
var verdict = {
  lists: document.querySelectorAll("section.list table.rows thead").length,
  invalid: document.getElementById("invalid").querySelector("tbody").rows[0].cells[1].textContent,
  notUtf8: Array.prototype.some.call(files.querySelectorAll("td.bytes"), function (cell) {
    return /\/img\/\ufffdt\ufffd\.gif$/.test(cell.textContent) &&
           /2f696d672fe974e92e676966$/.test(cell.dataset.bytes);
  }),
  messages: document.querySelectorAll("#messages li").length > 0
};
var input = files.querySelector("input.filter");
input.value = "GIF";
input.dispatchEvent(new Event("input"));
verdict.filtered = column(files).length;
verdict.shown = files.querySelector(".shown").textContent;
input.value = "";
input.dispatchEvent(new Event("input"));
var header = files.querySelector("th");
header.click();
var up = column(files);
header.click();
var down = column(files);
verdict.ascending = up.join("\n") === up.slice().sort().join("\n") && up[0] !== down[0];
verdict.descending = down.join("\n") === up.slice().reverse().join("\n");
document.body.insertAdjacentHTML("beforeend",
    "<pre id=\"verdict\">" + JSON.stringify(verdict) + "</pre>");
</script>
</body>)";

TEST_F(Cli, HtmlReportFiltersAndSortsInABrowser) {
    const fs::path page = root / "report.html";
    const ProcessResult r =
        Run({"check", "--quiet", Page("index.html"), "--format", "html", "--report", page});
    ASSERT_EQ(r.status, 1) << r.err;
    std::string html = Read(page);
    EXPECT_EQ(html.find("src="), std::string::npos) << "no outside assets";
    EXPECT_EQ(html.find("href="), std::string::npos) << "no outside assets";
    const std::string chromium = FindChromium();
    if (chromium.empty()) GTEST_SKIP() << "chromium not found (PATH or ZENTREL_CHROMIUM)";

    // kPageTest ends with its own </body>, so the swap keeps the page whole and the script runs
    // last.
    html.replace(html.rfind("</body>"), 7, kPageTest);
    const fs::path tested = root / "tested.html";
    std::ofstream(tested, std::ios::binary) << html;
    std::vector<std::string> args = {"--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + (root / "browser").string(),
                                     "--dump-dom",
                                     "file://" + tested.string()};
    // Chromium refuses to start as root with its sandbox on.
    if (::geteuid() == 0) args.insert(args.begin(), "--no-sandbox");
    const ProcessResult browser = RunProcess(chromium, args);
    // The dump also contains the script's source, but there the quotes are preceded by
    // backslashes, so this search matches only the element the script added. The 18 below is the
    // length of that tag.
    const std::size_t at = browser.out.find("<pre id=\"verdict\">");
    ASSERT_NE(at, std::string::npos) << browser.err;
    const std::string verdict =
        browser.out.substr(at + 18, browser.out.find("</pre>", at) - at - 18);
    // JSON.stringify keeps insertion order, so the keys must stay in the order kPageTest sets
    // them. The filter text "GIF" has to leave 3 rows although the names are lower case.
    EXPECT_EQ(verdict, "{\"lists\":7,\"invalid\":\"" + Page("missing.html") +
                           "\",\"notUtf8\":true,\"messages\":true,\"filtered\":3,\"shown\":\"3\","
                           "\"ascending\":true,\"descending\":true}");
}

}  // namespace
