/*
 * Runs CurlHttp against a local HttpServer that acts by the path asked for (delay, redirect,
 * stall, refusal) and counts what it receives. Tests compare the answer handed back with those
 * counters, so they see both the result and the number of requests spent on it. The fixture tests
 * share one server and restart its counters before each test. The CurlHttpHosts tests start their
 * own server with several hosts, because they measure how requests spread over hosts.
 */
#include "platform/CurlHttp.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <sstream>
#include <thread>

#include "support/Servers.h"

namespace zentrel::platform {
namespace {

using testsupport::HttpServer;
using Clock = std::chrono::steady_clock;

// Two seconds bound a whole transfer, so a stalled address ends soon enough for a test. The body
// bound is 1 << 20 = 1048576 bytes, the size the large-answer test expects. Retry settings keep
// the defaults of HttpLimits.
HttpLimits TestLimits() {
    HttpLimits limits;
    limits.connectSeconds = 2;
    limits.totalSeconds = 2;
    limits.maxBodyBytes = 1 << 20;
    return limits;
}

/// The value of the line "NAME... N" of the server's counters, 0 when there is none.
int Counter(const std::string& stats, const std::string& name) {
    std::istringstream lines(stats);
    for (std::string line; std::getline(lines, line);) {
        // The added space stops a name from matching a longer one: "port 80" does not match "port
        // 8080 2". For "highest 6" the text from position 8 on is "6".
        if (line.rfind(name + " ", 0) == 0) return std::stoi(line.substr(name.size() + 1));
    }
    return 0;
}

class CurlHttpTest : public ::testing::Test {
protected:
    // GoogleTest calls this once per suite, so the parameterized suite derived from this fixture
    // gets a server of its own. The pointer is free to be set again because the teardown of the
    // suite before has run.
    static void SetUpTestSuite() { s_server = new HttpServer(); }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }
    // Restarts the counters. Without it a path such as /ok, which several tests ask for, would
    // carry its earlier requests into the exact counts expected below.
    void SetUp() override { s_server->Stats(true); }
    static HttpServer* s_server;
};
HttpServer* CurlHttpTest::s_server = nullptr;

// One address and its expected outcome. The status is 0 where the transfer fails, and an empty
// request list leaves the requests unchecked.
struct AnswerCase {
    const char* path;
    bool transferOk;
    long status;
    /// The requests the address cost, as the server counted them ("HEAD /ok", ...).
    std::vector<const char*> requests;
};

// GoogleTest finds this by the argument's type and prints the path for a failing case, not the raw
// bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.path; }

class CurlHttpAnswerTest : public CurlHttpTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CurlHttpAnswerTest, FinalAnswerAndTheRequestsItTook) {
    const AnswerCase& c = GetParam();
    CurlHttp http(TestLimits());
    const HttpAnswer answer = http.Fetch(s_server->Url(c.path));
    EXPECT_EQ(answer.transferOk, c.transferOk) << answer.error;
    EXPECT_EQ(answer.status, c.status);
    // An error text is present exactly when the transfer failed. A 404 or 500 is a complete answer
    // and has none.
    EXPECT_EQ(answer.error.empty(), c.transferOk);
    const std::string stats = s_server->Stats();
    // Each listed request must have arrived exactly once, so a needless repeat fails as well as a
    // missing one. Requests not listed go unnoticed.
    for (const char* request : c.requests)
        EXPECT_EQ(Counter(stats, std::string("count ") + request), 1) << request << "\n" << stats;
}

