/*
 * Checks how the cells of a selected result row become menu captions and targets, and what moving
 * and deleting such a target does. PrepareTargets stores the targets in program.state and returns
 * the captions, where an empty caption means that the entry does nothing. MoveLocalFile works on
 * the disk, while DeleteTarget asks first and then goes to the disk in local mode or to the host
 * over FTP. The disk tests use the LocalFiles folder. ScriptedFtp stands in for the connection and
 * records its calls in order, so the tests can compare a whole sequence or one position in it.
 */
#include "results/ContextActions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Recorders.h"
#include "common/PathHelpers.h"
#include "common/RunError.h"

using namespace zentrel;
using results::ContextCaptions;
using results::PrepareTargets;
using results::testing::ScriptedNotice;
using results::testing::ServicesRecorder;

namespace {

namespace fs = std::filesystem;

// A target left from an earlier selection must be cleared, or a later move would act on a file
// that is no longer selected. Remote files cannot be moved, so "stale" has to become empty.
TEST(PrepareTargets, RemoteOneColumn) {
    common::Program program;
    program.state.BaseURL = "http://www.example.com/";
    program.state.MoveTarget1 = "stale";
    ContextCaptions c = PrepareTargets(program, {"/www/a.html"}, 1);
    // Base address and path are joined as they stand: one ends in a slash and the other begins
    // with one, so two appear.
    EXPECT_EQ(c.viewURL1, "View http://www.example.com//www/a.html");
    EXPECT_EQ(c.deleteFile1, "Delete /www/a.html");
    // Joined texts equal "" only if every one of them is empty, so one check covers four captions.
    EXPECT_EQ(c.viewURL2 + c.deleteFile2 + c.moveFile1 + c.moveFile2, "");
    EXPECT_EQ(program.state.DeleteTarget1, "/www/a.html");
    EXPECT_EQ(program.state.MoveTarget1, "");
}

TEST(PrepareTargets, RemoteTwoColumnsWithAndWithoutWebAddress) {
    common::Program program;
    program.state.BaseURL = "http://h/";
    // In remote mode a text needs no match in the file lists: even "(base file)" gets a view and a
    // delete caption.
    ContextCaptions local = PrepareTargets(program, {"(base file)", "/www/index.html"}, 2);
    EXPECT_EQ(local.viewURL1, "View http://h/(base file)");
    EXPECT_EQ(local.deleteFile1, "Delete (base file)");
    EXPECT_EQ(local.viewURL2, "View http://h//www/index.html");
    EXPECT_EQ(local.deleteFile2, "Delete /www/index.html");

    // These fix what counts as a web address: a scheme in any letter case, at any place in the
    // text, even inside a word as in "xhttp:y". Such a text is viewed as it stands, without the
    // base address before it, and cannot be deleted.
    for (const char* web :
         {"http://other.example/x", "Ftp://files.example/a", "see HTTPS://x", "xhttp:y"}) {
        ContextCaptions c = PrepareTargets(program, {"/www/a.html", web}, 2);
        EXPECT_EQ(c.viewURL2, std::string("View ") + web);
        EXPECT_EQ(c.deleteFile2, "") << web;
        EXPECT_EQ(program.state.ViewTarget2, web);
    }
}

// In local mode a path becomes a target because it stands in DirectoryList or FileList. Listed
// folders end in a slash and offer view and delete but no move; listed files offer all three.
TEST(PrepareTargets, LocalTargetsAreListedPathsShownNatively) {
    common::Program program;
    program.state.LocalMode = true;
    program.DirectoryList.Append("/home/me/site/img/");
    program.FileList.Append("/home/me/site/a.html");
    program.FileList.Append("/home/me/site/img/b.gif");
    ContextCaptions dir = PrepareTargets(program, {"/home/me/site/img/"}, 1);
    EXPECT_EQ(dir.viewURL1, "View /home/me/site/img/");
    EXPECT_EQ(dir.deleteFile1, "Delete /home/me/site/img/");
    EXPECT_EQ(dir.moveFile1 + dir.viewURL2 + dir.deleteFile2 + dir.moveFile2, "")
        << "a folder is not moved";

    ContextCaptions pair =
        PrepareTargets(program, {"/home/me/site/a.html", "/home/me/site/img/b.gif"}, 2);
    EXPECT_EQ(pair.moveFile1, "Move /home/me/site/a.html");
    EXPECT_EQ(pair.moveFile2, "Move /home/me/site/img/b.gif");
    EXPECT_EQ(program.state.DeleteTarget2, "/home/me/site/img/b.gif");

    // The columns are judged separately: a web address in the second can be viewed only, and the
    // first is a local file as before.
    ContextCaptions web = PrepareTargets(program, {"/home/me/site/a.html", "http://x.example/"}, 2);
    EXPECT_EQ(web.viewURL2, "View http://x.example/");
    EXPECT_EQ(web.deleteFile2 + web.moveFile2, "");
}

// Ignored references are page text: none of them may name a file to view, delete or move.
TEST(PrepareTargets, LocalTextsOutsideTheListedSiteAreInert) {
    common::Program program;
    program.state.LocalMode = true;
    program.FileList.Append("/home/me/site/a.html");
    program.DirectoryList.Append("/home/me/site/img/");
    // Several of these come close to a listed entry: the folder without its closing slash, the
    // file with one added, the bare name, and a path through ".." that leads to the same file.
    // They stay inert, so a text must match the listed spelling and is not resolved first.
    for (const char* text : {"/etc/x", ".hidden/x.html", "tel:123", "(base file)", "a.html",
                             "/home/me/site/img", "/home/me/site/../site/a.html", "\\etc\\x",
                             "/home/me/site/a.html/", "/home/me/site/missing.html"}) {
        ContextCaptions one = PrepareTargets(program, {text}, 1);
        EXPECT_EQ(one.viewURL1 + one.deleteFile1 + one.moveFile1, "") << text;
        // The same text goes into both cells, so that neither column lets through what the other
        // refuses.
        ContextCaptions two = PrepareTargets(program, {text, text}, 2);
        EXPECT_EQ(two.viewURL1 + two.deleteFile1 + two.moveFile1 + two.viewURL2 + two.deleteFile2 +
                      two.moveFile2,
                  "")
            << text;
        // The targets are checked besides the captions because move and delete act on a path, not
        // on the text shown in the menu.
        EXPECT_EQ(program.state.DeleteTarget1 + program.state.DeleteTarget2 +
                      program.state.MoveTarget1 + program.state.MoveTarget2,
                  "");
    }
    // The referring page of such a row is still a target.
    ContextCaptions row = PrepareTargets(program, {"/home/me/site/a.html", "/etc/x"}, 2);
    EXPECT_EQ(row.deleteFile1, "Delete /home/me/site/a.html");
    EXPECT_EQ(row.deleteFile2, "");
}

TEST(PrepareTargets, NoSelectionLeavesEveryEntryInert) {
    common::Program program;
    program.state.LocalMode = true;
    PrepareTargets(program, {"/a"}, 1);
    // Two columns are announced but no cell is given, so PrepareTargets has to cope without
    // reading either of them.
    ContextCaptions c = PrepareTargets(program, {}, 2);
    EXPECT_EQ(c.viewURL1 + c.viewURL2 + c.deleteFile1 + c.deleteFile2 + c.moveFile1 + c.moveFile2,
              "");
    EXPECT_EQ(program.state.ViewTarget1 + program.state.MoveTarget1, "");
}

// Gives each test a temporary folder holding page.html with the text "content", and a program in
// local mode whose site is that folder.
class LocalFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder name, so different tests of this fixture
        // do not share files.
        folder = fs::temp_directory_path() /
                 ("zentrel-actions-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since TearDown does not run then.
        // It must come before the folder is created.
        fs::remove_all(folder);
        fs::create_directories(folder);
        source = folder / "page.html";
        // The unnamed stream closes at the end of the statement, so the text is on disk before a
        // test reads or moves the file.
        std::ofstream(source) << "content";
        program.state.LocalMode = true;
        program.state.SiteFolder = folder.string() + "/";
    }
    void TearDown() override { fs::remove_all(folder); }
    // Gives a path in the form used for targets. The expected questions and messages are built
    // with it too, so they match whatever form that is.
    static std::string Target(const fs::path& p) { return common::ToBackslashes(p.string()); }
    // A file that cannot be opened reads as an empty string, so comparing with "content" also
    // shows that the file exists.
    static std::string Read(const fs::path& p) {
        std::ifstream file(p);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path folder, source;
    common::Program program;
    ServicesRecorder messages;
};

TEST_F(LocalFiles, MoveCopiesThenDeletesAndPosts) {
    const fs::path dest = folder / "moved.html";
    // The source is given in target form and the destination as a plain path, and the posted
    // message repeats each as it was given.
    ASSERT_TRUE(results::MoveLocalFile(program, Target(source), dest.string(), messages));
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(Read(dest), "content");
    EXPECT_EQ(messages.messages,
              std::vector<std::string>{"File " + Target(source) + " Moved To " + dest.string()});
}

// A move is a copy followed by a delete, so without a special case a move onto itself would delete
// the only copy. The second call reaches the same file through ".", which a comparison of the two
// texts would miss.
TEST_F(LocalFiles, MoveOntoItselfKeepsTheFile) {
    EXPECT_TRUE(results::MoveLocalFile(program, Target(source), source.string(), messages));
    EXPECT_TRUE(results::MoveLocalFile(program, Target(source),
                                       (folder / "." / "page.html").string(), messages));
    EXPECT_EQ(Read(source), "content");
}

TEST_F(LocalFiles, FailedCopyLeavesTheSourceAndSaysNothing) {
    // Two ways to fail: the destination's folder does not exist, then the source does not. The
    // source may be deleted only after a successful copy, so page.html must survive.
    EXPECT_FALSE(results::MoveLocalFile(program, Target(source),
                                        (folder / "no" / "x.html").string(), messages));
    EXPECT_FALSE(results::MoveLocalFile(program, Target(folder / "absent.html"),
                                        (folder / "x.html").string(), messages));
    EXPECT_EQ(Read(source), "content");
    EXPECT_TRUE(messages.messages.empty());
}

/// An FTP component double: records calls, reports a scripted connection state and failure.
class ScriptedFtp : public platform::FtpXCtl {
public:
    void SetEvents(platform::FtpEvents*) override {}
    void SetFtpNoPassive(bool v) override { calls.push_back(v ? "NoPassive 1" : "NoPassive 0"); }
    void SetFtpHost(const std::string& v) override { calls.push_back("Host " + v); }
    void SetFtpPort(std::int16_t v) override { calls.push_back("Port " + std::to_string(v)); }
    void SetFtpUser(const std::string& v) override { calls.push_back("User " + v); }
    // Records that a password was set but not its value.
    void SetFtpPassword(const std::string&) override { calls.push_back("Password"); }
    void SetFtpAccount(const std::string& v) override { calls.push_back("Account " + v); }
    // A refused connection does not throw: with connects set to false, FtpConnected() goes on
    // answering 0, and the caller has to ask.
    void FtpConnect() override {
        calls.push_back("Connect");
        connected = connects;
    }
    void SetNumericOptions(std::int32_t, std::int16_t) override { calls.push_back("Options"); }
    std::int16_t FtpConnected() override { return connected ? 1 : 0; }
    void FtpList(const std::string&) override {}
    void FtpList() override {}
    void SetFtpFileMask(const std::string&) override {}
    std::string FtpGetBytes(const std::string&) override { return {}; }
    // The call is recorded before the error is thrown, so a failed delete still appears in the
    // sequence.
    void FtpDeleteFile(const std::string& p) override {
        calls.push_back("Delete " + p);
        if (failDelete) throw common::RunError(550, "No such file");
    }
    void FtpRemoveDirectory(const std::string& p) override { calls.push_back("Rmdir " + p); }
    void FtpDisconnect() override {
        calls.push_back("Disconnect");
        connected = false;
    }
    std::int32_t FtpOperation() override { return 0; }
    bool FtpIsDirectory(const std::string&) override { return false; }
    void SetStopFlag(const std::atomic<bool>*) override {}
    void SetTransferMaximum(std::int64_t) override {}

