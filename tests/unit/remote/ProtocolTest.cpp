// Remote runs over FTPS (explicit and implicit TLS) and SFTP against real servers, and what
// the program trusts on each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "RemoteRun.h"
#include "SevenLists.h"
#include "platform/FtpConnection.h"
#include "results/ContextActions.h"

namespace zentrel::remote_test {
namespace {

namespace fs = std::filesystem;
using scan::RunOutcome;
using testsupport::FtpServer;
using testsupport::FtpServerOptions;
using testsupport::SftpServer;
using testsupport::TempFolder;
using testsupport::TestCertificates;

// Matches text anywhere within a line, so "USER" also finds "USER name". An empty list contains
// nothing, so a negative check passes on a run that traced nothing.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

// The run's messages, one a line, to show with a failure.
std::string Messages(const RemoteRun& run) {
    std::string text;
    for (const auto& message : run.view.messages) text += message + "\n";
    return text;
}

// Serves a copy of the fixture site from m_host. Runs in one test share m_data, so what one leaves
// there, such as known_hosts, is there for the next; the local run used for comparison has
// m_localData to itself.
class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own copy, since some add files to the served folder or delete them
        // through the host.
        fs::copy(fs::path(ZENTREL_FIXTURES_DIR) / "remote/site", m_host.Path(),
                 fs::copy_options::recursive);
    }

    // An empty tls value means a plain server; "explicit" and "implicit" choose how TLS starts.
    // The certificate goes by its file name without .pem. The server lives as long as the returned
    // pointer.
    std::unique_ptr<FtpServer> StartFtps(const std::string& tls, const std::string& certificate) {
        FtpServerOptions options;
        options.root = m_host.Path();
        options.tls = tls;
        options.certificate = certificate;
        return std::make_unique<FtpServer>(options);
    }

    // A run of /www/index.html on an FTPS server, over the protocol of scheme.
    RunOutcome RunFtps(RemoteRun& run, const FtpServer& server, const std::string& scheme) {
        // The scheme in front of the host name selects the protocol; an empty one means plain FTP.
        run.program.profile.HOST_NAME = scheme + "127.0.0.1";
        // The cast keeps the low 16 bits, so port 50000 is stored as -15536.
        run.program.profile.HOST_PORT = static_cast<std::int16_t>(server.Port());
        run.program.profile.USER_NAME = server.Options().user;
        run.program.profile.USER_PASSWORD = server.Options().password;
        run.program.profile.START_PATH = "/www/index.html";
        return run.engine->HostHandler();
    }

    // A run of the site's start page on the SFTP server, by its absolute path there; the
    // login key logs in, whatever the password.
    RunOutcome RunSftp(RemoteRun& run, const SftpServer& server, const std::string& password = "") {
        run.program.profile.HOST_NAME = "sftp://127.0.0.1";
        run.program.profile.HOST_PORT = static_cast<std::int16_t>(server.Port());
        run.program.profile.USER_NAME = server.User();
        run.program.profile.USER_PASSWORD = password;
        run.program.options.SSH_KEY_FILE = server.ClientKey().string();
        // The SFTP server shows the real file system rather than a root at m_host, so the start
        // path is the full local one and the paths in the lists carry that prefix.
        run.program.profile.START_PATH = (m_host.Path() / "www/index.html").string();
        return run.engine->HostHandler();
    }

    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. SevenLists takes the folder prefix off, which makes local and
    // remote paths comparable.
    SevenLists LocalLists() {
        RemoteRun local(m_localData.Path(), {});
        EXPECT_EQ(local.Local(m_host.Path() / "www/index.html"), RunOutcome::Finished);
        return SevenLists(local.program, m_host.Path().string());
    }

