/*
 * Runs the engine's HostHandler in remote mode against a scripted FTP component and a table of web
 * answers. The fixture sets up a small site that finishes normally; a test changes one part of it
 * before the run, then compares the outcome, the posted messages, the component's call log and the
 * result lists. Many comparisons are exact and ordered, so a new message or call in the engine
 * shows up here. The listings and the files are separate tables, so a file can be listed and still
 * fail to be fetched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "EngineHarness.h"

namespace zentrel::scan::testing {
namespace {

using Strings = std::vector<std::string>;

// Builds a Unix-style listing line with the size right-aligned in ten columns: 4711 gets six
// blanks before it. The size must not be negative; an int from zero up has at most ten digits, so
// the number of blanks cannot drop below zero.
std::string FileLine(const std::string& name, int size) {
    std::string sizeText = std::to_string(size);
    return "-rw-r--r--   1 user     group   " + std::string(10 - sizeText.size(), ' ') + sizeText +
           " Jan 01 12:00 " + name + "\r\n";
}

// A page padded with blanks to the size its listing line gives: a shorter one was cut short.
std::string Page(std::string content, std::size_t size) {
    // The larger of the two lengths is used, so content longer than the listed size is kept whole.
    content.resize(std::max(size, content.size()), ' ');
    return content;
}

std::string DirLine(const std::string& name) {
    return "drwxr-xr-x   2 user     group         4096 Jan 01 12:00 " + name + "\r\n";
}

class RemoteRunTest : public ::testing::Test {
protected:
    RemoteRunTest() {
        common::SiteProfile& profile = h.program.profile;
        profile.HOST_NAME = "ftp.example.com";
        profile.USER_NAME = "me";
        profile.USER_PASSWORD = "s3cret";
        profile.START_PATH = "/www/index.html";
        // Trace, log and debug output are all on, so the tests see everything a run writes,
        // including the search for the password.
        h.program.options.TRACE_WINDOW = 1;
        h.program.options.LOG_FILE = 1;
        h.program.options.DEBUG = 1;
        h.program.options.SOUND = 1;
        // Each line carries the operation code that the component reports while the line is
        // raised. The PWD reply must stay last: one test rewrites the final entry, and another
        // keeps only the first five to leave the directory query out.
        h.ftp.connectDialogue = {{0, "220 Welcome"},
                                 {0, "USER me"},
                                 {0, "331 Password required"},
                                 {0, "PASS s3cret"},
                                 {0, "230 Logged in"},
                                 {10, "PWD"},
                                 {10, "257 \"/\" is the current directory"}};
        // The listings decide which references are valid. No page links to old.txt, so it is the
        // one unused file.
        h.ftp.listings["/www/"] = {DirLine("images"), FileLine("index.html", 4711),
                                   FileLine("about.html", 100), FileLine("old.txt", 289)};
        h.ftp.listings["/www/images/"] = {FileLine("logo.gif", 50)};
        // Two of the four references, images/none.gif and gone.html, are in no listing and end up
        // invalid. The padding brings the page to the 4711 bytes listed above.
        h.ftp.files["/www/index.html"] = Page(
            "<a href=\"about.html\"><img src=\"images/logo.gif\"><img src=\"images/none.gif\">"
            "<a href=\"gone.html\">",
            4711);
        h.ftp.files["/www/about.html"] = Page("<a href=\"index.html\">", 100);
    }
    bool Posted(const std::string& text) const {
        return std::find(h.view.messages.begin(), h.view.messages.end(), text) !=
               h.view.messages.end();
    }
    EngineHarness h;
};

TEST_F(RemoteRunTest, FailedConnectionMessageOrder) {
    // The dialogue still plays and nothing is thrown; the component merely answers that it is not
    // connected. That ends in Aborted, while a thrown connection error ends in Failed.
    h.ftp.connects = false;
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Aborted);
    EXPECT_EQ(
        h.view.messages,
        (Strings{"Checking /www/index.html on ftp.example.com", "Zentrel running in Remote Mode",
                 "Starting...", "Unable to connect", "Checking For /www/index.html",
                 "Unable to locate Start File - Aborting", "Zentrel Aborted"}));
    // There was no connection, so there is nothing to disconnect.
    EXPECT_EQ(std::count(h.ftp.calls.begin(), h.ftp.calls.end(), "Disconnect"), 0);
    EXPECT_EQ(std::count(h.view.calls.begin(), h.view.calls.end(), "Display"), 0);
    EXPECT_EQ(h.sound.played, (Strings{"fastchug.WAV", "moo.WAV"}));
}

TEST_F(RemoteRunTest, StopFromAnotherThreadIsCopiedToTheTraceOfARemoteRun) {
    // The hook runs inside the run's own progress update. Joining the thread there means that Stop
    // has returned before the run goes on, and that Stop must not wait for the run, or both would
    // hang. The flag check limits this to one Stop.
    h.view.onUpdate = [&](int, int) {
        if (!h.program.state.AbortFlag.load()) std::thread([&] { h.engine->Stop(); }).join();
    };
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Aborted);
    EXPECT_TRUE(Posted("Stopping Zentrel...Please Wait"));
    const Strings& trace = h.program.DebugList.Items();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "Zentrel : Stopping Zentrel...Please Wait"),
              trace.end());
}

TEST_F(RemoteRunTest, ConnectionSequenceAndAFinishedRun) {
    // These settings differ from the fixture's so that the optional calls, passive mode, port and
    // account, appear in the log.
    h.program.profile.GET_STATS = 1;
    h.program.profile.DISABLE_PASV = 1;
    h.program.profile.HOST_PORT = 2121;
    h.program.profile.ACCOUNT_NAME = "acct";
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Finished);
    const Strings& calls = h.ftp.calls;
    // Everything about the host and the login has to be set before Connect; the numeric options
    // follow it.
    EXPECT_EQ(Strings(calls.begin(), calls.begin() + 11),
              (Strings{"TransferMaximum 67108864", "NoPassive 1", "Host ftp.example.com",
                       "Port 2121", "User me", "Password", "Account acct", "Connect", "Options 1,1",
                       "Connected?", "Get /www/index.html"}));
    // The start file is fetched twice: the early check and the scan.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Get /www/index.html"), 2);
    // After a finished run the component is disconnected without asking.
    EXPECT_EQ(calls.back(), "Disconnect");
    EXPECT_NE(calls[calls.size() - 2], "Connected?");
    const common::Program& p = h.program;
    // Each entry is the path followed by the size in nine digits, so 100 becomes 000000100. Files
    // are sorted within their directory, and the directories follow in the order they were listed:
    // a sort over whole paths would put images/logo.gif before index.html.
    EXPECT_EQ(p.FileSizes.Items(),
              (Strings{"/www/about.html000000100", "/www/index.html000004711",
                       "/www/old.txt000000289", "/www/images/logo.gif000000050"}));
    // Sorted by path and not in page order, where none.gif comes before gone.html.
    EXPECT_EQ(p.InvalidReferences.Items(), (Strings{"/www/gone.html", "/www/images/none.gif"}));
    EXPECT_EQ(p.UnusedList.Items(), Strings{"/www/old.txt"});
    // 5150 bytes over both directories, with the unused 289 included.
    EXPECT_EQ(p.state.TotalFileBytes, 4711 + 100 + 289 + 50);
    EXPECT_EQ(p.state.TotalUnusedBytes, 289);
    EXPECT_EQ(h.view.messages.back(), "Zentrel Finished");
    EXPECT_EQ(std::count(h.view.calls.begin(), h.view.calls.end(), "ShowTrace"), 1);
}

TEST_F(RemoteRunTest, ThePasswordReachesNoTraceLogOrMessage) {
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Finished);
    const auto& trace = h.program.DebugList.Items();
    // The scripted line was "PASS s3cret". The trace keeps the command, so the login can still be
    // followed, and drops what comes after it.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "PASS"), trace.end());
    EXPECT_NE(std::find(trace.begin(), trace.end(), "Zentrel : Starting..."), trace.end());
    const auto saved = h.data.Path() / "trace.txt";
    h.engine->SaveTrace(saved);
    // Gathers the saved trace, the log, the trace list, the messages and the view calls into one
    // text, so a single search covers every output.
    std::string everything = ReadBytes(saved) + ReadBytes(h.data.Path() / "Zentrel.log");
    for (const auto& line : trace) everything += line;
    for (const auto& m : h.view.messages) everything += m;
    for (const auto& c : h.view.calls) everything += c;
    EXPECT_EQ(everything.find("s3cret"), std::string::npos);
}

TEST_F(RemoteRunTest, LoginDirectoryCompletesTheStartPath) {
    // A start path without a leading slash is joined to the directory quoted in the 257 reply:
    // "/home/me" and "www/index.html" give "/home/me/www/index.html".
    h.program.profile.START_PATH = "www/index.html";
    h.ftp.connectDialogue.back().line = "257 \"/home/me\" is the current directory";
    h.ftp.listings["/home/me/www/"] = h.ftp.listings["/www/"];
    // Padded to 4711 because the borrowed listing gives index.html that size.
    h.ftp.files["/home/me/www/index.html"] = Page("<p>home</p>", 4711);
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Finished);
    EXPECT_TRUE(Posted("Checking For /home/me/www/index.html"));
    EXPECT_TRUE(Posted("Getting Directory For /home/me/www/"));
    EXPECT_EQ(h.program.ReferenceList[0], "/home/me/www/index.html");
}

TEST_F(RemoteRunTest, ConnectFailureGoesThroughTheErrorTrap) {
    // The component throws before any dialogue, so the error leaves the normal course of the run,
    // and no "Zentrel Aborted" follows.
    h.ftp.connectFails = true;
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Failed);
    EXPECT_EQ(h.view.messages, (Strings{"Checking /www/index.html on ftp.example.com",
                                        "Zentrel running in Remote Mode", "Starting...",
                                        "An Error Has Occurred (Connection refused(10061))"}));
    const Strings& c = h.view.calls;
    // The controls come back and the progress display goes away after an error too; otherwise the
    // user would be left with a locked window.
    EXPECT_EQ(Strings(c.end() - 5, c.end()),
              (Strings{"Trace Zentrel : An Error Has Occurred (Connection refused(10061))",
                       "Message An Error Has Occurred (Connection refused(10061))", "Enable",
                       "Buttons 0", "Remove"}));
    EXPECT_EQ(h.sound.played, (Strings{"fastchug.WAV", "carcrsh.WAV"}));
    // A failure is not a stop: the flag stays clear.
    EXPECT_FALSE(h.program.state.AbortFlag.load());
}

TEST_F(RemoteRunTest, ListingFailureEndsTheRunAborted) {
    // A directory that cannot be listed ends the run, unlike a single page that cannot be fetched,
    // since without the listing valid references could not be told from broken ones.
    h.ftp.failingListings = {"/www/images/"};
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Aborted);
    EXPECT_TRUE(Posted("Error Requested action not taken"));
    EXPECT_EQ(h.view.messages.back(), "Zentrel Aborted");
    // Both the error and the abort that follows it have their own sound.
    EXPECT_EQ(h.sound.played, (Strings{"fastchug.WAV", "carcrsh.WAV", "moo.WAV"}));
    // Still connected at the end: disconnected after asking.
    const Strings& calls = h.ftp.calls;
    EXPECT_EQ(Strings(calls.end() - 2, calls.end()), (Strings{"Connected?", "Disconnect"}));
}

TEST_F(RemoteRunTest, PageThatCannotBeFetchedBecomesInvalidAndTheRunGoesOn) {
    // about.html is still listed, so it is the failed fetch that makes it invalid.
    h.ftp.files.erase("/www/about.html");
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Finished);
    EXPECT_TRUE(Posted("Error File unavailable"));
    EXPECT_EQ(h.program.InvalidReferences.Items(),
              (Strings{"/www/about.html", "/www/gone.html", "/www/images/none.gif"}));
}

TEST_F(RemoteRunTest, StartFileThatCannotBeFetched) {
    h.ftp.files.clear();
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Aborted);
    const Strings& m = h.view.messages;
    // Skips the three opening messages. The early fetch of the start file fails, so the run ends
    // before any directory is listed.
    EXPECT_EQ(Strings(m.begin() + 3, m.end()),
              (Strings{"Checking For /www/index.html", "Retrieving /www/index.html",
                       "Error File unavailable", "Unable to retrieve start file",
                       "Unable to locate Start File - Aborting", "Zentrel Aborted"}));
}

TEST_F(RemoteRunTest, StartPathWithoutADirectoryListsTheCurrentDirectory) {
    h.program.profile.START_PATH = "index.html";
    h.ftp.connectDialogue.resize(5);  // no current-directory query
    // The empty key stands for the current directory, which the component also uses for a List
    // without a path. The page below is longer than the 10 bytes listed, which does no harm: only
    // a shorter one counts as cut short.
    h.ftp.listings[""] = {DirLine("images"), FileLine("index.html", 10)};
    h.ftp.files["index.html"] = "<img src=\"images/logo.gif\">";
    h.ftp.listings["images/"] = {FileLine("logo.gif", 5)};
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Finished);
    EXPECT_TRUE(Posted("Using CWD"));
    // With no known directory to put in front, the paths stay relative.
    EXPECT_EQ(h.program.DirectoryList.Items(), Strings{"images/"});
    EXPECT_EQ(h.program.FileList.Items(), (Strings{"index.html", "images/logo.gif"}));
    EXPECT_TRUE(h.program.InvalidReferences.Empty());
}

TEST_F(RemoteRunTest, MaxLevelsCountsTheStartLevel) {
    // The start directory is level 1 and images/ level 2. A directory at the maximum level is
    // recorded but not listed.
    h.program.profile.MAX_LEVELS = 2;
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Finished);
    EXPECT_EQ(h.program.DirectoryList.Items(), Strings{"/www/images/"});
    EXPECT_EQ(std::count(h.ftp.calls.begin(), h.ftp.calls.end(), "List /www/images/"), 0);
}

// Below a start directory 32,767 slashes deep, a 16-bit count of slashes would wrap and
// let every deeper directory through.
TEST_F(RemoteRunTest, MaxLevelsHoldsBelowAVeryDeepStartDirectory) {
    std::string start = "/";
    // The leading slash and 32,766 more make 32,767, the largest signed 16-bit value. The slash of
    // a/ would be number 32,768 and turn the count negative, below any limit.
    for (int i = 0; i < 32766; ++i) start += "d/";
    h.program.profile.START_PATH = start + "index.html";
    h.program.profile.MAX_LEVELS = 3;
    h.ftp.files[start + "index.html"] = "";
    h.ftp.listings[start] = {DirLine("a"), FileLine("index.html", 0)};
    h.ftp.listings[start + "a/"] = {DirLine("b")};
    h.ftp.listings[start + "a/b/"] = {DirLine("c")};
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Finished);
    // a/ and a/b/ are found; a/b/ lies at level 3 and is not listed, so c/ is never seen.
    EXPECT_EQ(h.program.DirectoryList.Count(), 2u);
    EXPECT_EQ(std::count(h.ftp.calls.begin(), h.ftp.calls.end(), "List " + start + "a/b/"), 0);
}

TEST_F(RemoteRunTest, WebAddressesAreCheckedInRemoteRuns) {
    h.program.profile.CHECK_URL = 1;
    h.ftp.files["/www/index.html"] =
        Page("<a href=\"http://up.example/\"><a href=\"https://down.example/\">", 4711);
    // The first field tells whether an answer came at all, the second is the HTTP status. The
    // other address does answer, and it is the 500 that makes it invalid.
    h.http.answers["http://up.example/"] = {true, 200, "ok", ""};
    h.http.answers["https://down.example/"] = {true, 500, "", ""};
    ASSERT_EQ(h.engine->HostHandler(), RunOutcome::Finished);
    EXPECT_EQ(h.program.ReferenceList.Items().back(), "http://up.example/");
    EXPECT_TRUE(h.program.IgnoredReferences.Empty());
    EXPECT_EQ(h.program.InvalidReferences.Items(), Strings{"https://down.example/"});
    // Runs parallel to the invalid references: the entry at the same index names the page that
    // held the link.
    EXPECT_EQ(h.program.InvalidReferencesFrom.Items(), Strings{"/www/index.html"});
    EXPECT_TRUE(Posted("Check For http://up.example/ Passed"));
    EXPECT_TRUE(Posted("Check For https://down.example/ Failed"));
    EXPECT_TRUE(Posted("Status For https://down.example/: HTTP 500"));
}

}  // namespace
}  // namespace zentrel::scan::testing