    std::vector<std::string> calls;
    // A test sets connects and failDelete to choose the behaviour; connected is the double's own
    // state, changed by FtpConnect and FtpDisconnect.
    bool connects = true, connected = false, failDelete = false;
};

TEST_F(LocalFiles, DeleteAsksEveryTimeAndNoKeepsTheFile) {
    ScriptedFtp ftp;
    ScriptedNotice no(false), yes(true);
    // The refusal comes first, while the file is still there to be kept.
    results::DeleteTarget(program, Target(source), no, ftp, messages);
    EXPECT_TRUE(fs::exists(source));
    EXPECT_EQ(no.asked, std::vector<std::string>{"Delete " + Target(source) + "?"});
    results::DeleteTarget(program, Target(source), yes, ftp, messages);
    EXPECT_FALSE(fs::exists(source));
    results::DeleteTarget(program, Target(source), yes, ftp, messages);  // gone: nothing happens
    results::DeleteTarget(program, "", yes, ftp, messages);              // inert entry
    // Three calls were given this notice but two questions are expected, so one of them ends
    // before the question.
    EXPECT_EQ(yes.asked.size(), 2u);
    EXPECT_TRUE(yes.shown.empty());
    EXPECT_TRUE(messages.messages.empty());
    // The fixture is in local mode, where a delete must not touch the connection.
    EXPECT_TRUE(ftp.calls.empty());
}

TEST_F(LocalFiles, DeleteRemovesAnEmptyFolderAndRefusesAFullOne) {
    ScriptedFtp ftp;
    ScriptedNotice yes(true);
    fs::create_directory(folder / "empty");
    // The closing slash marks the target as a folder, as in the directory list.
    results::DeleteTarget(program, (folder / "empty").string() + "/", yes, ftp, messages);
    EXPECT_FALSE(fs::exists(folder / "empty"));
    fs::create_directory(folder / "full");
    std::ofstream(folder / "full" / "x.gif") << "x";
    results::DeleteTarget(program, (folder / "full").string() + "/", yes, ftp, messages);
    EXPECT_TRUE(fs::exists(folder / "full" / "x.gif")) << "a folder that holds files stays";
    // One notice in all, so removing the empty folder showed nothing. Only its beginning is
    // compared because the rest describes the system's error.
    ASSERT_EQ(yes.shown.size(), 1u);
    EXPECT_TRUE(yes.shown[0].starts_with("An error has occurred: ")) << yes.shown[0];
}

// Fixes the order of the whole conversation: the settings come before Connect, the options after
// it, then the delete and the disconnect.
TEST(DeleteHostFile, FileAndDirectoryOverTheConnectionSequence) {
    common::Program program;
    program.profile.HOST_NAME = "ftp.example.com";
    program.profile.HOST_PORT = 21;
    program.profile.USER_NAME = "me";
    program.profile.USER_PASSWORD = "secret";
    program.profile.ACCOUNT_NAME = "acct";
    program.profile.DISABLE_PASV = 1;
    ScriptedFtp ftp;
    ServicesRecorder messages;
    EXPECT_TRUE(results::DeleteHostFile(program, ftp, messages, "/www/a.html"));
    EXPECT_EQ(ftp.calls, (std::vector<std::string>{"NoPassive 1", "Host ftp.example.com", "Port 21",
                                                   "User me", "Password", "Account acct", "Connect",
                                                   "Options", "Delete /www/a.html", "Disconnect"}));
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"Attempting to delete file /www/a.html",
                                                           "Delete completed"}));
    // Cleared so that positions count from 0 again. Seven calls up to Connect and one for the
    // options put the delete at position 8.
    ftp.calls.clear();
    results::DeleteHostFile(program, ftp, messages, "/www/img/");
    // The path's closing slash alone selects the directory command.
    EXPECT_EQ(ftp.calls.at(8), "Rmdir /www/img/");
}

