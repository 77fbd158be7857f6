// Remote runs over SFTP against OpenSSH's sshd give the lists of a local run of the same
// folder, on one connection and on several, with links on the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "RemoteRun.h"
#include "SevenLists.h"
#include "support/Numbered.h"

namespace zentrel::remote_test {
namespace {

namespace fs = std::filesystem;
using scan::RunOutcome;
using testsupport::SftpServer;
using testsupport::TempFolder;

class SftpRunTest : public ::testing::TestWithParam<int> {
protected:
    // A run of www/index.html by its absolute path on the host, over GetParam() connections.
    RunOutcome RunSftp(RemoteRun& run) {
        run.program.profile.HOST_NAME = "sftp://127.0.0.1";
        run.program.profile.HOST_PORT = static_cast<std::int16_t>(m_server.Port());
        run.program.profile.USER_NAME = m_server.User();
        run.program.options.SSH_KEY_FILE = m_server.ClientKey().string();
        run.program.options.FTP_CONNECTIONS = static_cast<std::int16_t>(GetParam());
        run.program.state.AcceptHostKey = m_server.HostKeyFingerprint();
        run.program.profile.START_PATH = (m_host.Path() / "www/index.html").string();
        run.program.profile.CHECK_DUPES = 0;
        return run.engine->HostHandler();
    }

    SevenLists LocalLists() {
        RemoteRun local(m_localData.Path(), {});
        local.program.profile.CHECK_DUPES = 0;
        EXPECT_EQ(local.Local(m_host.Path() / "www/index.html"), RunOutcome::Finished);
        return SevenLists(local.program, m_host.Path().string());
    }

    TempFolder m_host;
    TempFolder m_data;
    TempFolder m_localData;
    SftpServer m_server;
};

TEST_P(SftpRunTest, TheListsAreThoseOfALocalRun) {
    fs::copy(fs::path(ZENTREL_FIXTURES_DIR) / "remote/site", m_host.Path(),
             fs::copy_options::recursive);
    RemoteRun run(m_data.Path(), {});
    ASSERT_EQ(RunSftp(run), RunOutcome::Finished) << ::testing::PrintToString(run.view.messages);
    EXPECT_EQ(SevenLists(run.program, m_host.Path().string()), LocalLists());
}

TEST_P(SftpRunTest, LinksAreWhatTheyPointToAndALinkBackUpIsSkipped) {
    // next/ leads to via/, a link to real/, whose page only next/ names: the real path, not the
    // link's own target, joins them. up/ and self/ lead back up.
    m_host.Write(
        "www/index.html",
        "<a href=\"next/b.html\">v</a><img src=\"shown.gif\"><a href=\"self/index.html\">x</a>");
    m_host.Write("www/real/b.html", "<img src=\"../img/x.gif\">");
    m_host.Write("www/img/x.gif", "gif");
    m_host.Write("www/img/unused.png", "png");
    fs::create_directory_symlink("real", m_host.Path() / "www/via");
    fs::create_directory_symlink("via", m_host.Path() / "www/next");
    fs::create_symlink("img/x.gif", m_host.Path() / "www/shown.gif");
    fs::create_directory_symlink(".", m_host.Path() / "www/self");
    fs::create_directory_symlink("..", m_host.Path() / "www/up");
    // A link to nothing is a file that cannot be read.
    fs::create_symlink("gone.html", m_host.Path() / "www/dangling.html");
    RemoteRun run(m_data.Path(), {});
    ASSERT_EQ(RunSftp(run), RunOutcome::Finished) << ::testing::PrintToString(run.view.messages);
    const std::string www = (m_host.Path() / "www").string();
    const auto has = [](const common::StringList& list, const std::string& entry) {
        return std::find(list.Items().begin(), list.Items().end(), entry) != list.Items().end();
    };
    // real/b.html, used as next/b.html, is one file under its real name; a file link has its
    // target's size; the links back up are not followed.
    EXPECT_FALSE(has(run.program.UnusedList, www + "/real/b.html"));
    EXPECT_FALSE(has(run.program.UnusedList, www + "/via/b.html"));
    EXPECT_TRUE(has(run.program.FileSizes, www + "/shown.gif000000003"));
    EXPECT_FALSE(has(run.program.DirectoryList, www + "/self/"));
    EXPECT_FALSE(has(run.program.DirectoryList, www + "/up/"));
    EXPECT_EQ(SevenLists(run.program, m_host.Path().string()), LocalLists());
}

TEST_P(SftpRunTest, ALargePageIsReadWholeAndOnePastTheMaximumIsUnreadable) {
    // The link at the end of a page of many reads, and a page past TRANSFER_MAXIMUM.
    m_host.Write("www/index.html", "<a href=\"big.html\">b</a><a href=\"huge.html\">h</a>");
    m_host.Write("www/big.html", std::string(200'001, 'x') + "<img src=\"end.gif\">");
    m_host.Write("www/end.gif", "gif");
    m_host.Write("www/huge.html", std::string(6 * common::kLowestTransferMaximum, 'y'));
    RemoteRun run(m_data.Path(), {});
    run.program.options.TRANSFER_MAXIMUM = 4 * common::kLowestTransferMaximum;
    ASSERT_EQ(RunSftp(run), RunOutcome::Finished) << ::testing::PrintToString(run.view.messages);
    const std::string www = (m_host.Path() / "www").string();
    EXPECT_TRUE(run.program.UnusedList.Empty()) << ::testing::PrintToString(run.view.messages);
    EXPECT_EQ(run.program.InvalidReasons[www + "/huge.html"], "larger than TRANSFER_MAXIMUM");
    EXPECT_FALSE(run.program.InvalidReasons.contains(www + "/big.html"));
}

TEST_P(SftpRunTest, AHostThatStopsSendingIsAStalledHost) {
    // Enough pages that transfers are under way when the host stops answering.
    std::string links;
    for (int i = 0; i < 100; ++i) {
        const std::string name = test::Numbered("p", i) + ".html";
        m_host.Write("www/" + name, "<p>" + name + "</p>");
        links += "<a href=\"" + name + "\">" + name + "</a>\n";
    }
    m_host.Write("www/index.html", links);
    // The short limits: a window of 2 s for the low-speed floor.
    RemoteRun run(m_data.Path());
    int retrieved = 0;
    run.view.onTrace = [&](const std::string& line) {
        if (line.starts_with("RETR ") && ++retrieved == 20) m_server.Pause();
    };
    EXPECT_EQ(RunSftp(run), RunOutcome::Aborted);
    m_server.Resume();
    EXPECT_TRUE(run.PostedStartingWith("Error The host stalled: less than 1024 bytes in 2 s for "))
        << ::testing::PrintToString(run.view.messages);
    EXPECT_TRUE(run.Posted("Zentrel Aborted"));
}

INSTANTIATE_TEST_SUITE_P(Connections, SftpRunTest, ::testing::Values(1, 4),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace zentrel::remote_test
