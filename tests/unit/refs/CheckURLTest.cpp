#include <gtest/gtest.h>

#include "RefsWorld.h"
#include "refs/CheckURL.h"

namespace zentrel::refs::test {
namespace {

struct AnswerCase {
    const char* name;
    platform::HttpAnswer answer;
    bool passed;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class CheckURLJudgement : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CheckURLJudgement, JudgesTheAnswer) {
    RefsWorld world;
    const std::string url = "http://example.com/page.html";
    EXPECT_EQ(CheckURL(url, GetParam().answer, world.services), GetParam().passed);
    const std::vector<std::pair<bool, std::string>> expected = {
        {false, "Check For " + url + (GetParam().passed ? " Passed" : " Failed")}};
    EXPECT_EQ(world.services.messages, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckURLJudgement,
    ::testing::Values(
        AnswerCase{"Ok", {true, 200, "<html>fine</html>", ""}, true},
        AnswerCase{"OkEmptyBody", {true, 200, "", ""}, true},
        AnswerCase{"NoContent", {true, 204, "", ""}, true},
        AnswerCase{"OtherNotFoundWording", {true, 200, "Page not found", ""}, true},
        AnswerCase{"NotFoundTextWithOk", {true, 200, "<h1>404 File Not Found</h1>", ""}, false},
        AnswerCase{"NotFoundTextOtherCase", {true, 200, "404 file not found", ""}, true},
        AnswerCase{"Status404", {true, 404, "Not Found", ""}, false},
        AnswerCase{"Status400", {true, 400, "", ""}, false},
        AnswerCase{"Status399", {true, 399, "", ""}, true},
        AnswerCase{"Status500", {true, 500, "oops", ""}, false},
        AnswerCase{"UnfollowedRedirect", {true, 302, "", ""}, true},
        AnswerCase{"TransferError", {false, 0, "", "Could not resolve host"}, false},
        AnswerCase{"TransferErrorWithBody", {false, 200, "partial", "timeout"}, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zentrel::refs::test