TEST(DeleteHostFile, UnableToConnectAndErrors) {
    common::Program program;
    ServicesRecorder messages;
    ScriptedFtp refused;
    refused.connects = false;
    EXPECT_FALSE(results::DeleteHostFile(program, refused, messages, "/a"));
    EXPECT_EQ(messages.messages,
              (std::vector<std::string>{"Attempting to delete file /a", "Unable to connect"}));
    // The options are set straight after Connect, before the connection is tested, so they are the
    // last call when it was refused.
    EXPECT_EQ(refused.calls.back(), "Options");  // no disconnect

    messages.messages.clear();
    ScriptedFtp failing;
    // The connection works but the delete throws. The error must not leave DeleteHostFile: it
    // becomes a message with text and code, the result is false, and the connection is closed all
    // the same.
    failing.failDelete = true;
    EXPECT_FALSE(results::DeleteHostFile(program, failing, messages, "/a"));
    EXPECT_EQ(messages.messages,
              (std::vector<std::string>{"Attempting to delete file /a",
                                        "An Error Has Occurred (No such file(550))"}));
    EXPECT_EQ(failing.calls.back(), "Disconnect");
}

// LocalMode is not set here, and the same DeleteTarget that removed files from the disk above now
// runs the FTP sequence, with the delete again at position 8.
TEST(DeleteTarget, RemoteGoesToTheHost) {
    common::Program program;
    ScriptedFtp ftp;
    ScriptedNotice yes(true);
    ServicesRecorder messages;
    results::DeleteTarget(program, "/www/x.gif", yes, ftp, messages);
    EXPECT_EQ(ftp.calls.at(8), "Delete /www/x.gif");
    EXPECT_EQ(messages.messages.back(), "Delete completed");
}

}  // namespace