// A plain 200 costs one HEAD, while 404 and 410 are confirmed by a GET before they count. Ten
// redirects are followed and the eleventh fails: /chain/10 arrives at /chain/0, /chain/11 gives
// status 0. A host that keeps answering 429 ends as a 429 answer, not as a failed transfer.
INSTANTIATE_TEST_SUITE_P(
    Answers, CurlHttpAnswerTest,
    ::testing::Values(AnswerCase{"/ok", true, 200, {"HEAD /ok"}},
                      AnswerCase{"/gone", true, 404, {"HEAD /gone", "GET /gone"}},
                      AnswerCase{"/status/410", true, 410, {"HEAD /status/410", "GET /status/410"}},
                      AnswerCase{"/status/500", true, 500, {}},
                      AnswerCase{"/moved", true, 200, {"HEAD /moved", "HEAD /ok"}},
                      AnswerCase{
                          "/chain301/3", true, 200, {"HEAD /chain301/3", "HEAD /chain301/0"}},
                      AnswerCase{"/chain/10", true, 200, {"HEAD /chain/0"}},
                      AnswerCase{"/chain/11", false, 0, {}}, AnswerCase{"/loop", false, 0, {}},
                      AnswerCase{"/to-file", false, 0, {}},
                      AnswerCase{"/no-head/ok", true, 200, {"HEAD /no-head/ok", "GET /no-head/ok"}},
                      AnswerCase{"/retry/429/1/a", true, 200, {}},
                      AnswerCase{"/retry/503/0/b", true, 200, {}},
                      AnswerCase{"/always/429/0", true, 429, {}},
                      AnswerCase{"/stall", false, 0, {"HEAD /stall"}}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) {
        // GoogleTest wants unique names without slashes: "/retry/429/1/a" becomes "retry4291a".
        // Two paths that differ only in punctuation would collide.
        std::string name;
        // The cast matters because std::isalnum is undefined for a negative char.
        for (const char* c = info.param.path; *c != '\0'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST_F(CurlHttpTest, AGetAfterARefusedHeadBringsThePage) {
    CurlHttp http(TestLimits());
    // The body can only come from the GET, since a HEAD answer carries none.
    EXPECT_NE(http.Fetch(s_server->Url("/no-head/ok")).body.find("fine"), std::string::npos);
    EXPECT_NE(http.Fetch(s_server->Url("/gone-text")).body.find("404 File Not Found"),
              std::string::npos);
    EXPECT_TRUE(http.Fetch(s_server->Url("/ok")).body.empty()) << "HEAD brings no body";
}

TEST_F(CurlHttpTest, RetriesWaitWhatTheHostAsksAndNoLonger) {
    CurlHttp http(TestLimits());
    const auto start = Clock::now();
    const HttpAnswer answer = http.Fetch(s_server->Url("/retry/429/1/wait"));
    const auto waited = Clock::now() - start;
    EXPECT_EQ(answer.status, 200);
    // The host asks for one second. The bound sits 50 ms lower to leave room for timer rounding.
    EXPECT_GE(waited, std::chrono::milliseconds(950));
    // Two requests: the refused one and its single repeat.
    EXPECT_EQ(Counter(s_server->Stats(), "count HEAD /retry/429/1/wait"), 2);

    // An HTTP date is honoured as the seconds until then (whole seconds: 2 s ahead waits 1-2 s).
    const auto dated = Clock::now();
    EXPECT_EQ(http.Fetch(s_server->Url("/retry-date/503/2/date")).status, 200);
    EXPECT_GE(Clock::now() - dated, std::chrono::milliseconds(950));
    EXPECT_LT(Clock::now() - dated, std::chrono::seconds(4));
    EXPECT_EQ(Counter(s_server->Stats(), "count HEAD /retry-date/503/2/date"), 2);

    // A wait beyond the bound is cut to it; the retries end with the host's last answer.
    HttpLimits limits = TestLimits();
    // The host asks for 3600 s, which is cut to 1 s. With one retry allowed that makes two
    // requests and about one second in total, well below the 3 s checked.
    limits.maxRetryWaitSeconds = 1;
    limits.maxRetries = 1;
    CurlHttp bounded(limits);
    const auto again = Clock::now();
    EXPECT_EQ(bounded.Fetch(s_server->Url("/always/503/3600")).status, 503);
    EXPECT_LT(Clock::now() - again, std::chrono::seconds(3));
    EXPECT_EQ(Counter(s_server->Stats(), "count HEAD /always/503/3600"), 2);
}

TEST_F(CurlHttpTest, OnlyHttpAddressesAreFetched) {
    CurlHttp http(TestLimits());
    // The last address has an accepted scheme but a port that refuses, so a failed connection must
    // look the same to the caller as a refused scheme: no transfer, a reason, no body.
    const std::vector<std::string> urls{
        "file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "",
        "http://127.0.0.1:" + std::to_string(testsupport::RefusedPort()) + "/"};
    for (const auto& url : urls) {
        const HttpAnswer answer = http.Fetch(url);
        EXPECT_FALSE(answer.transferOk) << url;
        EXPECT_FALSE(answer.error.empty()) << url;
        EXPECT_TRUE(answer.body.empty()) << url;
    }
}

TEST_F(CurlHttpTest, ALargeAnswerIsCutAtTheLimitAndStillAnswers) {
    CurlHttp http(TestLimits());
    // The refused HEAD forces a GET, the only way a body arrives here.
    const HttpAnswer answer = http.Fetch(s_server->Url("/no-head/big/5000000"));
    EXPECT_TRUE(answer.transferOk) << answer.error;
    EXPECT_EQ(answer.status, 200);
    // Of 5000000 bytes exactly 1048576 are kept, and the cut does not turn the answer into a
    // failure.
    EXPECT_EQ(answer.body.size(), std::size_t{1} << 20);
}

TEST_F(CurlHttpTest, AStallCostsOnlyItsOwnTimeAndStopEndsTheWait) {
    CurlHttp http(TestLimits());
    const auto start = Clock::now();
    const auto answers =
        http.FetchAll({s_server->Url("/stall"), s_server->Url("/ok"), s_server->Url("/gone")}, {});
    // The stall uses up its 2 s limit and 1.5 s remain as slack. Trying it a second time would
    // need 4 s and fail here.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(3500));
    EXPECT_FALSE(answers[0].transferOk);
    // Leaving out the first letter accepts both "Timeout" and "timeout".
    EXPECT_NE(answers[0].error.find("imeout"), std::string::npos) << answers[0].error;
    EXPECT_EQ(answers[1].status, 200);
    EXPECT_EQ(answers[2].status, 404);

    // With 600 s allowed, the stalled transfer cannot end by its own limit during the test, so the
    // flag has to end it. The second address covers a stop during the wait before a retry.
    HttpLimits patient = TestLimits();
    patient.totalSeconds = 600;
    CurlHttp slow(patient);
    std::atomic<bool> stop{false};
    slow.SetStopFlag(&stop);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop = true;
    });
    const auto stopped = Clock::now();
    const auto cut = slow.FetchAll({s_server->Url("/stall"), s_server->Url("/retry/429/600/s")},
                                   {.parallel = 8});
    const auto took = Clock::now() - stopped;
    // Joined before the checks: the thread refers to the local flag, and destroying a joinable
    // std::thread ends the program.
    stopper.join();
    EXPECT_LT(took, std::chrono::milliseconds(1300));
    EXPECT_FALSE(cut[0].transferOk);
    EXPECT_FALSE(cut[1].transferOk);
}

TEST(CurlHttpHosts, AHostThatTimedOutTwiceIsNotAskedAgain) {
    HttpServer hosts(2);
    hosts.Stats(true);
    std::vector<std::string> urls;
    for (int i = 0; i < 10; ++i) urls.push_back(hosts.Url("/stall/" + std::to_string(i)));
    // A delay of 2500 ms exceeds the 2 s limit, so the second host times out once, with its own
    // timeout error.
    urls.push_back(hosts.Url("/delay/2500/late", 1));
    CurlHttp http(TestLimits());
    const auto answers = http.FetchAll(urls, {.parallel = 64});
    int timedOut = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_FALSE(answers[i].transferOk);
        // The eight addresses given up without a request carry this exact text. The other two must
        // report a real timeout.
        if (answers[i].error != "host not answering") {
            ++timedOut;
            EXPECT_NE(answers[i].error.find("imeout"), std::string::npos) << answers[i].error;
        }
    }
    EXPECT_EQ(timedOut, 2);
    // The other host is judged on its own answers.
    EXPECT_FALSE(answers[10].transferOk);
    EXPECT_NE(answers[10].error.find("imeout"), std::string::npos) << answers[10].error;
    const std::string stats = hosts.Stats();
    int asked = 0;
    // The sum over the ten paths shows on the server's side that only two requests went out,
    // whichever two they were.
    for (int i = 0; i < 10; ++i) asked += Counter(stats, "count HEAD /stall/" + std::to_string(i));
    EXPECT_EQ(asked, 2) << stats;
}