    // The password shows nowhere: not in the trace, the messages or the log.
    void ExpectPasswordNowhere(const RemoteRun& run, const std::string& password) {
        // The password must not be empty: find returns 0 for an empty string, so every line would
        // count as a match.
        for (const auto& line : run.view.traces) EXPECT_EQ(line.find(password), std::string::npos);
        for (const auto& text : run.view.messages)
            EXPECT_EQ(text.find(password), std::string::npos);
        // The log is read from m_data, so the run passed in must have been given that folder.
        EXPECT_EQ(TempFolder::Read(m_data.Path() / "Zentrel.log").find(password),
                  std::string::npos);
    }

    TempFolder m_host;
    TempFolder m_data;
    TempFolder m_localData;
};

// The local lists are made once and serve as the yardstick for both ways of starting TLS.
TEST_F(ProtocolTest, FtpsExplicitAndImplicitFindWhatTheLocalRunFinds) {
    const SevenLists local = LocalLists();
    for (const std::string tls : {"explicit", "implicit"}) {
        SCOPED_TRACE(tls);
        auto server = StartFtps(tls, "good");
        // The empty second argument replaces the short time limits that RemoteRun otherwise
        // applies.
        RemoteRun run(m_data.Path(), {});
        // The "good" certificate comes from the test authority, which the system does not know;
        // without this file the run would be refused.
        run.program.options.TLS_CA_FILE = (TestCertificates() / "ca.pem").string();
        ASSERT_EQ(RunFtps(run, *server, tls == "explicit" ? "ftpes://" : "ftps://"),
                  RunOutcome::Finished)
            << Messages(run);
        EXPECT_EQ(SevenLists(run.program, m_host.Path().string()), local);
        const auto& traces = run.view.traces;
        // Every connection logs in over TLS.
        EXPECT_EQ(std::count(traces.begin(), traces.end(), "AUTH TLS"),
                  tls == "explicit" ? run.program.options.FTP_CONNECTIONS : 0);
        // PROT P asks for encryption of the data connections too; AUTH TLS alone covers only the
        // control connection.
        EXPECT_TRUE(Contains(run.view.traces, "PROT P"));
        EXPECT_FALSE(Contains(run.view.traces, "SIZE "));
        ExpectPasswordNowhere(run, server->Options().password);
    }
}

// The host here speaks plain FTP only. The run must stop once AUTH TLS is turned down, before USER
// or PASS, and the server's own login count confirms what the trace says.
TEST_F(ProtocolTest, ExplicitTlsNeverSendsTheLoginToAHostWithoutTls) {
    FtpServerOptions options;
    options.root = m_host.Path();
    FtpServer plain(options);
    RemoteRun run(m_data.Path(), {});
    EXPECT_EQ(RunFtps(run, plain, "ftpes://"), RunOutcome::Failed);
    EXPECT_TRUE(Contains(run.view.traces, "AUTH TLS"));
    EXPECT_FALSE(Contains(run.view.traces, "USER"));
    EXPECT_FALSE(Contains(run.view.traces, "PASS"));
    EXPECT_EQ(plain.Logins(), 0);
}

// A scheme that does not suit the host is refused with the way out.
struct SchemeCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    const char* serverTls;
    const char* hostile;
    const char* scheme;
    // Part of the expected message, matched anywhere within it.
    const char* says;
};

void PrintTo(const SchemeCase& c, std::ostream* os) { *os << c.name; }

// ProtocolTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SchemeTest : public ProtocolTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(SchemeTest, TheMessageNamesTheWayOut) {
    const SchemeCase& c = GetParam();
    FtpServerOptions options;
    options.root = m_host.Path();
    options.tls = c.serverTls;
    options.hostile = c.hostile;
    FtpServer server(options);
    // The short default limits stay in force here. A client expecting a greeting from an implicit
    // TLS host waits while the host waits for the TLS handshake, so that case ends only when the
    // time runs out.
    RemoteRun run(m_data.Path());
    EXPECT_EQ(RunFtps(run, server, c.scheme), RunOutcome::Failed);
    EXPECT_TRUE(Contains(run.view.messages, c.says)) << Messages(run);
    // The user is to read a cause in words, not a system error number.
    EXPECT_FALSE(Contains(run.view.messages, "errno")) << Messages(run);
    EXPECT_EQ(server.Logins(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, SchemeTest,
    ::testing::Values(
        SchemeCase{"PlainFtpToATlsOnlyHost", "explicit", "", "",
                   "the host requires TLS: use ftpes://127.0.0.1"},
        SchemeCase{"ImplicitTlsToAnExplicitHost", "explicit", "", "ftps://",
                   "answered in plain text, not TLS: a host that starts TLS on request "
                   "(AUTH TLS) needs ftpes://127.0.0.1"},
        SchemeCase{"ExplicitTlsToAnImplicitHost", "implicit", "", "ftpes://",
                   "sent no greeting: a host that expects TLS from the first byte (implicit "
                   "TLS, usually port 990) needs ftps://127.0.0.1"},
        SchemeCase{"AGreetingThatIsNoFtpReply", "", "garbage-greeting", "",
                   "did not greet as an FTP server does (no 220 reply)"}),
    [](const ::testing::TestParamInfo<SchemeCase>& info) { return std::string(info.param.name); });

// A certificate that fails is refused with the reason; the setting named trusts it.
struct CertificateCase {
    // File name without .pem; it selects the server's certificate, the file to fingerprint and the
    // test's name.
    const char* certificate;
    const char* reason;
    // Gives the refused run the test authority as well, so that the issuer is accepted and the
    // expiry or the wrong name is what remains to be reported.
    bool withAuthority;
    // The second run trusts the certificate by its fingerprint; otherwise it does so through the
    // authority file.
    bool pin;
};

void PrintTo(const CertificateCase& c, std::ostream* os) { *os << c.certificate; }

class CertificateTest : public ProtocolTest,
                        public ::testing::WithParamInterface<CertificateCase> {};

// Two runs meet the same server: the first must be refused before any login, the second differs in
// its trust settings and must finish.
TEST_P(CertificateTest, RefusedWithTheReasonThenTrusted) {
    const CertificateCase& c = GetParam();
    auto server = StartFtps("implicit", c.certificate);
    // Taken from the certificate file, so the value the program reports is checked against an
    // independent source.
    const std::string fingerprint = testsupport::CertificateFingerprint(
        TestCertificates() / (c.certificate + std::string(".pem")));
    ASSERT_FALSE(fingerprint.empty());
    {
        RemoteRun run(m_data.Path(), {});
        if (c.withAuthority) {
            run.program.options.TLS_CA_FILE = (TestCertificates() / "ca.pem").string();
        }
        EXPECT_EQ(RunFtps(run, *server, "ftps://"), RunOutcome::Failed);
        const std::string expected =
            "An Error Has Occurred (The certificate of 127.0.0.1 is not "
            "trusted: " +
            std::string(c.reason) + " (SHA-256 fingerprint " + fingerprint + ")";
        EXPECT_TRUE(run.PostedStartingWith(expected)) << expected << "\n" << Messages(run);
        EXPECT_EQ(server->Logins(), 0);
        // What a front end shows beside its question.
        const auto refused = run.ftp.RefusedCertificate();
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->fingerprint, fingerprint);
        EXPECT_EQ(refused->reason, c.reason);
        EXPECT_NE(refused->subject.find("CN = "), std::string::npos) << refused->subject;
        EXPECT_FALSE(refused->issuer.empty());
        EXPECT_LT(refused->notBefore, refused->notAfter);
    }
    RemoteRun trusted(m_data.Path(), {});
    if (c.pin) {
        // The setting holds several fingerprints separated by spaces; an entry that does not match
        // must not keep the next from being tried.
        trusted.program.options.TLS_FINGERPRINTS = "AA:BB " + fingerprint;
    } else {
        trusted.program.options.TLS_CA_FILE = (TestCertificates() / "ca.pem").string();
    }
    EXPECT_EQ(RunFtps(trusted, *server, "ftps://"), RunOutcome::Finished) << Messages(trusted);
    // The refused run added no logins, so the count is that of the trusted run alone: one for each
    // connection.
    EXPECT_EQ(server->Logins(), trusted.program.options.FTP_CONNECTIONS);
}

