#include "platform/CurlHttp.h"

#include <gtest/gtest.h>

#include <cctype>

#include "support/Servers.h"

namespace zentrel::platform {
namespace {

using testsupport::HttpServer;

HttpLimits TestLimits() {
    HttpLimits limits;
    limits.connectSeconds = 2;
    limits.totalSeconds = 2;
    limits.maxBodyBytes = 1 << 20;
    return limits;
}

class CurlHttpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = new HttpServer(); }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }
    static HttpServer* s_server;
};
HttpServer* CurlHttpTest::s_server = nullptr;

struct AnswerCase {
    const char* path;
    bool transferOk;
    long status;
    const char* bodyPart;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.path; }

class CurlHttpAnswerTest : public CurlHttpTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CurlHttpAnswerTest, FinalAnswerAfterRedirects) {
    const AnswerCase& c = GetParam();
    CurlHttp http(TestLimits());
    const HttpAnswer answer = http.Fetch(s_server->Url(c.path));
    EXPECT_EQ(answer.transferOk, c.transferOk) << answer.error;
    EXPECT_EQ(answer.status, c.status);
    EXPECT_NE(answer.body.find(c.bodyPart), std::string::npos) << answer.body;
    EXPECT_EQ(answer.error.empty(), c.transferOk);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CurlHttpAnswerTest,
    ::testing::Values(AnswerCase{"/ok", true, 200, "fine"},
                      AnswerCase{"/gone-text", true, 404, "404 File Not Found"},
                      AnswerCase{"/gone", true, 404, "Nothing here"},
                      AnswerCase{"/text-on-200", true, 200, "404 File Not Found"},
                      AnswerCase{"/empty", true, 200, ""},
                      AnswerCase{"/status/500", true, 500, "status"},
                      AnswerCase{"/moved", true, 200, "fine"},
                      AnswerCase{"/chain/10", true, 200, "end of chain"},
                      AnswerCase{"/chain/11", false, 0, ""}, AnswerCase{"/loop", false, 0, ""},
                      AnswerCase{"/to-file", false, 0, ""}, AnswerCase{"/stall", false, 0, ""}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) {
        std::string name;
        for (const char* c = info.param.path; *c != '\0'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

TEST_F(CurlHttpTest, OnlyHttpAddressesAreFetched) {
    CurlHttp http(TestLimits());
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
    const HttpAnswer answer = http.Fetch(s_server->Url("/big/5000000"));
    EXPECT_TRUE(answer.transferOk) << answer.error;
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body.size(), std::size_t{1} << 20);
}

TEST_F(CurlHttpTest, FetchAllKeepsTheOrderAndBoundsTheTransfers) {
    CurlHttp http(TestLimits());
    std::vector<std::string> urls;
    for (int i = 0; i < 24; ++i)
        urls.push_back(s_server->Url("/delay/" + std::to_string(((i * 37) % 5) * 60) + "/answer" +
                                     std::to_string(i)));
    urls.push_back(s_server->Url("/gone"));
    urls.push_back("file:///etc/hostname");
    const std::vector<HttpAnswer> answers = http.FetchAll(urls);
    ASSERT_EQ(answers.size(), urls.size());
    for (int i = 0; i < 24; ++i) EXPECT_EQ(answers[i].body, "answer" + std::to_string(i));
    EXPECT_EQ(answers[24].status, 404);
    EXPECT_FALSE(answers[25].transferOk);

    const int highest = std::stoi(http.Fetch(s_server->Url("/max-concurrent")).body);
    EXPECT_GT(highest, 1);
    EXPECT_LE(highest, TestLimits().parallel);
    EXPECT_TRUE(http.FetchAll({}).empty());
}

}  // namespace
}  // namespace zentrel::platform
