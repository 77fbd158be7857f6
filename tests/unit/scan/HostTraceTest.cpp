/*
 * Checks how FTP dialogue text becomes lines of the trace list, how the list is saved, and how the
 * server's reply about the current directory completes the start path. Tests either call Trace
 * directly or give the FTP double a dialogue of operation codes and texts, which it plays to the
 * engine when it connects. That reply changes the start path only within a run begun by
 * HostHandler; a bare FtpConnect just traces it.
 */
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "scan/HostTrace.h"
#include "support/CaseNames.h"

namespace zentrel::scan::testing {
namespace {

class HostTraceTest : public ::testing::Test {
protected:
    EngineHarness h;
};

// The password is cut before the line is stored, also when PASS is the second line of one event,
// so it cannot reach the list or a file saved from it.
TEST_F(HostTraceTest, PasswordLineShowsAsPassAlone) {
    h.engine->Trace("PASS secret\r\n");
    h.engine->Trace("USER me\r\nPASS secret2\r\n");
    const auto& list = h.program.DebugList.Items();
    EXPECT_EQ(list, (std::vector<std::string>{"PASS", "USER me", "PASS"}));
}

TEST_F(HostTraceTest, TwoLinesOfOneEventAndTheSecondIsSelected) {
    h.engine->Trace("220 hello\r\n220 again");
    // An event with no CR LF at all is traced whole, unlike the unfinished tail of the event
    // before it.
    h.engine->Trace("331 Password required");
    const auto& list = h.program.DebugList;
    // Text after the last CR LF of an event that has one is not traced.
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list[0], "220 hello");
    EXPECT_EQ(list[1], "331 Password required");
    EXPECT_EQ(list.Selected(), 1);
    h.engine->Trace("a\r\nb\r\n");
    EXPECT_EQ(list.SelectedText(), "b");
}

TEST_F(HostTraceTest, RollRemovesOneOldLinePerCall) {
    for (int i = 0; i < 51; ++i) h.engine->Trace("line " + std::to_string(i));
    EXPECT_EQ(h.program.DebugList.Count(), 51u);
    h.engine->Trace("x\r\ny\r\n");
    ASSERT_EQ(h.program.DebugList.Count(), 52u);
    EXPECT_EQ(h.program.DebugList[0], "line 1");
}

struct ReplyCase {
    std::string line;
    std::string startPath;
    std::string expected;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.line << " with " << c.startPath; }

class FtpReplyTest : public ::testing::TestWithParam<ReplyCase> {};

// The host name makes this a host run, so HostHandler connects and the scripted reply arrives
// while the run is active. Its outcome is not checked, only the path it leaves behind.
TEST_P(FtpReplyTest, CurrentDirectoryReplyCompletesTheStartPath) {
    EngineHarness h;
    h.program.profile.HOST_NAME = "ftp.example.com";
    h.program.profile.START_PATH = GetParam().startPath;
    h.ftp.connectDialogue = {{platform::FtpXCtl::kOperationPwd, GetParam().line}};
    h.engine->HostHandler();
    EXPECT_EQ(h.program.profile.START_PATH, GetParam().expected);
}

TEST(FtpReplyOutsideARun, LeavesTheStartPathAlone) {
    // A later connection (a host delete) must not put the login directory in front again.
    EngineHarness h;
    // The path is already complete; joining it again would give /home/u/home/u/www/index.html.
    h.program.profile.START_PATH = "/home/u/www/index.html";
    h.ftp.connectDialogue = {{platform::FtpXCtl::kOperationPwd, "257 \"/home/u\"\r\n"}};
    h.ftp.FtpConnect();
    EXPECT_EQ(h.program.profile.START_PATH, "/home/u/www/index.html");
    ASSERT_EQ(h.program.DebugList.Count(), 1u);
}

// The directory is the text between the quotes, and it goes in front even of a start path that
// begins with a slash. With no closing quote the rest of the line is taken less its last
// character, so "/home/u is cwd" gives "/home/u is cw". A reply with no quote, or with nothing
// after it, leaves the path alone.
INSTANTIATE_TEST_SUITE_P(
    Replies, FtpReplyTest,
    ::testing::Values(
        ReplyCase{"257 \"/\" is current directory\r\n", "/www/index.html", "/www/index.html"},
        ReplyCase{"257 \"/home/u\" is cwd\r\n", "www/index.html", "/home/u/www/index.html"},
        ReplyCase{"257 \"/home/u\" is cwd\r\n", "/www/index.html", "/home/u/www/index.html"},
        ReplyCase{"257 \"/home/u/\"\r\n", "www/index.html", "/home/u/www/index.html"},
        ReplyCase{"257 no quotes here\r\n", "/www/index.html", "/www/index.html"},
        ReplyCase{"257 \"/home/u is cwd\r\n", "www/i.html", "/home/u is cw/www/i.html"},
        ReplyCase{"257 \"\r\n", "/www/index.html", "/www/index.html"},
        ReplyCase{"PWD\r\n", "/www/index.html", "/www/index.html"}),
    zentrel::test::NumberedName{});

// The reply text is the familiar one, but it comes under operation code 0: it is stored without
// its CR LF and the relative start path stays relative.
TEST_F(HostTraceTest, RepliesDuringOtherOperationsOnlyTrace) {
    h.program.profile.START_PATH = "www/index.html";
    h.ftp.connectDialogue = {{0, "257 \"/home/u\"\r\n"}};
    h.ftp.FtpConnect();
    EXPECT_EQ(h.program.profile.START_PATH, "www/index.html");
    ASSERT_EQ(h.program.DebugList.Count(), 1u);
    EXPECT_EQ(h.program.DebugList[0], "257 \"/home/u\"");
}

TEST_F(HostTraceTest, SavedTraceHasTheHeaderAndCrLfLines) {
    h.program.profile.HOST_NAME = "ftp.example.com";
    h.program.profile.START_PATH = "/www/index.html";
    h.engine->Trace("220 ready");
    // The file repeats the stored lines, so the password is already gone when SaveTrace writes
    // them.
    h.engine->Trace("PASS hunter2");
    const auto file = h.data.Path() / "trace.txt";
    h.engine->SaveTrace(file);
    EXPECT_EQ(ReadBytes(file),
              "Zentrel Version 3.5.0\r\nTrace For ftp.example.com\r\n"
              "Start URL /www/index.html\r\n\r\n220 ready\r\nPASS\r\n");
}

// The parent folders do not exist, so the file cannot be opened. The failure is added to the trace
// as a line of its own and also reaches the view.
TEST_F(HostTraceTest, TraceThatCannotBeSavedSaysSo) {
    h.engine->Trace("220 ready");
    h.engine->SaveTrace(h.data.Path() / "no" / "such" / "trace.txt");
    ASSERT_EQ(h.program.DebugList.Count(), 2u);
    EXPECT_EQ(h.program.DebugList[1], "Unable to save trace window");
    EXPECT_EQ(h.view.calls.back(), "Trace Unable to save trace window");
}

TEST(HostPathJoin, ExactlyOneSlash) {
    EXPECT_EQ(JoinHostPath("/", "/www/a.html"), "/www/a.html");
    EXPECT_EQ(JoinHostPath("/home/u", "www/a.html"), "/home/u/www/a.html");
    EXPECT_EQ(JoinHostPath("/home/u/", "www/a.html"), "/home/u/www/a.html");
    // An empty directory adds no slash, so a relative path stays relative.
    EXPECT_EQ(JoinHostPath("", "www/a.html"), "www/a.html");
}

}  // namespace
}  // namespace zentrel::scan::testing