INSTANTIATE_TEST_SUITE_P(
    Certificates, CertificateTest,
    ::testing::Values(
        CertificateCase{"self", "it is self-signed", false, true},
        CertificateCase{"good",
                        "the certificate was issued by an authority this system does not trust: "
                        "CN = Zentrel Test CA",
                        false, false},
        CertificateCase{"expired", "it has expired", true, true},
        CertificateCase{"other", "it is not made out to 127.0.0.1 (name mismatch)", true, true}),
    [](const ::testing::TestParamInfo<CertificateCase>& info) {
        return std::string(info.param.certificate);
    });

TEST_F(ProtocolTest, ACaFileThatCannotBeReadIsNamedOnEveryConnect) {
    auto server = StartFtps("implicit", "good");
    m_data.Write("not-pem.txt", "not a certificate\n");
    // The second attempt runs in the same process and must name the file just as the first did.
    for (int attempt = 0; attempt < 2; ++attempt) {
        RemoteRun run(m_data.Path(), {});
        run.program.options.TLS_CA_FILE = (m_data.Path() / "not-pem.txt").string();
        EXPECT_EQ(RunFtps(run, *server, "ftps://"), RunOutcome::Failed);
        EXPECT_TRUE(run.PostedStartingWith("An Error Has Occurred (TLS_CA_FILE " +
                                           run.program.options.TLS_CA_FILE +
                                           " cannot be read as a file of PEM certificates"))
            << Messages(run);
    }
    EXPECT_EQ(server->Logins(), 0);
}

// Three runs share one data folder: the first is refused as the key is unknown, the second accepts
// it by fingerprint and records it, and the third relies on the record alone.
TEST_F(ProtocolTest, SftpFindsWhatTheLocalRunFindsOnceItsHostKeyIsTrusted) {
    SftpServer server;
    const std::string fingerprint = server.HostKeyFingerprint();
    ASSERT_EQ(fingerprint.rfind("SHA256:", 0), 0u) << fingerprint;
    {
        RemoteRun run(m_data.Path(), {});
        EXPECT_EQ(RunSftp(run, server), RunOutcome::Failed);
        EXPECT_TRUE(
            run.PostedStartingWith("An Error Has Occurred (The host key of 127.0.0.1 is "
                                   "not known (ssh-ed25519 " +
                                   fingerprint + ")"));
        ASSERT_TRUE(run.ftp.RefusedHostKey());
        EXPECT_EQ(run.ftp.RefusedHostKey()->fingerprint, fingerprint);
        // A refusal must not record the key, or the next run would trust it without having been
        // told to.
        EXPECT_FALSE(fs::exists(m_data.Path() / "known_hosts"));
    }
    {
        RemoteRun run(m_data.Path(), {});
        run.program.state.AcceptHostKey = fingerprint;
        ASSERT_EQ(RunSftp(run, server), RunOutcome::Finished) << Messages(run);
        // In known_hosts a host on a port other than 22 is written as [host]:port.
        EXPECT_NE(TempFolder::Read(m_data.Path() / "known_hosts")
                      .find("[127.0.0.1]:" + std::to_string(server.Port()) + " ssh-ed25519 "),
                  std::string::npos);
    }
    // AcceptHostKey is left unset here, so the entry saved by the second run is what lets this one
    // through.
    RemoteRun run(m_data.Path(), {});
    const std::string password = "Sftp-Pw-31x!";
    ASSERT_EQ(RunSftp(run, server, password), RunOutcome::Finished);
    EXPECT_EQ(SevenLists(run.program, m_host.Path().string()), LocalLists());
    ExpectPasswordNowhere(run, password);
    // The sizes come from the long listing, as over FTP.
    const std::string digits = std::to_string(fs::file_size(run.program.FileList[0]));
    EXPECT_EQ(run.program.FileSizes[0],
              run.program.FileList[0] + std::string(9 - digits.size(), '0') + digits);
    const std::string start = run.program.profile.START_PATH;
    // An SFTP session is traced in the words of FTP, so the same kinds of lines are expected as
    // from an FTP run.
    for (const std::string& line : std::vector<std::string>{
             "USER " + server.User(), "230 Logged in over SFTP", "RETR " + start,
             "226 Transfer complete", "LIST " + (m_host.Path() / "www/docs/").string(), "QUIT"}) {
        EXPECT_TRUE(Contains(run.view.traces, line)) << line;
    }
}

