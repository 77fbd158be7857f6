// One connection to the host or several: every list, message, report and log line is the same.

#include <cstdlib>

#include "CliFixture.h"
#include "support/Servers.h"
#include "support/Vsftpd.h"

namespace {

using namespace zentrel::e2e;
using zentrel::testsupport::FtpServer;
using zentrel::testsupport::FtpServerOptions;
using zentrel::testsupport::VsftpdOptions;
using zentrel::testsupport::VsftpdServer;

// Adds a larger generated site to the fixture, then runs the same check over FTP with different
// numbers of connections and compares all output as one string. Each test starts its own server on
// root/host, so the start page is /www/index.html, and passes the login to the helpers.
class CliConnections : public Cli {
protected:
    void SetUp() override {
        // Must come first, because the command below writes under root.
        Cli::SetUp();
        // Pages across folders, missing pages and unused files, so that listings and pages
        // are fetched far ahead of the scan.
        const std::string command = "/usr/bin/python3 " + std::string(ZENTREL_SOURCE_DIR) +
                                    "/bench/make_site.py " + (root / "host/www").string() +
                                    " --files 600 --pages 150 --dirs 12 --size 1000 >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    /// JSON on stdout, then the report and the log, of one run on the given connections.
    std::string RunWith(const Login& login, int connections) {
        const std::string n = std::to_string(connections);
        const fs::path report = root / ("report-" + n + ".txt");
        std::vector<std::string> args = {"check",         "/www/index.html", "--format",
                                         "json",          "--quiet",         "--report",
                                         report.string(), "--password-stdin"};
        // Each entry becomes its own --set pair. The password is left out, as USER_PASSWORD is
        // refused there, and goes through standard input instead.
        for (const std::string& set : std::vector<std::string>{
                 "HOST_NAME=127.0.0.1", "HOST_PORT=" + std::to_string(login.port),
                 "USER_NAME=" + login.user, "FTP_CONNECTIONS=" + n, "SAVE_MESSAGES=1",
                 "CHECK_DUPES=1", "LOG_FILE=1", "DEBUG=1"})
            args.insert(args.end(), {"--set", set});
        const ProcessResult r = Run(args, login.password + "\n");
        EXPECT_EQ(r.status, 1) << r.err;
        // The password must not appear among the messages. An empty password would be found in any
        // text, so a byte that should not occur is searched for instead.
        EXPECT_EQ(r.err.find(login.password.empty() ? "\x01" : login.password), std::string::npos);
        // The log has the same path in every run, so the comparison holds only if a run does not
        // append to the log of the one before.
        return r.out + "\n--- report\n" + Read(report) + "\n--- log\n" + Read(home / "Zentrel.log");
    }

    // Looking for "outcome" first keeps two equally broken outputs from passing as equal. Eight
    // connections are tried twice because the timing, and so the order of arrival, can differ from
    // run to run.
    void ExpectSameWithOneAndEight(const Login& login) {
        const std::string single = RunWith(login, 1);
        EXPECT_NE(single.find("\"outcome\""), std::string::npos) << single.substr(0, 2000);
        for (int round = 0; round < 2; ++round) ASSERT_EQ(RunWith(login, 8), single);
    }
};

TEST_F(CliConnections, PyftpdlibGivesTheSameBytes) {
    FtpServerOptions options;
    options.root = root / "host";
    FtpServer server(options);
    ExpectSameWithOneAndEight({server.Port(), options.user, options.password});
    // One login for the single run and eight for each of the two rounds, 17 in all; this proves
    // that the connections were really opened.
    EXPECT_EQ(server.Logins(), 1 + 8 + 8);
}

TEST_F(CliConnections, VsftpdGivesTheSameBytes) {
    VsftpdOptions options;
    options.root = root / "host";
    VsftpdServer server(options);
    ExpectSameWithOneAndEight({server.Port(), server.User(), server.Password()});
}

TEST_F(CliConnections, AHostThatRefusesMoreConnectionsLeavesTheRunOnThoseItHas) {
    FtpServerOptions options;
    options.root = root / "host";
    // Two logins are let in and further ones refused, so a run that asks for eight must go on with
    // two.
    options.maxPerIp = 2;
    FtpServer server(options);
    const Login login{server.Port(), options.user, options.password};
    const std::string single = RunWith(login, 1);
    std::string limited = RunWith(login, 8);
    // The one message more, in the JSON messages and in the log; the rest is the same.
    const std::string notice = "The host accepted 2 of 8 connections (421 ";
    const std::size_t at = limited.find(notice);
    ASSERT_NE(at, std::string::npos) << limited.substr(0, 2000);
    // RunWith puts the JSON first, so this match lies in a JSON string and the next quote ends it.
    const std::string message = limited.substr(at, limited.find('"', at) - at);
    EXPECT_NE(message.find(") - continuing with 2"), std::string::npos) << message;
    // The JSON copy goes with its leading comma and the log copy with its line end. One copy of
    // each is removed, so a message given twice would still fail the comparison.
    for (const std::string& text : {",\"" + message + "\"", message + "\r\n"}) {
        const std::size_t found = limited.find(text);
        ASSERT_NE(found, std::string::npos) << text;
        limited.erase(found, text.size());
    }
    EXPECT_EQ(limited, single);
}

}  // namespace
