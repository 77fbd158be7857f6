/*
 * Checks remote sites by running the command-line program against local FTP and SFTP test servers.
 * Most tests build their arguments with RemoteArgs, append the options under test, send the
 * password as a line on stdin, and then judge exit status, stdout, stderr and the number of logins
 * the server counted. The Ctrl-C test spawns the program itself, because it has to follow stderr
 * and send a signal while the check is still running. Status 1 stands for a finished check with
 * findings, 2 for a stopped run, 3 for a failure and 64 for wrong usage.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "CliFixture.h"
#include "support/Servers.h"

extern char** environ;

namespace {

using namespace zentrel::e2e;
using zentrel::testsupport::FtpServer;
using zentrel::testsupport::FtpServerOptions;
using zentrel::testsupport::SftpServer;

class CliRemote : public Cli {
protected:
    // The result ends in a complete option, so callers can append more at the end. It asks for the
    // password on stdin, so the caller has to supply that line as the input of the run.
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
    // The start page links to missing.html, so a run that works still ends with 1, not 0.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "/index.html\t/missing.html\n");
    EXPECT_NE(r.err.find("Zentrel Finished"), std::string::npos) << r.err;
    EXPECT_EQ(server.Logins(), 4) << "FTP_CONNECTIONS 4 by default, one login each";

    // The whole dialogue, from the greeting to QUIT, not the trace window's last lines.
    const std::string saved = Read(trace);
    // The line breaks on both sides make these match whole lines. For PASS this also shows that
    // nothing follows the command in the saved trace, where the password would otherwise stand.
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
    // Without a single login, the path must have been refused before the program signed in to the
    // host.
    EXPECT_EQ(server.Logins(), 0);
}

TEST_F(CliRemote, HostNameWithAPort) {
    FtpServerOptions options;
    options.root = site;
    FtpServer server(options);
    // No HOST_PORT is set here: the port can only come from the part after the colon.
    const std::string hostAndPort = "HOST_NAME=127.0.0.1:" + std::to_string(server.Port());
    ProcessResult r = Run({"check", "/index.html", "--set", hostAndPort, "--set",
                           "USER_NAME=" + options.user, "--password-stdin", "--quiet"},
                          options.password + "\n");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(server.Logins(), 4);
    // A service name in place of the number is a usage error, hence 64 and not a failed
    // connection.
    r = Run({"check", "/index.html", "--set", "HOST_NAME=127.0.0.1:ftp"});
    EXPECT_EQ(r.status, 64) << r.err;
    EXPECT_NE(r.err.find("host:PORT with a port from 1 to 65535"), std::string::npos) << r.err;
}

// Ctrl-C while the host has stopped sending in the middle of a page: the run ends aborted
// within a second, without waiting for the host's time-outs.
TEST_F(CliRemote, CtrlCDuringAStalledTransferEndsWithinASecond) {
    FtpServerOptions options;
    options.root = site;
    options.stallOn = "RETR:2:trickle";
    FtpServer server(options);
    // Run is of no use here, since it hands back a result only after the program has ended. The
    // --home option is therefore given by hand.
    std::vector<std::string> words{ZENTREL_CLI, "--home", home.string()};
    for (const auto& arg : RemoteArgs(server.Port(), options.user)) words.push_back(arg);
    // The pointers refer to the characters inside words, so words has to be complete before they
    // are taken and must not change until the spawn. The array must end with a null pointer.
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int input[2];
    int errors[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(errors), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the read end of one pipe becomes stdin and the write end of the other becomes
    // stderr; stdout is thrown away, as the test looks only at the messages.
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copies of the child's ends. If errors[1] stayed open here, the final
    // read loop would never see the end of the stream and would hang.
    close(input[0]);
    close(errors[1]);
    const std::string password = options.password + "\n";
    ASSERT_EQ(write(input[1], password.data(), password.size()),
              static_cast<ssize_t>(password.size()));
    close(input[1]);
    // The second retrieval of the start page is the one that stalls.
    std::string err;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Counts over everything received so far rather than over the newest piece, because a message
    // may be split between two reads. The search resumes one character after each hit.
    const auto retrievals = [&] {
        std::size_t count = 0;
        for (std::size_t p = err.find("Retrieving /index.html"); p != std::string::npos;
             p = err.find("Retrieving /index.html", p + 1))
            ++count;
        return count;
    };
    while (retrievals() < 2 && std::chrono::steady_clock::now() < deadline) {
        char buffer[4096];
        const ssize_t got = read(errors[0], buffer, sizeof buffer);
        if (got <= 0) break;
        err.append(buffer, static_cast<std::size_t>(got));
    }
    ASSERT_EQ(retrievals(), 2u) << err;
    // The message announces the retrieval; the pause gives the transfer time to get into its
    // stall, so that the signal arrives in the middle of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto interrupted = std::chrono::steady_clock::now();
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto took = std::chrono::steady_clock::now() - interrupted;
    // Whatever the child wrote after the last read is still held in the pipe. Read returns 0 once
    // that is used up, as the child's exit closed its write end. The time was taken before this,
    // so draining does not count towards the second allowed.
    for (;;) {
        char buffer[4096];
        const ssize_t got = read(errors[0], buffer, sizeof buffer);
        if (got <= 0) break;
        err.append(buffer, static_cast<std::size_t>(got));
    }
    close(errors[0]);
    EXPECT_LT(took, std::chrono::seconds(1));
    // A process killed by SIGINT would not count as exited: the program has to catch the signal,
    // wind up and return a status of its own.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << err;
    EXPECT_NE(err.find("Zentrel Aborted"), std::string::npos) << err;
}

TEST_F(CliRemote, WrongPasswordIsNotSuccess) {
    FtpServerOptions options;
    options.root = site;
    FtpServer server(options);
    const ProcessResult r = Run(RemoteArgs(server.Port(), options.user), "wrong\n");
    // Either an aborted run or a failure will do, but not 0 or 1, which would both claim that the
    // site had been checked.
    EXPECT_GE(r.status, 2) << r.err;
    EXPECT_LE(r.status, 3) << r.err;
    EXPECT_EQ(server.Logins(), 0);
    EXPECT_EQ(r.out, "");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the last line begins with the program's name.
    EXPECT_EQ(LastLine(r.err).rfind("zentrel-cli: ", 0), 0u) << r.err;
}

TEST_F(CliRemote, StoppedRunWritesNoReportAndEndsWithItsReason) {
    FtpServerOptions options;
    options.root = site;
    FtpServer server(options);
    const auto args = RemoteArgs(server.Port(), options.user, "/absent.html");
    // Without --report the report would go to stdout, and a stopped run must leave that empty in
    // these formats, so that a script never takes a fragment for a result.
    for (const std::string format : {"text", "json", "html"}) {
        std::vector<std::string> withFormat = args;
        withFormat.insert(withFormat.end(), {"--format", format});
        const ProcessResult r = Run(withFormat, options.password + "\n");
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "") << format;
        EXPECT_EQ(LastLine(r.err), "zentrel-cli: aborted: Unable to retrieve start file") << r.err;
    }
    // A file named with --report is treated differently from stdout: the stopped run still writes
    // it, and it begins with the usual version line.
    std::vector<std::string> withReport = args;
    withReport.insert(withReport.end(), {"--report", (root / "partial.txt").string()});
    EXPECT_EQ(Run(withReport, options.password + "\n").status, 2);
    EXPECT_EQ(Read(root / "partial.txt").rfind("Zentrel Version ", 0), 0u);
}

TEST_F(CliRemote, SftpHostKeyIsTrustedOnlyWithTheOption) {
    SftpServer server;
    const std::string fingerprint = server.HostKeyFingerprint();
    const std::vector<std::string> args{"check",  Page("index.html"),
                                        "--set",  "HOST_NAME=sftp://127.0.0.1",
                                        "--set",  "HOST_PORT=" + std::to_string(server.Port()),
                                        "--set",  "USER_NAME=" + server.User(),
                                        "--set",  "SSH_KEY_FILE=" + server.ClientKey().string(),
                                        "--list", "Invalid References"};
    // Three runs share one data folder. The first, without the option, fails and quotes the
    // fingerprint along with the option to pass; the second passes it and gets through; the third
    // leaves it out again and must still get through, which it can do only if the key was
    // remembered.
    const ProcessResult refused = Run(args);
    EXPECT_EQ(refused.status, 3) << refused.err;
    EXPECT_NE(refused.err.find("is not known (ssh-ed25519 " + fingerprint + ")"), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("--trust-host-key " + fingerprint), std::string::npos);

    std::vector<std::string> trusting = args;
    trusting.insert(trusting.end(), {"--trust-host-key", fingerprint});
    const ProcessResult first = Run(trusting);
    EXPECT_EQ(first.status, 1) << first.err;
    EXPECT_EQ(first.out, Page("index.html") + "\t" + Page("missing.html") + "\n");
    const ProcessResult later = Run(args);
    EXPECT_EQ(later.status, 1) << later.err;
    EXPECT_EQ(later.out, first.out);
}

}  // namespace

// The command line reaches the host through the network module: a folder link on a host
// whose MLSD follows links without marking them is still one folder under its real name.
TEST_F(CliRemote, AFolderUnderTwoNamesIsListedOnceUnderItsRealName) {
    // The only way in is links.html, which names a.html through alias, a link to real. Inside
    // real, up leads back to the site itself, so a walk that went by names alone would find real
    // again below it, and again below that.
    fs::create_directories(site / "real");
    std::ofstream(site / "real" / "a.html") << "<a href=\"b.html\">b</a>";
    std::ofstream(site / "real" / "b.html") << "b";
    std::ofstream(site / "links.html") << "<a href=\"alias/a.html\">a</a>";
    fs::create_directory_symlink("real", site / "alias");
    fs::create_directory_symlink("..", site / "real" / "up");
    FtpServerOptions options;
    options.root = site;
    FtpServer server(options);
    std::vector<std::string> args = RemoteArgs(server.Port(), options.user, "/links.html");
    args.insert(args.end(), {"--list", "Host Directory List"});
    ProcessResult r = Run(args, options.password + "\n");
    EXPECT_NE(r.out.find("/real/\n"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("/alias/"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("/up/"), std::string::npos) << r.out;
    // The last argument is the value of --list, so replacing it repeats the same check with
    // another list.
    args.back() = "Unused Host Files";
    r = Run(args, options.password + "\n");
    // The page was reached as alias/a.html, yet the file under /real/ must count as used, and so
    // must b.html, to which only a.html links.
    EXPECT_EQ(r.out.find("/real/a.html"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("/real/b.html"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("/alias/"), std::string::npos) << r.out;
}
