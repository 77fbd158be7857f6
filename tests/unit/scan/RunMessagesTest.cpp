/*
 * Calls the engine's MessageHandler, mostly without a run, and checks the places a message can
 * reach: the message list, the view, the log file and the trace list. Options and the run mode
 * decide which of them get it, and a log that cannot be written must not keep the message from the
 * others. Two tests go further, with two programs sharing a data folder and with Stop called from
 * a second thread.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "EngineHarness.h"
#include "support/Numbered.h"

namespace zentrel::scan::testing {
namespace {

namespace fs = std::filesystem;

class RunMessagesTest : public ::testing::Test {
protected:
    // Gives "" for a missing log as well as for an empty one, so a test that the log was never
    // created has to ask the file system.
    std::string Log() const { return ReadBytes(h.data.Path() / "Zentrel.log"); }
    EngineHarness h;
};

TEST_F(RunMessagesTest, MessageListKeepsTheLast51OldestFirst) {
    for (int i = 1; i <= 60; ++i) h.engine->MessageHandler(false, zentrel::test::Numbered("m", i));
    const auto& list = h.program.Message;
    ASSERT_EQ(list.Count(), 51u);
    // 60 messages less the 51 kept means that m1 to m9 were dropped.
    EXPECT_EQ(list[0], "m10");
    EXPECT_EQ(list[50], "m60");
    // The first visible line moves down once a seventh message arrives, never past the end.
    EXPECT_EQ(list.TopIndex(), 50);
    EXPECT_EQ(h.view.messages.size(), 60u);
}

TEST_F(RunMessagesTest, TopIndexFollowsFromTheSeventhMessage) {
    for (int i = 1; i <= 8; ++i) h.engine->MessageHandler(false, "m");
    EXPECT_EQ(h.program.Message.TopIndex(), 2);
}

TEST_F(RunMessagesTest, DetailMessagesReachOnlyTheLogAndOnlyWithDebug) {
    h.program.options.LOG_FILE = 1;
    h.engine->MessageHandler(true, "hidden");
    EXPECT_EQ(Log(), "");
    h.program.options.DEBUG = 1;
    h.engine->MessageHandler(true, "detail");
    h.engine->MessageHandler(false, "normal");
    EXPECT_EQ(Log(), "detail\r\nnormal\r\n");
    ASSERT_EQ(h.program.Message.Count(), 1u);
    EXPECT_EQ(h.program.Message[0], "normal");
}

TEST_F(RunMessagesTest, NoLogWithoutLogFileSetting) {
    h.program.options.DEBUG = 1;
    h.engine->MessageHandler(false, "normal");
    EXPECT_FALSE(std::filesystem::exists(h.data.Path() / "Zentrel.log"));
}

TEST_F(RunMessagesTest, TraceCopyOnlyInRemoteRunsWithTheTraceWindow) {
    h.program.options.TRACE_WINDOW = 1;
    h.program.state.LocalMode = true;
    h.engine->MessageHandler(false, "local");
    EXPECT_TRUE(h.program.DebugList.Empty());
    h.program.state.LocalMode = false;
    h.engine->MessageHandler(false, "remote");
    ASSERT_EQ(h.program.DebugList.Count(), 1u);
    EXPECT_EQ(h.program.DebugList[0], "Zentrel : remote");
    h.program.options.TRACE_WINDOW = 0;
    h.engine->MessageHandler(false, "quiet");
    EXPECT_EQ(h.program.DebugList.Count(), 1u);
}

TEST_F(RunMessagesTest, AnUnwritableLogNeverStopsTheMessage) {
    h.program.options.LOG_FILE = 1;
    // The parent folder does not exist, so the log cannot be created there.
    h.program.dataFolder = h.data.Path() / "missing" / "folder";
    h.engine->MessageHandler(false, "still shown");
    ASSERT_EQ(h.program.Message.Count(), 1u);
    EXPECT_EQ(h.program.Message[0], "still shown");
}

TEST_F(RunMessagesTest, AFifoAtTheLogIsPassedOverWithoutWaiting) {
    h.program.options.LOG_FILE = 1;
    // Opening a FIFO for writing normally blocks until someone reads it. Nobody does here, so a
    // plain open would hang the test.
    ASSERT_EQ(::mkfifo((h.data.Path() / "Zentrel.log").c_str(), 0600), 0);
    h.engine->MessageHandler(false, "still shown");
    ASSERT_EQ(h.program.Message.Count(), 1u);
    EXPECT_EQ(h.program.Message[0], "still shown");
}

TEST_F(RunMessagesTest, TwoRunsAtOnceWriteTwoWholeLogs) {
    h.program.options.LOG_FILE = 1;
    TempFolder site;
    site.Write("index.html", "<img src=\"a.gif\">");
    const fs::path start = site.Path() / "index.html";
    ASSERT_EQ(h.RunLocal(start), RunOutcome::Finished);
    // The yardstick for the rest of the test. Both programs scan the same site, so their logs must
    // match this text byte for byte.
    const std::string alone = Log();
    ASSERT_NE(alone.find("Zentrel Finished\r\n"), std::string::npos);

    // A second run under the same data folder while the first still holds its log.
    EngineHarness second;
    // Both programs live in one process, so the hold on the log has to tell two holders apart even
    // when their process id is the same.
    second.program.dataFolder = h.data.Path();
    second.program.options.LOG_FILE = 1;
    ASSERT_EQ(second.RunLocal(start), RunOutcome::Finished);
    h.engine->MessageHandler(false, "first run goes on");
    EXPECT_EQ(Log(), alone + "first run goes on\r\n");
    const std::string own = "Zentrel-" + std::to_string(::getpid()) + ".log";
    const std::string said =
        "Zentrel.log is in use by another run: this run logs to " + (h.data.Path() / own).string();
    ASSERT_FALSE(second.view.messages.empty());
    // The notice precedes all messages of the run, and it is also the first line of the second
    // log.
    EXPECT_EQ(second.view.messages[0], said);
    EXPECT_EQ(ReadBytes(h.data.Path() / own), said + "\r\n" + alone);

    // The next run of the first program starts its log afresh; the second keeps its own.
    ASSERT_EQ(h.RunLocal(start), RunOutcome::Finished);
    // The line added between the two runs is gone, so the log was emptied and not appended to.
    EXPECT_EQ(Log(), alone);
    EXPECT_EQ(ReadBytes(h.data.Path() / own), said + "\r\n" + alone);
}

TEST_F(RunMessagesTest, ReportListMaximumPostsTheNameAndAddsNothing) {
    h.engine->ReportListMaximum("File List");
    ASSERT_EQ(h.view.messages.size(), 1u);
    EXPECT_EQ(h.view.messages[0], "Exceeded List Maximum (File List) - List Truncated");
    EXPECT_TRUE(h.program.FileList.Empty());
}

TEST_F(RunMessagesTest, StopFromAnotherThreadWhileMessagesArePosted) {
    h.program.options.LOG_FILE = 1;
    // Stop posts its message each time, even when the flag is already set: 200 stops and 200
    // messages give the 400 log lines counted below, while the list stays at its 51.
    std::thread stopper([&] {
        for (int i = 0; i < 200; ++i) h.engine->Stop();
    });
    for (int i = 0; i < 200; ++i) h.engine->MessageHandler(false, "run");
    stopper.join();
    EXPECT_TRUE(h.program.state.AbortFlag.load());
    EXPECT_EQ(h.program.Message.Count(), 51u);
    const std::string log = Log();
    std::size_t lines = 0;
    // Steps two characters on, past the line end just found.
    for (std::size_t p = log.find("\r\n"); p != std::string::npos; p = log.find("\r\n", p + 2)) {
        ++lines;
    }
    EXPECT_EQ(lines, 400u);
}

}  // namespace
}  // namespace zentrel::scan::testing
