// Web runs against real web servers on 127.0.0.1, Python's http.server and Debian's nginx
// (HTTP/1.1, and HTTPS with HTTP/2), compared with a local run of the folder they serve; and
// the faults of a live site.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "RemoteRun.h"
#include "SevenLists.h"

namespace zentrel::remote_test {
namespace {

namespace fs = std::filesystem;
using scan::RunOutcome;
using testsupport::NginxServer;
using testsupport::TempFolder;
using testsupport::WebSiteServer;

enum class Server { Python, Nginx, NginxHttps };

// The result becomes part of a test name, where googletest takes only letters, digits and
// underscores. The last case leaves the switch so that the function ends in a return on every
// path.
const char* ServerName(Server server) {
    switch (server) {
        case Server::Python:
            return "python";
        case Server::Nginx:
            return "nginx";
        case Server::NginxHttps:
            break;
    }
    return "nginx_https_h2";
}

// One of the servers, serving root.
class Site {
public:
    // Sets exactly one of the two pointers, which Origin() relies on to choose the server. The
    // extra text is nginx configuration, so it has no effect for Python.
    Site(Server server, const fs::path& root, const std::string& extra = "") {
        if (server == Server::Python) {
            m_python = std::make_unique<WebSiteServer>(root);
        } else {
            m_nginx = std::make_unique<NginxServer>(root, server == Server::NginxHttps, extra);
        }
    }
    std::string Origin() const { return m_python ? m_python->Origin() : m_nginx->Origin(); }

private:
    std::unique_ptr<WebSiteServer> m_python;
    std::unique_ptr<NginxServer> m_nginx;
};

// Fills the folder through the bench script. Its output goes to /dev/null, but its errors still
// show in the test log.
void Generate(const fs::path& folder) {
    const std::string command = "/usr/bin/python3 " + std::string(ZENTREL_SOURCE_DIR) +
                                "/bench/make_site.py " + folder.string() +
                                " --files 200 --pages 50 --dirs 4 --size 1000 >/dev/null";
    // A failed ASSERT returns from Generate only. The calling test goes on with whatever the
    // folder then holds.
    ASSERT_EQ(std::system(command.c_str()), 0);
}

// Called for every server, though only the HTTPS one presents a certificate, so that one test body
// fits all three.
void Trust(RemoteRun& run) {
    run.program.options.TLS_CA_FILE = (testsupport::TestCertificates() / "ca.pem").string();
}

struct SiteCase {
    Server server;
    const char* site;
};

// Joins server and site, for example "nginx_https_h2_example". The names have to differ within the
// suite, which holds because each pair of server and site is listed once.
std::string CaseName(const ::testing::TestParamInfo<SiteCase>& info) {
    return std::string(ServerName(info.param.server)) + "_" + info.param.site;
}

class WebListsTest : public ::testing::TestWithParam<SiteCase> {};

// The local run supplies the expected lists. Two web runs of the same site follow, first with the
// host's folder beside it and then without, and each has a data folder of its own so that nothing
// carries over.
TEST_P(WebListsTest, LiveSiteGivesTheListsOfALocalRun) {
    TempFolder host;
    const fs::path root = host.Path() / "www";
    // The site is a const char*, so one side is made a std::string; comparing the bare pointers
    // would compare addresses.
    if (std::string(GetParam().site) == "example") {
        fs::copy(fs::path(ZENTREL_SOURCE_DIR) / "examples/site", root, fs::copy_options::recursive);
    } else {
        Generate(root);
    }
    const Site site(GetParam().server, root);
    TempFolder localData;
    RemoteRun local(localData.Path());
    // The outcome is kept and not checked here: what counts is that the web runs end in the same
    // way as the local one.
    const RunOutcome localOutcome = local.Local(root / "index.html");
    // Local paths begin with the temporary root while web paths begin at "/". The root is passed
    // here, and an empty one for the web runs, so that both sides can be compared.
    const SevenLists expected(local.program, root.string());

    // With the host's files beside it, every list is the local run's.
    TempFolder webData;
    RemoteRun web(webData.Path());
    Trust(web);
    web.program.options.WEB_FILES = root.string();
    ASSERT_EQ(web.Web(site.Origin(), "/"), localOutcome)
        << ::testing::PrintToString(web.view.messages);
    EXPECT_EQ(SevenLists(web.program, ""), expected);
    EXPECT_TRUE(web.Posted("Zentrel running in Web Mode"));

    // Alone, the live site has no unused files: its files are the addresses that answered.
    TempFolder aloneData;
    RemoteRun alone(aloneData.Path());
    Trust(alone);
    // Starts at "/index.html" where the run above started at "/"; both have to lead to the same
    // references.
    ASSERT_EQ(alone.Web(site.Origin(), "/index.html"), localOutcome);
    const SevenLists lists(alone.program, "");
    std::vector<std::string> reached;
    // Takes the unused files out of the full list: files a, b, c with b unused leave a, c.
    // std::set_difference needs both ranges sorted in the same order, so this depends on
    // SevenLists holding its lists sorted.
    std::set_difference(expected.files.begin(), expected.files.end(), expected.unused.begin(),
                        expected.unused.end(), std::back_inserter(reached));
    EXPECT_EQ(lists.files, reached);
    EXPECT_EQ(lists.references, expected.references);
    EXPECT_EQ(lists.invalid, expected.invalid);
    EXPECT_EQ(lists.ignored, expected.ignored);
    EXPECT_EQ(lists.unused, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Servers, WebListsTest,
                         ::testing::Values(SiteCase{Server::Python, "example"},
                                           SiteCase{Server::Python, "generated"},
                                           SiteCase{Server::Nginx, "example"},
                                           SiteCase{Server::Nginx, "generated"},
                                           SiteCase{Server::NginxHttps, "example"},
                                           SiteCase{Server::NginxHttps, "generated"}),
                         CaseName);

// A page naming /b.html, and beside it the site's other pages.
void WriteSmallSite(const TempFolder& host) {
    // b.html, the page that gets the fault, is named before c.html, so c.html shows whether the
    // crawl went on. b.gif is named only inside b.html.
    host.Write("index.html", "<a href=\"b.html\">b</a> <a href=\"c.html\">c</a>");
    host.Write("b.html", "<img src=\"b.gif\">");
    host.Write("b.gif", "GIF89a");
    host.Write("c.html", "<p>c</p>");
}

struct FaultCase {
    const char* name;
    // Joined with ":/b.html" to tell the server what to do for that one page, so "stall" becomes
    // "stall:/b.html".
    const char* fault;
    RunOutcome outcome;
    /// The reason /b.html is invalid with, or the start of the message that ends the run.
    const char* reason;
};

std::string FaultName(const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; }

class WebFaultTest : public ::testing::TestWithParam<FaultCase> {};

// The same small site is crawled for each fault. An aborted run is judged by its messages, a
// finished one by its lists and by the reason stored for /b.html.
TEST_P(WebFaultTest, EndsAsTheFaultSays) {
    TempFolder host;
    WriteSmallSite(host);
    const WebSiteServer server(host.Path(), {std::string(GetParam().fault) + ":/b.html"});
    TempFolder data;
    RemoteRun run(data.Path());
    run.program.options.WEB_FILES = host.Path().string();
    // 1,048,576 bytes, the limit that the GzipBomb case expects to be named as its reason.
    run.program.options.TRANSFER_MAXIMUM = std::int64_t{1} << 20;
    const RunOutcome outcome = run.Web(server.Origin(), "/");
    ASSERT_EQ(outcome, GetParam().outcome) << ::testing::PrintToString(run.view.messages);
    const std::string reason = GetParam().reason;
    if (outcome == RunOutcome::Aborted) {
        // Never "finished" with lists that a lost server made up.
        EXPECT_TRUE(run.PostedStartingWith(reason)) << ::testing::PrintToString(run.view.messages);
        EXPECT_FALSE(run.Posted("Zentrel Finished"));
        // The checks below read the lists of a finished run, so an aborted one stops here.
        return;
    }
    const SevenLists lists(run.program, "");
    const bool invalid =
        std::count(lists.invalid.begin(), lists.invalid.end(), "/b.html <- /index.html") == 1;
    // An empty reason means that /b.html must not be invalid at all, as for "busy", where the page
    // is expected to be read in the end.
    EXPECT_EQ(invalid, !reason.empty()) << ::testing::PrintToString(lists);
    if (invalid) {
        // Compared whole, unlike the aborted cases, where the reason is only the start of a
        // message that goes on with the address.
        EXPECT_EQ(run.program.InvalidReasons["/b.html"], reason);
    }
    // c.html was crawled whatever became of b.html.
    EXPECT_EQ(
        std::count(lists.references.begin(), lists.references.end(), "/c.html <- /index.html"), 1);
}

// The two faults that lose the server abort the run. The other four concern one page and leave the
// run finished: three make /b.html invalid and "busy" does not.
INSTANTIATE_TEST_SUITE_P(
    Faults, WebFaultTest,
    ::testing::Values(
        FaultCase{"ServerKilled", "die", RunOutcome::Aborted, "Unable to retrieve http://"},
        FaultCase{"StalledBody", "stall", RunOutcome::Aborted, "Unable to retrieve http://"},
        FaultCase{"RedirectLoop", "loop", RunOutcome::Finished,
                  "Number of redirects hit maximum amount: Maximum (10) redirects followed"},
        FaultCase{"BusyWithRetryAfter", "busy", RunOutcome::Finished, ""},
        FaultCase{"GzipBomb", "bomb", RunOutcome::Finished, "larger than TRANSFER_MAXIMUM"},
        FaultCase{"Denied", "deny", RunOutcome::Finished,
                  "on the host, not served (403 Forbidden)"}),
    FaultName);

TEST(WebRunTest, NginxRewriteAndDenyShowBesideTheHostFiles) {
    TempFolder host;
    host.Write("index.html", "<a href=\"/pretty\">p</a> <a href=\"/secret.html\">s</a>");
    host.Write("real.html", "<p>real</p>");
    host.Write("secret.html", "<p>secret</p>");
    // "location =" matches that one address and "deny all" answers it with 403. "last" makes nginx
    // look up the rewritten address itself, without a redirect, so the client gets real.html under
    // the name /pretty and never sees the name /real.html.
    const NginxServer server(host.Path(), false,
                             "location = /secret.html { deny all; } "
                             "rewrite ^/pretty$ /real.html last;");
    TempFolder data;
    RemoteRun run(data.Path());
    run.program.options.WEB_FILES = host.Path().string();
    ASSERT_EQ(run.Web(server.Origin(), "/"), RunOutcome::Finished);
    const SevenLists lists(run.program, "");
    // Only the denied page is invalid. /pretty has no file behind it but was answered, so it gets
    // a message and not an entry here.
    EXPECT_EQ(lists.invalid, std::vector<std::string>{"/secret.html <- /index.html"});
    EXPECT_EQ(run.program.InvalidReasons["/secret.html"],
              "on the host, not served (403 Forbidden)");
    EXPECT_TRUE(run.Posted("/pretty is served but not on the host (WEB_FILES)"));
    // Served only through the rewrite: no reference reaches the host's file.
    EXPECT_EQ(lists.unused, std::vector<std::string>{"/real.html"});
}

// The server is shared by both passes, while the data folder and the run are new each time, so the
// second pass cannot profit from what the first one stored.
TEST(WebRunTest, RobotsTxtKeepsTheCrawlOutUnlessTurnedOff) {
    TempFolder host;
    host.Write("index.html", "<a href=\"private/p.html\">p</a>");
    host.Write("private/p.html", "<img src=\"../x.gif\">");
    host.Write("x.gif", "GIF89a");
    host.Write("robots.txt", "User-agent: *\nDisallow: /private/\n");
    const WebSiteServer server(host.Path());
    for (const int robots : {1, 0}) {
        TempFolder data;
        RemoteRun run(data.Path());
        run.program.options.WEB_ROBOTS = static_cast<std::int16_t>(robots);
        ASSERT_EQ(run.Web(server.Origin(), "/"), RunOutcome::Finished);
        const SevenLists lists(run.program, "");
        // x.gif is named only inside p.html, so this reference exists only if p.html was fetched
        // and parsed.
        const bool read = std::count(lists.references.begin(), lists.references.end(),
                                     "/x.gif <- /private/p.html") == 1;
        EXPECT_EQ(read, robots == 0) << ::testing::PrintToString(lists);
        // A page kept out is reported by a message, and with the option at 0 that message must be
        // absent.
        EXPECT_EQ(run.Posted("/private/p.html not read: robots.txt disallows it"), robots == 1);
    }
}

TEST(WebRunTest, StopEndsAStalledCrawlWithinASecond) {
    TempFolder host;
    WriteSmallSite(host);
    const WebSiteServer server(host.Path(), {"stall:/b.html"});
    TempFolder data;
    RemoteRun run(data.Path());
    std::chrono::steady_clock::time_point stopped;
    // Web() blocks this thread until the run ends, so the stop has to come from a second one.
    std::thread stopper([&] {
        // Half a second lets the crawl reach the stalled page before it is stopped.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Taken before Stop(), so that the time spent in Stop() counts towards the second allowed.
        stopped = std::chrono::steady_clock::now();
        run.engine->Stop();
    });
    const RunOutcome outcome = run.Web(server.Origin(), "/");
    const auto ended = std::chrono::steady_clock::now();
    // The join has to come before "stopped" is read, since it orders the other thread's write
    // before that read. A thread destroyed while still joinable would end the whole program.
    stopper.join();
    EXPECT_EQ(outcome, RunOutcome::Aborted);
    EXPECT_LT(ended - stopped, std::chrono::seconds(1));
}

}  // namespace
}  // namespace zentrel::remote_test
