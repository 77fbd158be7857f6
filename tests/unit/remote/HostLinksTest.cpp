// Symbolic links on the host: a link to a folder is followed and a link to a file is a file,
// as in local mode, and a link that leads back up cannot loop the run, whether the host shows
// links in its listings (LIST) or follows them without saying so (pyftpdlib's MLSD).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "RemoteRun.h"
#include "SevenLists.h"
#include "support/Vsftpd.h"

namespace zentrel::remote_test {
namespace {

namespace fs = std::filesystem;
using scan::RunOutcome;
using testsupport::FtpServer;
using testsupport::FtpServerOptions;
using testsupport::TempFolder;
using testsupport::VsftpdOptions;
using testsupport::VsftpdServer;

enum class Host { PyftpdlibList, PyftpdlibMlsd, Vsftpd };

class HostLinksTest : public ::testing::TestWithParam<Host> {
protected:
    void SetUp() override {
        // via/ leads to real/, whose page only via/ names: a page used under one name only.
        m_host.Write("www/index.html",
                     "<a href=\"shared/a.html\">s</a><a href=\"alias/a.html\">a</a>"
                     "<img src=\"shown.gif\"><a href=\"self/index.html\">x</a>"
                     "<a href=\"via/b.html\">v</a>");
        m_host.Write("www/shared/a.html", "<img src=\"../img/x.gif\">");
        m_host.Write("www/real/b.html", "<img src=\"../img/x.gif\">");
        fs::create_directory_symlink("real", m_host.Path() / "www/via");
        m_host.Write("www/img/x.gif", "gif");
        m_host.Write("www/img/unused.png", "png");
        fs::create_directory_symlink("shared", m_host.Path() / "www/alias");
        fs::create_symlink("img/x.gif", m_host.Path() / "www/shown.gif");
        fs::create_directory_symlink(".", m_host.Path() / "www/self");
        fs::create_directory_symlink("..", m_host.Path() / "www/up");
    }

    RunOutcome RunOn(RemoteRun& run) {
        run.program.profile.CHECK_DUPES = 0;
        if (GetParam() == Host::Vsftpd) {
            VsftpdOptions options;
            options.root = m_host.Path();
            VsftpdServer server(options);
            return run.Remote(server.Port(), server.User(), server.Password(), "/www/index.html");
        }
        FtpServerOptions options;
        options.root = m_host.Path();
        options.noMlsd = GetParam() == Host::PyftpdlibList;
        FtpServer server(options);
        return run.Remote(server, "/www/index.html");
    }

    TempFolder m_host;
    TempFolder m_data;
    TempFolder m_localData;
};

TEST_P(HostLinksTest, LinksAreWhatTheyPointToAndALinkBackUpIsSkipped) {
    RemoteRun run(m_data.Path());
    ASSERT_EQ(RunOn(run), RunOutcome::Finished) << ::testing::PrintToString(run.view.messages);
    const std::string log = TempFolder::Read(m_data.Path() / "Zentrel.log");
    const auto has = [](const common::StringList& list, const std::string& entry) {
        return std::find(list.Items().begin(), list.Items().end(), entry) != list.Items().end();
    };
    const auto listed = [&](const std::string& directory) {
        return has(run.program.DirectoryList, directory);
    };
    EXPECT_TRUE(listed("/www/alias/"));
    EXPECT_TRUE(has(run.program.FileList, "/www/alias/a.html"));
    EXPECT_TRUE(has(run.program.FileList, "/www/shown.gif"));
    EXPECT_FALSE(has(run.program.UnusedList, "/www/via/b.html"));
    EXPECT_FALSE(listed("/www/self/self/"));
    EXPECT_NE(log.find("Skipped Folder Link /www/self/ (it leads to a folder it lies in)"),
              std::string::npos)
        << log;
    if (GetParam() == Host::PyftpdlibMlsd) return;
    // Where the listing shows the links, the lists are those of the local run: real/b.html,
    // used as via/b.html, is not unused, and a link to a file has its target's size.
    EXPECT_FALSE(has(run.program.UnusedList, "/www/real/b.html"));
    EXPECT_TRUE(has(run.program.FileSizes, "/www/shown.gif000000003"));
    EXPECT_FALSE(listed("/www/self/"));
    EXPECT_FALSE(listed("/www/up/"));
    RemoteRun local(m_localData.Path());
    local.program.profile.CHECK_DUPES = 0;
    ASSERT_EQ(local.Local(m_host.Path() / "www/index.html"), RunOutcome::Finished);
    // The local run knows a folder by its identity, which a host's listing does not give: it
    // lists shared/ once, reads its page once, and finds self/index.html as the start page.
    // What a user deletes from is the same.
    const SevenLists remote(run.program, "");
    const SevenLists localLists(local.program, m_host.Path().string());
    EXPECT_EQ(remote.unused, localLists.unused);
    EXPECT_EQ(remote.duplicates, localLists.duplicates);
    EXPECT_EQ(localLists.directories,
              (std::vector<std::string>{"/www/img/", "/www/real/", "/www/shared/"}));
    EXPECT_TRUE(localLists.invalid.empty());
}

std::string HostName(const ::testing::TestParamInfo<Host>& info) {
    switch (info.param) {
        case Host::PyftpdlibList:
            return "pyftpdlib_LIST";
        case Host::PyftpdlibMlsd:
            return "pyftpdlib_MLSD";
        case Host::Vsftpd:
            break;
    }
    return "vsftpd";
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostLinksTest,
                         ::testing::Values(Host::PyftpdlibList, Host::PyftpdlibMlsd, Host::Vsftpd),
                         HostName);

}  // namespace
}  // namespace zentrel::remote_test