TEST(CurlHttpHosts, AtMostTwoPerHostAndTheSettingOverAll) {
    HttpServer hosts(5);
    hosts.Stats(true);
    std::vector<std::string> urls;
    for (int i = 0; i < 20; ++i) {
        // The remainder spreads 20 addresses as four per host, and 300 ms keeps requests open long
        // enough to overlap.
        urls.push_back(hosts.Url("/delay/300/answer" + std::to_string(i), i % 5));
    }
    CurlHttp http(TestLimits());
    const auto answers = http.FetchAll(urls, {.parallel = 6});
    ASSERT_EQ(answers.size(), urls.size());
    for (const auto& answer : answers) EXPECT_EQ(answer.status, 200) << answer.error;
    const std::string stats = hosts.Stats();
    int busiest = 0;
    for (std::size_t host = 0; host < 5; ++host) {
        // The counter lines name a host by its port, the text after the last colon of its bare
        // address.
        const std::string port = hosts.Url("", host).substr(hosts.Url("", host).rfind(':') + 1);
        const int highest = Counter(stats, "port " + port);
        EXPECT_LE(highest, 2) << stats;
        busiest = std::max(busiest, highest);
    }
    EXPECT_EQ(busiest, 2) << stats;
    EXPECT_LE(Counter(stats, "highest"), 6) << stats;
    // Five hosts at two each could reach ten, so the setting of 6 is the tighter bound. More than
    // two at once shows that hosts are served side by side.
    EXPECT_GT(Counter(stats, "highest"), 2) << stats;

    // One host alone gets two at once, never more, whatever the setting allows.
    hosts.Stats(true);
    std::vector<std::string> one(8, "");
    for (int i = 0; i < 8; ++i) one[i] = hosts.Url("/delay/200/x" + std::to_string(i));
    http.FetchAll(one, {.parallel = 8});
    EXPECT_EQ(Counter(hosts.Stats(), "highest"), 2);
}

}  // namespace
}  // namespace zentrel::platform
