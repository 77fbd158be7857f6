/*
 * Runs results::DeleteHostFile against an FTP server started over a temporary folder, then checks
 * the folder on disk and the messages that were posted. Connect copies the server's port and login
 * into the program's profile before the first call, and a ServicesRecorder keeps the messages in
 * posting order. One test covers successful deletes, the other a missing file and then a port that
 * refuses the connection. After the deletes, and again after the missing file, the session is
 * expected to be closed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Recorders.h"
#include "platform/CurlFtp.h"
#include "results/ContextActions.h"
#include "support/Servers.h"

using namespace zentrel;
using results::testing::ServicesRecorder;
using testsupport::FtpServer;
using testsupport::FtpServerOptions;
using testsupport::TempFolder;

namespace {

namespace fs = std::filesystem;

// The cast to a signed 16-bit value wraps ports above 32767: port 50000 is stored as -15536.
void Connect(common::Program& program, int port, const FtpServerOptions& options) {
    program.profile.HOST_NAME = "127.0.0.1";
    program.profile.HOST_PORT = static_cast<std::int16_t>(port);
    program.profile.USER_NAME = options.user;
    program.profile.USER_PASSWORD = options.password;
}

TEST(DeleteHostFileOnServer, DeletesAFileAndADirectory) {
    TempFolder site;
    site.Write("www/old.html", "x");
    site.Write("www/keep.html", "y");
    fs::create_directories(site.Path() / "www" / "empty");
    FtpServerOptions options;
    options.root = site.Path();
    FtpServer server(options);
    common::Program program;
    Connect(program, server.Port(), options);
    platform::CurlFtp ftp;
    ServicesRecorder messages;

    results::DeleteHostFile(program, ftp, messages, "/www/old.html");
    // The trailing slash marks a directory here. The message keeps the slash and still says
    // "file".
    results::DeleteHostFile(program, ftp, messages, "/www/empty/");
    EXPECT_FALSE(fs::exists(site.Path() / "www" / "old.html"));
    EXPECT_FALSE(fs::exists(site.Path() / "www" / "empty"));
    EXPECT_TRUE(fs::exists(site.Path() / "www" / "keep.html"));
    EXPECT_EQ(messages.messages, (std::vector<std::string>{
                                     "Attempting to delete file /www/old.html", "Delete completed",
                                     "Attempting to delete file /www/empty/", "Delete completed"}));
    EXPECT_EQ(ftp.FtpConnected(), 0);
}

TEST(DeleteHostFileOnServer, MissingFileAndRefusedPort) {
    TempFolder site;
    FtpServerOptions options;
    options.root = site.Path();
    FtpServer server(options);
    common::Program program;
    Connect(program, server.Port(), options);
    platform::CurlFtp ftp;
    ServicesRecorder messages;

    results::DeleteHostFile(program, ftp, messages, "/absent.html");
    ASSERT_EQ(messages.messages.size(), 2u);
    // rfind with position 0 can only match at the start, so this is a starts-with test: 0 on a
    // match, npos otherwise.
    EXPECT_EQ(messages.messages[1].rfind("An Error Has Occurred (", 0), 0u) << messages.messages[1];
    EXPECT_EQ(messages.messages[1].substr(messages.messages[1].size() - 2), "))");
    EXPECT_EQ(ftp.FtpConnected(), 0);

    // A refused connection raises from FtpConnect: the error message, no crash.
    messages.messages.clear();
    program.profile.HOST_PORT = static_cast<std::int16_t>(testsupport::RefusedPort());
    results::DeleteHostFile(program, ftp, messages, "/a.html");
    ASSERT_EQ(messages.messages.size(), 2u);
    // Either text is accepted, because how the refusal is reported may differ.
    EXPECT_TRUE(messages.messages[1] == "Unable to connect" ||
                messages.messages[1].rfind("An Error Has Occurred (", 0) == 0)
        << messages.messages[1];
}

}  // namespace
