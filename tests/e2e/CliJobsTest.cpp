// One thread or one per core: every list, message, report and log line is the same.

#include <cstdlib>
#include <thread>

#include "CliFixture.h"
#include "support/Numbered.h"

namespace {

using namespace zentrel::e2e;
namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

/// Many pages across folders, so the read-ahead runs far in front of the crawl: pages that link
/// backwards, case variants, missing pages and one linked out of the site, stylesheets, a map file,
/// and pages reached both directly and through the start folder.
void WriteBusySite(const fs::path& site) {
    std::string start = "<link href=\"s.css\" rel=\"stylesheet\"><img usemap=\"#m\" src=\"a.map\">";
    for (int d = 0; d < 12; ++d) {
        const std::string folder = zentrel::test::Numbered("f", d) + "/";
        start += "<a href=\"" + folder + "p0.html\">";
        for (int p = 0; p < 40; ++p) {
            std::string page = "<a href=\"../index.html\"><a href=\"p" + std::to_string(p + 1) +
                               ".html\"><img src=\"i" + std::to_string(p % 7) + ".gif\">";
            if (p % 5 == 0) page += "<a href=\"P" + std::to_string(p + 2) + ".HTML\">";
            if (p % 9 == 0) page += "<a href=\"../f" + std::to_string((d + 1) % 12) + "/p3.html\">";
            if (p % 11 == 0) page += "<a href=\"gone" + std::to_string(p) + ".html\">";
            if (p % 13 == 0) page += "<a href=\"../\"><a href=\"./p1.html#top\">";
            Write(site / (folder + zentrel::test::Numbered("p", p) + ".html"), page);
            Write(site / (folder + zentrel::test::Numbered("i", p % 9) + ".gif"),
                  std::string(p % 3, 'x'));
        }
        Write(site / (folder + "P2.html"), "<img src=\"twin.gif\">");
        Write(site / (folder + "twin.gif"), "");
        Write(site / (folder + "f.css"), "body { background: url(i8.gif) }");
    }
    Write(site / "index.html", start);
    Write(site / "s.css", "@import \"f0/f.css\"; a { background: url('f1/i8.gif') }");
    Write(site / "a.map", "rect f2/p5.html 0 0 1 1\r\nrect f3/i8.gif 0 0 1 1\r\n");
    fs::remove(site / "f5" / "p30.html");
    // A page linked out of the site, which the run does not read.
    Write(site.parent_path() / "outside.html", "<a href=\"p31.html\">");
    fs::create_symlink(site.parent_path() / "outside.html", site / "f5" / "p30.html");
}

class CliJobs : public Cli {
protected:
    /// JSON on stdout, then the report and the log, of one run with the given JOBS.
    std::string RunWith(const std::string& start, const std::string& jobs,
                        const std::vector<std::string>& sets) {
        const fs::path report = root / ("report-" + jobs + ".txt");
        std::vector<std::string> args = {"check",  start, "--format", "json",         "--quiet",
                                         "--jobs", jobs,  "--report", report.string()};
        for (const std::string& set : sets) args.insert(args.end(), {"--set", set});
        const ProcessResult r = Run(args);
        EXPECT_TRUE(r.status == 0 || r.status == 1 || r.status == 2) << r.err;
        return r.out + "\n--- report\n" + Read(report) + "\n--- log\n" + Read(home / "Zentrel.log");
    }

    void ExpectSameWithOneAndAllThreads(const std::string& start,
                                        const std::vector<std::string>& sets) {
        const std::string cores = std::to_string(std::max(4U, std::thread::hardware_concurrency()));
        const std::string serial = RunWith(start, "1", sets);
        EXPECT_NE(serial.find("\"outcome\""), std::string::npos) << serial.substr(0, 2000);
        // Twice with all threads: scheduling differs from run to run, the results must not.
        for (int round = 0; round < 2; ++round) {
            const std::string parallel = RunWith(start, cores, sets);
            ASSERT_EQ(parallel, serial) << start << " with " << cores << " threads";
        }
    }
};

const std::vector<std::string> kEverything = {"SAVE_MESSAGES=1", "CHECK_DUPES=1", "LOG_FILE=1"};

/// kEverything with each IGNORECASE, and with DEBUG on (every value resolved as it is filed)
/// and off (the workers decide how the values of each page are filed).
std::vector<std::vector<std::string>> EverythingEachWay() {
    std::vector<std::vector<std::string>> ways;
    for (const char* ignoreCase : {"IGNORECASE=1", "IGNORECASE=0"}) {
        for (const char* debug : {"DEBUG=1", "DEBUG=0"}) {
            std::vector<std::string> sets = kEverything;
            sets.insert(sets.end(), {ignoreCase, debug});
            ways.push_back(sets);
        }
    }
    return ways;
}

TEST_F(CliJobs, FixtureSitesGiveTheSameBytes) {
    for (const fs::path& start :
         {site / "index.html", fs::path(ZENTREL_FIXTURES_DIR) / "sites/full/index.html",
          fs::path(ZENTREL_SOURCE_DIR) / "examples/site/index.html"}) {
        for (const std::vector<std::string>& sets : EverythingEachWay()) {
            ExpectSameWithOneAndAllThreads(start.string(), sets);
        }
    }
}

TEST_F(CliJobs, BusySiteGivesTheSameBytes) {
    const fs::path busy = root / "busy";
    WriteBusySite(busy);
    for (const std::vector<std::string>& sets : EverythingEachWay()) {
        ExpectSameWithOneAndAllThreads((busy / "index.html").string(), sets);
    }
    // With the page in the site instead, the same holds.
    fs::remove(busy / "f5" / "p30.html");
    Write(busy / "f5" / "p30.html", "<a href=\"p31.html\">");
    ExpectSameWithOneAndAllThreads((busy / "index.html").string(), {"SAVE_MESSAGES=1"});
}

TEST_F(CliJobs, DeepTreeSiteGivesTheSameBytes) {
    // The benchmark's second shape: folders three deep reached by ../, a stylesheet a page.
    const fs::path tree = root / "tree";
    const std::string command = "/usr/bin/python3 " + std::string(ZENTREL_SOURCE_DIR) +
                                "/bench/make_tree_site.py " + tree.string() +
                                " --files 1500 >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const std::vector<std::string>& sets : EverythingEachWay()) {
        ExpectSameWithOneAndAllThreads((tree / "index.html").string(), sets);
    }
}

TEST_F(CliJobs, ManyReferencesGiveTheSameBytes) {
    // Enough references for the analysis to look them up on several threads.
    const fs::path many = root / "many";
    std::string page;
    for (int i = 0; i < 40000; ++i) {
        const std::string name = zentrel::test::Numbered("f", i % 10 == 0 ? i % 50 : i) + ".gif";
        page += "<img src=\"" + name + "\">";
        if (i < 60) Write(many / name, "");
    }
    Write(many / "index.html", page);
    ExpectSameWithOneAndAllThreads((many / "index.html").string(),
                                   {"SAVE_MESSAGES=1", "LIST_MAXIMUM=100000"});
}

}  // namespace
