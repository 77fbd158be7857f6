/*
 * Checks the verdict on HTTP answers that are built by hand, so nothing is fetched. Each row goes
 * through CheckURL, which returns pass or fail and reports messages, and through CheckFailure,
 * which returns the reason, and the two must agree.
 */
#include <gtest/gtest.h>

#include "RefsWorld.h"
#include "refs/CheckURL.h"

namespace zentrel::refs::test {
namespace {

struct AnswerCase {
    const char* name;
    platform::HttpAnswer answer;
    /// Why the check fails; empty when it passes.
    const char* failure;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class CheckURLJudgement : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CheckURLJudgement, JudgesTheAnswer) {
    RefsWorld world;
    const std::string url = "http://example.com/page.html";
    const std::string failure = GetParam().failure;
    EXPECT_EQ(CheckURL(url, GetParam().answer, world.services), failure.empty());
    EXPECT_EQ(CheckFailure(GetParam().answer), failure);
    // The whole message list is compared, so order and count matter: a pass leaves one message, a
    // failure adds a second one with the reason.
    std::vector<std::pair<bool, std::string>> expected = {
        {false, "Check For " + url + (failure.empty() ? " Passed" : " Failed")}};
    if (!failure.empty()) expected.emplace_back(false, "Status For " + url + ": " + failure);
    EXPECT_EQ(world.services.messages, expected);
}

// Statuses fail from 400 on: 399 and an unfollowed 302 pass. The not-found text fails a 200 only
// in its exact wording and case. A failed transfer outweighs a status of 200, and "no answer"
// stands in when it brings no error text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckURLJudgement,
    ::testing::Values(
        AnswerCase{"Ok", {true, 200, "<html>fine</html>", ""}, ""},
        AnswerCase{"OkEmptyBody", {true, 200, "", ""}, ""},
        AnswerCase{"NoContent", {true, 204, "", ""}, ""},
        AnswerCase{"OtherNotFoundWording", {true, 200, "Page not found", ""}, ""},
        AnswerCase{"NotFoundTextWithOk",
                   {true, 200, "<h1>404 File Not Found</h1>", ""},
                   "HTTP 200, page says 404 File Not Found"},
        AnswerCase{"NotFoundTextOtherCase", {true, 200, "404 file not found", ""}, ""},
        AnswerCase{"Status404", {true, 404, "Not Found", ""}, "HTTP 404"},
        AnswerCase{"Status410", {true, 410, "", ""}, "HTTP 410"},
        AnswerCase{"Status400", {true, 400, "", ""}, "HTTP 400"},
        AnswerCase{"Status399", {true, 399, "", ""}, ""},
        AnswerCase{"Status500", {true, 500, "oops", ""}, "HTTP 500"},
        AnswerCase{"UnfollowedRedirect", {true, 302, "", ""}, ""},
        AnswerCase{
            "TransferError", {false, 0, "", "Could not resolve host"}, "Could not resolve host"},
        AnswerCase{"TransferErrorWithBody", {false, 200, "partial", "timeout"}, "timeout"},
        AnswerCase{"TransferErrorWithoutText", {false, 0, "", ""}, "no answer"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zentrel::refs::test
