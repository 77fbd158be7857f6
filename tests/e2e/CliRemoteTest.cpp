#include "CliFixture.h"
#include "support/Servers.h"

namespace {

using namespace zentrel::e2e;
using zentrel::testsupport::FtpServer;
using zentrel::testsupport::FtpServerOptions;

class CliRemote : public Cli {
protected:
    std::vector<std::string> RemoteArgs(int port, const std::string& user,
                                        const std::string& start = "/index.html") const {
        return {"check",           start,
                "--set",           "HOST_NAME=127.0.0.1",
                "--set",           "HOST_PORT=" + std::to_string(port),
                "--set",           "USER_NAME=" + user,
                "--password-stdin"};
    }
};

TEST_F(CliRemote, RunOverFtpWithPasswordFromStdinAndTrace) {
    FtpServerOptions options;
    options.root = site;
    FtpServer server(options);
    std::vector<std::string> args = RemoteArgs(server.Port(), options.user);
    const fs::path trace = root / "trace.txt";
    args.insert(args.end(), {"--trace", trace.string(), "--list", "Invalid References"});

    const ProcessResult r = Run(args, options.password + "\n");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "/index.html\t/missing.html\n");
    EXPECT_NE(r.err.find("Zentrel Finished"), std::string::npos) << r.err;
    EXPECT_EQ(server.Logins(), 1);

    // The whole dialogue, from the greeting to QUIT, not the trace window's last lines.
    const std::string saved = Read(trace);
    for (const char* line :
         {"\r\n220 ", "\r\nUSER tester\r\n", "\r\nPASS\r\n", "\r\nFEAT\r\n", "\r\nQUIT\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
    for (const std::string& text : {saved, r.out, r.err}) {
        EXPECT_EQ(text.find(options.password), std::string::npos);
    }
}

TEST_F(CliRemote, UnwritableTraceFileIsAFailureBeforeTheRun) {
    FtpServerOptions options;
    options.root = site;
    FtpServer server(options);
    std::vector<std::string> args = RemoteArgs(server.Port(), options.user);
    args.insert(args.end(), {"--trace", (root / "no/such/folder/trace.txt").string()});
    const ProcessResult r = Run(args, options.password + "\n");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("cannot write the trace file"), std::string::npos) << r.err;
    EXPECT_EQ(server.Logins(), 0);
}

TEST_F(CliRemote, WrongPasswordIsNotSuccess) {
    FtpServerOptions options;
    options.root = site;
    FtpServer server(options);
    const ProcessResult r = Run(RemoteArgs(server.Port(), options.user), "wrong\n");
    EXPECT_GE(r.status, 2) << r.err;
    EXPECT_LE(r.status, 3) << r.err;
    EXPECT_EQ(server.Logins(), 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(LastLine(r.err).rfind("zentrel-cli: ", 0), 0u) << r.err;
}

TEST_F(CliRemote, StoppedRunWritesNoReportAndEndsWithItsReason) {
    FtpServerOptions options;
    options.root = site;
    FtpServer server(options);
    const auto args = RemoteArgs(server.Port(), options.user, "/absent.html");
    for (const std::string format : {"text", "json", "html"}) {
        std::vector<std::string> withFormat = args;
        withFormat.insert(withFormat.end(), {"--format", format});
        const ProcessResult r = Run(withFormat, options.password + "\n");
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "") << format;
        EXPECT_EQ(LastLine(r.err), "zentrel-cli: aborted: Unable to retrieve start file") << r.err;
    }
    std::vector<std::string> withReport = args;
    withReport.insert(withReport.end(), {"--report", (root / "partial.txt").string()});
    EXPECT_EQ(Run(withReport, options.password + "\n").status, 2);
    EXPECT_EQ(Read(root / "partial.txt").rfind("Zentrel Version ", 0), 0u);
}

}  // namespace
