// Symbolic links on the host are what a local run makes of them, on every server make: a folder
// reached under two names is one folder, listed once under its real name, a link back up is
// not followed, and a link to a file is its target under a second name. Hosts tell links in
// their own ways: LIST names a link's target (pyftpdlib without MLSD, vsftpd, SFTP's long
// names), MLSD gives each entry a unique fact (pyftpdlib follows links without saying so,
// proftpd marks them).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "RemoteRun.h"
#include "SevenLists.h"
#include "support/Proftpd.h"
#include "support/Vsftpd.h"

namespace zentrel::remote_test {
namespace {

namespace fs = std::filesystem;
using scan::RunOutcome;
using testsupport::FtpServer;
using testsupport::FtpServerOptions;
using testsupport::ProftpdServer;
using testsupport::SftpServer;
using testsupport::TempFolder;
using testsupport::VsftpdOptions;
using testsupport::VsftpdServer;

enum class Host { PyftpdlibList, PyftpdlibMlsd, Vsftpd, Proftpd, Sftp };

struct Case {
    Host host;
    int connections;
};

std::string HostName(Host host) {
    switch (host) {
        case Host::PyftpdlibList:
            return "pyftpdlib_LIST";
        case Host::PyftpdlibMlsd:
            return "pyftpdlib_MLSD";
        case Host::Vsftpd:
            return "vsftpd";
        case Host::Proftpd:
            return "proftpd";
        case Host::Sftp:
            break;
    }
    return "sftp";
}

class HostLinksTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // real/ is reached as alias/ too, and only alias/ names its page a.html; real/up
        // leads back to the site folder, and a reference through it names img/seen.png;
        // shown.gif is img/x.gif.
        m_host.Write("www/index.html",
                     "<a href=\"alias/a.html\">a</a><img src=\"shown.gif\">"
                     "<a href=\"real/up/img/seen.png\">u</a>");
        m_host.Write("www/real/a.html", "<img src=\"../img/x.gif\">");
        m_host.Write("www/real/b.html", "<img src=\"../img/x.gif\">");
        m_host.Write("www/img/x.gif", "gif");
        m_host.Write("www/img/seen.png", "png1");
        m_host.Write("www/img/unused.png", "png22");
        fs::create_directory_symlink("real", m_host.Path() / "www/alias");
        fs::create_directory_symlink("..", m_host.Path() / "www/real/up");
        fs::create_symlink("img/x.gif", m_host.Path() / "www/shown.gif");
    }

    // A run of www/index.html on the host; the site folder's path there.
    std::string RunOn(RemoteRun& run) {
        run.program.options.FTP_CONNECTIONS = GetParam().connections;
        const std::string start = "/www/index.html";
        switch (GetParam().host) {
            case Host::PyftpdlibList:
            case Host::PyftpdlibMlsd: {
                FtpServerOptions options;
                options.root = m_host.Path();
                options.noMlsd = GetParam().host == Host::PyftpdlibList;
                const FtpServer server(options);
                m_outcome = run.Remote(server, start);
                return "";
            }
            case Host::Vsftpd: {
                VsftpdOptions options;
                options.root = m_host.Path();
                const VsftpdServer server(options);
                m_outcome = run.Remote(server.Port(), server.User(), server.Password(), start);
                return "";
            }
            case Host::Proftpd: {
                const ProftpdServer server(m_host.Path());
                m_outcome = run.Remote(server.Port(), server.User(), server.Password(), start);
                return "";
            }
            case Host::Sftp:
                break;
        }
        const SftpServer server;
        run.program.state.AcceptHostKey = server.HostKeyFingerprint();
        run.program.options.SSH_KEY_FILE = server.ClientKey().string();
        run.program.profile.HOST_NAME = "sftp://127.0.0.1";
        run.program.profile.HOST_PORT = static_cast<std::int16_t>(server.Port());
        run.program.profile.USER_NAME = server.User();
        run.program.profile.START_PATH = m_host.Path().string() + start;
        m_outcome = run.engine->HostHandler();
        return m_host.Path().string();
    }

    TempFolder m_host;
    TempFolder m_data;
    TempFolder m_localData;
    RunOutcome m_outcome = RunOutcome::Failed;
};

TEST_P(HostLinksTest, GivesTheListsOfALocalRun) {
    RemoteRun local(m_localData.Path());
    ASSERT_EQ(local.Local(m_host.Path() / "www/index.html"), RunOutcome::Finished);
    const SevenLists localLists(local.program, m_host.Path().string());
    // What the local run makes of the links, for the host's runs to match.
    EXPECT_EQ(localLists.directories, (std::vector<std::string>{"/www/img/", "/www/real/"}));
    EXPECT_EQ(localLists.unused,
              (std::vector<std::string>{"/www/img/unused.png", "/www/real/b.html"}));
    EXPECT_TRUE(localLists.invalid.empty());

    // The short limits give an SSH login too little time on a loaded machine.
    RemoteRun run(m_data.Path(), {});
    const std::string siteFolder = RunOn(run);
    ASSERT_EQ(m_outcome, RunOutcome::Finished) << ::testing::PrintToString(run.view.messages);
    EXPECT_EQ(SevenLists(run.program, siteFolder), localLists);
    // A link to a file has its target's size.
    const std::string shown = siteFolder + "/www/shown.gif";
    const auto& sizes = run.program.FileSizes.Items();
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), shown + "000000003"), sizes.end());
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return HostName(info.param.host) + "_" + std::to_string(info.param.connections) +
           "_connections";
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostLinksTest,
    ::testing::Values(Case{Host::PyftpdlibList, 1}, Case{Host::PyftpdlibList, 4},
                      Case{Host::PyftpdlibMlsd, 1}, Case{Host::PyftpdlibMlsd, 4},
                      Case{Host::Vsftpd, 1}, Case{Host::Vsftpd, 4}, Case{Host::Proftpd, 1},
                      Case{Host::Proftpd, 4}, Case{Host::Sftp, 1}, Case{Host::Sftp, 4}),
    CaseName);

}  // namespace
}  // namespace zentrel::remote_test