TEST_F(ProtocolTest, AChangedSftpHostKeyIsRefused) {
    SftpServer server;
    // Records a different key of the same type for this host and port, so the server's real key
    // counts as changed rather than unknown.
    m_data.Write("known_hosts", "[127.0.0.1]:" + std::to_string(server.Port()) +
                                    " ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIBl+1O4Ab2e0CJmVyH4Yt2p"
                                    "UaJ7o0A5qkDTnfXPyI0Ah\n");
    RemoteRun run(m_data.Path(), {});
    // Accepting the server's present fingerprint must not override the recorded key that
    // contradicts it.
    run.program.state.AcceptHostKey = server.HostKeyFingerprint();
    EXPECT_EQ(RunSftp(run, server), RunOutcome::Failed);
    EXPECT_TRUE(
        run.PostedStartingWith("An Error Has Occurred (The host key of 127.0.0.1 has "
                               "changed (now ssh-ed25519 " +
                               server.HostKeyFingerprint() + ")"));
    // Unlike an unknown key, a changed one is not handed to the front end as something to accept.
    EXPECT_FALSE(run.ftp.RefusedHostKey());
}

// Deletes a file, an empty folder and a folder with content; a trailing slash marks a folder. The
// last must fail and leave its files in place.
TEST_F(ProtocolTest, HostDeleteOverSftp) {
    fs::create_directories(m_host.Path() / "www/empty");
    m_host.Write("www/old page.html", "x");
    SftpServer server;
    RemoteRun run(m_data.Path(), {});
    run.program.state.AcceptHostKey = server.HostKeyFingerprint();
    ASSERT_EQ(RunSftp(run, server), RunOutcome::Finished);
    // Drops the messages of the run, so that the indexes below count from the first deletion.
    run.view.messages.clear();
    const std::string www = (m_host.Path() / "www").string();
    results::DeleteHostFile(run.program, run.ftp, *run.engine, www + "/old page.html");
    results::DeleteHostFile(run.program, run.ftp, *run.engine, www + "/empty/");
    results::DeleteHostFile(run.program, run.ftp, *run.engine, www + "/images/");
    EXPECT_FALSE(fs::exists(m_host.Path() / "www/old page.html"));
    EXPECT_FALSE(fs::exists(m_host.Path() / "www/empty"));
    EXPECT_TRUE(fs::exists(m_host.Path() / "www/images/logo.gif"));
    // Each deletion posts two messages, the second being its outcome, hence the odd indexes 1, 3
    // and 5.
    ASSERT_EQ(run.view.messages.size(), 6u);
    EXPECT_EQ(run.view.messages[1], "Delete completed");
    EXPECT_EQ(run.view.messages[3], "Delete completed");
    EXPECT_EQ(run.view.messages[5].rfind("An Error Has Occurred (", 0), 0u) << run.view.messages[5];
    EXPECT_TRUE(Contains(run.view.traces, "DELE " + www + "/old page.html"));
    // No connection may stay open after the deletions, even though the last one failed.
    EXPECT_EQ(run.ftp.FtpConnected(), 0);
}

}  // namespace
}  // namespace zentrel::remote_test
