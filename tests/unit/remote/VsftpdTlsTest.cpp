// Debian's vsftpd with TLS (ssl_enable): explicit TLS finds what the local run finds, and a
// plain-FTP login to a host that offers TLS is told so; the password shows nowhere.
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
using testsupport::TempFolder;
using testsupport::TestCertificates;
using testsupport::VsftpdOptions;
using testsupport::VsftpdServer;

// One message per line, for use as the failure text of the outcome checks.
std::string Messages(const RemoteRun& run) {
    std::string text;
    for (const auto& message : run.view.messages) text += message + "\n";
    return text;
}

constexpr const char* kHint = "The host offers TLS (AUTH TLS): with the host name ftpes://";

class VsftpdTlsTest : public ::testing::Test {
protected:
    // Each test serves its own copy of the fixture site. The local run reads the same folder, so
    // both runs describe the same files.
    void SetUp() override {
        fs::copy(fs::path(ZENTREL_FIXTURES_DIR) / "remote/site", m_host.Path(),
                 fs::copy_options::recursive);
    }

    // vsftpd with TLS for a local user, required for the login and every transfer (each data
    // connection resuming its own control connection's TLS session, as vsftpd's default
    // demands) or only offered.
    std::unique_ptr<VsftpdServer> Start(bool required) {
        VsftpdOptions options;
        options.root = m_host.Path();
        options.localUser = true;
        const fs::path certificates = TestCertificates();
        // One word drives the three settings below that demand TLS. With NO, ssl_enable still
        // stays YES, so the server goes on offering AUTH TLS but accepts a plain login and plain
        // transfers.
        const std::string force = required ? "YES" : "NO";
        options.extraConfig = {"ssl_enable=YES",
                               "rsa_cert_file=" + (certificates / "good.pem").string(),
                               "rsa_private_key_file=" + (certificates / "good.key").string(),
                               "ssl_ciphers=HIGH",
                               "require_ssl_reuse=" + force,
                               "force_local_logins_ssl=" + force,
                               "force_local_data_ssl=" + force};
        return std::make_unique<VsftpdServer>(options);
    }

    RunOutcome Run(RemoteRun& run, const VsftpdServer& server, const std::string& scheme) {
        run.program.options.TLS_CA_FILE = (TestCertificates() / "ca.pem").string();
        run.program.profile.HOST_NAME = scheme + "127.0.0.1";
        // The cast keeps the port's 16 bits: 40000 is stored as -25536.
        run.program.profile.HOST_PORT = static_cast<std::int16_t>(server.Port());
        run.program.profile.USER_NAME = server.User();
        run.program.profile.USER_PASSWORD = server.Password();
        run.program.profile.START_PATH = "/www/index.html";
        return run.engine->HostHandler();
    }

    // Covers the traces, the messages and the log file. The log is looked for in m_data, so the
    // run passed in must have been constructed on that folder.
    void ExpectPasswordNowhere(const RemoteRun& run, const std::string& password) {
        // An empty string is found at position 0 of every text, so the searches below would say
        // nothing about the password.
        ASSERT_FALSE(password.empty());
        for (const auto& line : run.view.traces) EXPECT_EQ(line.find(password), std::string::npos);
        for (const auto& text : run.view.messages)
            EXPECT_EQ(text.find(password), std::string::npos);
        EXPECT_EQ(TempFolder::Read(m_data.Path() / "Zentrel.log").find(password),
                  std::string::npos);
    }

    // Compares whole trace lines, so "AUTH TLS" inside a longer line does not count.
    bool Traced(const RemoteRun& run, const std::string& line) const {
        return std::find(run.view.traces.begin(), run.view.traces.end(), line) !=
               run.view.traces.end();
    }

    // The server is a local variable of each test body, so it is destroyed before this folder that
    // it serves.
    TempFolder m_host;
    TempFolder m_data;
    TempFolder m_localData;
};

TEST_F(VsftpdTlsTest, ExplicitTlsFindsWhatTheLocalRunFinds) {
    RemoteRun local(m_localData.Path());
    ASSERT_EQ(local.Local(m_host.Path() / "www/index.html"), RunOutcome::Finished);
    // Started with TLS required, so a finished run also shows that the login and each transfer
    // were encrypted and that the data connections resumed the session.
    const auto server = Start(true);
    RemoteRun run(m_data.Path(), {});
    ASSERT_EQ(Run(run, *server, "ftpes://"), RunOutcome::Finished) << Messages(run);
    EXPECT_EQ(SevenLists(run.program, m_host.Path().string()),
              SevenLists(local.program, m_host.Path().string()));
    // AUTH TLS secures the control connection and PROT P the data connections; without the second,
    // pages would still travel in clear.
    EXPECT_TRUE(Traced(run, "AUTH TLS"));
    EXPECT_TRUE(Traced(run, "PROT P"));
    EXPECT_FALSE(run.PostedStartingWith(kHint));
    ExpectPasswordNowhere(run, server->Password());
}

TEST_F(VsftpdTlsTest, PlainFtpToAHostThatRequiresTlsIsToldTheScheme) {
    const auto server = Start(true);
    RemoteRun run(m_data.Path(), {});
    // The login itself is refused, so the run fails before it can crawl.
    EXPECT_EQ(Run(run, *server, ""), RunOutcome::Failed);
    // The text up to " - " is the server's own reply; what follows is the advice, naming the
    // scheme together with this host's address.
    EXPECT_TRUE(std::any_of(run.view.messages.begin(), run.view.messages.end(), [](auto& text) {
        return text.find(
                   "530 Non-anonymous sessions must use encryption. - the host requires "
                   "TLS: use ftpes://127.0.0.1") != std::string::npos;
    })) << Messages(run);
}

TEST_F(VsftpdTlsTest, PlainFtpToAHostThatOffersTlsGetsTheHint) {
    const auto server = Start(false);
    RemoteRun run(m_data.Path(), {});
    // Must finish, not fail: the offer of TLS alone does not stop a plain run.
    ASSERT_EQ(Run(run, *server, ""), RunOutcome::Finished) << Messages(run);
    EXPECT_TRUE(run.Posted(std::string(kHint) +
                           "127.0.0.1 the password and the pages would not cross the network "
                           "in clear"));
    // The hint is only advice; the run does not switch to TLS by itself.
    EXPECT_FALSE(Traced(run, "AUTH TLS"));
    ExpectPasswordNowhere(run, server->Password());
}

}  // namespace
}  // namespace zentrel::remote_test
