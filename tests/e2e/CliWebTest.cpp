/*
 * Runs the command line program twice on two small pages whose links point at a web server started
 * by the test. The JSON of the first run goes through a short Python script that prints one line
 * for each invalid reference, and the server's request counts then show which addresses were asked
 * and how often. The second run checks the layout of the text report.
 */
#include "CliFixture.h"
#include "support/Servers.h"

namespace {

using namespace zentrel::e2e;
using zentrel::testsupport::HttpServer;

// A local run that checks the site's links to a real web server: each failing address is an
// invalid reference with its page and its reason, each distinct address asked once.
TEST_F(Cli, LocalRunChecksWebAddressesAndGivesTheirReasons) {
    HttpServer web;
    // A fragment is not part of a request, so /ok, /ok#part and the /ok in more.html together must
    // cost one HEAD /ok.
    const std::string links[] = {
        "/ok", "/ok#part", "/chain301/3", "/no-head/ok", "/retry/429/1/k", "/gone", "/status/410"};
    std::string page = "<html><body>\r\n";
    for (const auto& link : links) page += "<a href=\"" + web.Url(link) + "\">x</a>\r\n";
    page += "<a href=\"mailto:me@example.com\">m</a><a href=\"tel:+4930\">t</a>\r\n";
    // The script text holds a real server address, so following it by mistake would leave /js in
    // the server's counts.
    page += "<a href=\"javascript:open('" + web.Url("/js") + "')\">j</a>\r\n";
    page += "<img src=\"data:image/gif;base64,R0lGOD\"><a href=\"more.html\">more</a>\r\n";
    page += "</body></html>\r\n";
    std::ofstream(site / "web.html", std::ios::binary) << page;
    std::ofstream(site / "more.html", std::ios::binary)
        << "<a href=\"" + web.Url("/ok") + "\">again</a><a href=\"" + web.Url("/gone") +
               "\">again</a>\r\n";

    const std::vector<std::string> args = {"check",       Page("web.html"), "--set",
                                           "CHECK_URL=1", "--set",          "IGNORE_TOPICS=1",
                                           "--format",    "json",           "--quiet"};
    const ProcessResult r = Run(args);
    EXPECT_EQ(r.status, 1) << r.err;
    const ProcessResult parsed = RunProcess(
        "/usr/bin/python3",
        {"-c",
         "import json,sys; d=json.load(sys.stdin)['lists'];"
         "[print(r[r.index('/', 8):], f[f.rindex('/') + 1:], w) for r, f, w in "
         "zip(d['InvalidReferences'], d['InvalidReferencesFrom'], d['InvalidReferencesReason'])];"
         "print(sorted(d['IgnoredReferences']))"},
        r.out);
    EXPECT_EQ(parsed.out,
              // Of equal ignored entries the last one stays (the duplicate pass before the check).
              "/status/410 web.html HTTP 410\n/gone more.html HTTP 404\n"
              "['data:image/gif;base64,R0lGOD', \"javascript:open('" +
                  web.Url("/js") + "')\", 'mailto:me@example.com', 'tel:+4930']\n")
        << parsed.err << r.out;

    const std::string stats = web.Stats();
    for (const char* request : {"HEAD /ok 1", "HEAD /gone 1", "GET /gone 1", "HEAD /chain301/0 1",
                                "GET /no-head/ok 1", "HEAD /retry/429/1/k 2"}) {
        // The line end is part of the search, so an expected count of 1 cannot match 10.
        EXPECT_NE(stats.find(std::string("count ") + request + "\n"), std::string::npos)
            << request << "\n"
            << stats;
    }
    EXPECT_EQ(stats.find("/js"), std::string::npos) << stats;

    // The text report keeps its layout; the reasons stand among the messages.
    web.Stats(true);
    const ProcessResult text =
        Run({"check", Page("web.html"), "--set", "CHECK_URL=1", "--set", "SAVE_MESSAGES=1"});
    const std::size_t invalid = text.out.find("\r\nInvalid References Listing\r\n\r\n");
    // Stops here on a missing heading, since the row offset below would be computed from npos.
    ASSERT_NE(invalid, std::string::npos) << text.out;
    const std::size_t row = invalid + std::string("\r\nInvalid References Listing\r\n\r\n").size();
    EXPECT_EQ(text.out.substr(row, text.out.find("\r\n", row) - row),
              Page("web.html") + " \t" + web.Url("/status/410"));
    EXPECT_NE(text.out.find("\r\nStatus For " + web.Url("/status/410") + ": HTTP 410\r\n"),
              std::string::npos)
        << text.out;
}

}  // namespace
