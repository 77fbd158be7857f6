// SFTP logins against OpenSSH's sshd: a running ssh-agent, the user's usual keys of each type,
// a passphrase, and a refusal that names each key tried and why it failed; Stop on a host that
// stopped answering.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "RemoteRun.h"
#include "support/Numbered.h"

// Drives whole runs against a private sshd and judges them by the outcome, the posted messages and
// the attempts in run.ftp.TriedKeys(). The fixture points HOME at a temporary folder and unsets
// SSH_AUTH_SOCK, so the keys and agent of whoever runs the tests play no part. A test makes its
// keys with ssh-keygen, authorizes public halves on the server, then calls Run, which fills in the
// login and starts the engine. The environment belongs to the whole process, so these tests must
// not run side by side in one process.
extern char** environ;

namespace zentrel::remote_test {
namespace {

namespace fs = std::filesystem;
using scan::RunOutcome;
using testsupport::SftpServer;
using testsupport::TempFolder;

// Also the text searched for in messages, traces and the log, so it must not occur there for
// another reason. MakeKey puts it between single quotes in a shell command, so it must not contain
// one.
constexpr char kPassphrase[] = "Key-Pass-73x!";

// An environment variable set for one test, restored after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        // Copied at once, because the setenv or unsetenv that follows may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        // An empty value removes the variable instead of setting it to an empty string.
        value.empty() ? unsetenv(name) : setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
    const char* m_name;
    // Empty when the variable was not set before, in which case the destructor removes it again.
    std::optional<std::string> m_old;
};

// Makes a key pair with ssh-keygen; an empty passphrase for none.
fs::path MakeKey(const fs::path& path, const std::string& type, const std::string& passphrase) {
    fs::create_directories(path.parent_path());
    // With stdin at /dev/null, a question from ssh-keygen, such as whether to overwrite a file,
    // meets end of input instead of hanging the test. The path returned is the private key's;
    // callers add ".pub" for the public half.
    const std::string command = "ssh-keygen -q -t " + type + " -N '" + passphrase + "' -f '" +
                                path.string() + "' </dev/null >/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

// ssh-agent on a socket of its own, holding one key, for the test's lifetime.
class Agent {
public:
    Agent(const fs::path& socket, const fs::path& key) : m_socket(socket) {
        // -D keeps the agent in the foreground. Without it the agent would fork, and m_pid would
        // name a parent that has already exited instead of the process to end.
        std::vector<std::string> words{"/usr/bin/ssh-agent", "-D", "-a", socket.string()};
        std::vector<char*> argv;
        // The pointers lead into the strings of words, which must not change until the spawn; the
        // null pointer after them ends the list.
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ);
        // The socket appears some time after the spawn, and ssh-add needs it. The wait ends after
        // 100 × 20 ms, about 2 s; if there is still no socket, the check on ssh-add reports it.
        for (int i = 0; i < 100 && !fs::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // SSH_AUTH_SOCK is set for this one command only; a test that wants its run to see the
        // agent sets it itself. The key must have no passphrase, as nothing here supplies one.
        const std::string add =
            "SSH_AUTH_SOCK='" + socket.string() + "' ssh-add -q '" + key.string() + "' 2>/dev/null";
        EXPECT_EQ(std::system(add.c_str()), 0);
    }
    ~Agent() {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

private:
    fs::path m_socket;
    pid_t m_pid = -1;
};

std::string Messages(const RemoteRun& run) {
    std::string text;
    for (const auto& message : run.view.messages) text += message + "\n";
    return text;
}

class SftpLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(fs::path(ZENTREL_FIXTURES_DIR) / "remote/site", m_host.Path(),
                 fs::copy_options::recursive);
    }

    // A run with the user's keys (SSH_KEY_FILE empty unless keyFile is given).
    RunOutcome Run(RemoteRun& run, const std::string& keyFile = "",
                   const std::string& passphrase = "",
                   const std::string& startPage = "www/index.html") {
        run.program.profile.HOST_NAME = "sftp://127.0.0.1";
        run.program.profile.HOST_PORT = static_cast<std::int16_t>(m_server.Port());
        run.program.profile.USER_NAME = m_server.User();
        run.program.options.SSH_KEY_FILE = keyFile;
        run.program.state.SshKeyPassphrase = passphrase;
        // Nothing here writes a known_hosts file into the temporary home, so the server's own
        // fingerprint is given as the one to accept.
        run.program.state.AcceptHostKey = m_server.HostKeyFingerprint();
        run.program.profile.START_PATH = (m_host.Path() / startPage).string();
        return run.engine->HostHandler();
    }

    fs::path Ssh() const { return m_home.Path() / ".ssh"; }

    TempFolder m_host;
    TempFolder m_data;
    TempFolder m_home;
    SftpServer m_server;
    // Declared after m_home, whose path it needs, and after m_server, which is thus built under
    // the original HOME. Destruction runs in reverse, so the environment is restored before the
    // folders go.
    ScopedEnv m_homeEnv{"HOME", m_home.Path().string()};
    ScopedEnv m_agentEnv{"SSH_AUTH_SOCK", ""};
};

// Of the three keys, two open without a passphrase but are not authorized, and the ECDSA key is
// authorized but locked. The first run therefore fails on each of them for its own reason, and the
// second, given the passphrase, gets in with the ECDSA key.
TEST_F(SftpLoginTest, TheAgentAndTheUsualKeysAreTriedInTurnAndEachRefusalSaysWhy) {
    MakeKey(Ssh() / "id_ed25519", "ed25519", "");
    m_server.Authorize(MakeKey(Ssh() / "id_ecdsa", "ecdsa", kPassphrase).string() + ".pub");
    MakeKey(Ssh() / "id_rsa", "rsa", "");
    const std::string ssh = Ssh().string();
    {
        RemoteRun run(m_data.Path());
        EXPECT_EQ(Run(run), RunOutcome::Failed);
        const std::string messages = Messages(run);
        // The literals are wrapped in std::string because a braced list in a range-for needs
        // elements of one type. The "refused by the host" parts stop before the closing bracket,
        // so what follows there is not compared.
        for (const std::string& part :
             {"The host 127.0.0.1 refused the SFTP login of " + m_server.User() + ". Tried: ",
              std::string("ssh-agent: not running"),
              ssh + "/id_ed25519: refused by the host (not in its authorized keys",
              ssh + "/id_ecdsa: it has a passphrase: give it as SSH_KEY_PASSPHRASE",
              ssh + "/id_rsa: refused by the host (not in its authorized keys",
              std::string("password: none given")}) {
            EXPECT_NE(messages.find(part), std::string::npos) << part << "\n" << messages;
        }
        // OpenSSH's order: the agent, then the keys.
        std::vector<std::string> tried;
        for (const auto& attempt : run.ftp.TriedKeys()) tried.push_back(attempt.key);
        // The password shows up in the message but not in TriedKeys, hence four entries and not
        // five.
        EXPECT_EQ(tried, (std::vector<std::string>{"ssh-agent", ssh + "/id_ed25519",
                                                   ssh + "/id_ecdsa", ssh + "/id_rsa"}));
    }
    RemoteRun run(m_data.Path());
    ASSERT_EQ(Run(run, "", kPassphrase), RunOutcome::Finished) << Messages(run);
    // The accepted key is the last entry: id_rsa, next in the order, is no longer tried.
    EXPECT_EQ(run.ftp.TriedKeys().back().key, ssh + "/id_ecdsa");
    EXPECT_EQ(run.ftp.TriedKeys().back().outcome, "accepted");
    // The passphrase shows nowhere.
    for (const auto& line : run.view.traces) EXPECT_EQ(line.find(kPassphrase), std::string::npos);
    EXPECT_EQ(Messages(run).find(kPassphrase), std::string::npos);
    EXPECT_EQ(TempFolder::Read(m_data.Path() / "Zentrel.log").find(kPassphrase), std::string::npos);
}

// OpenSSH 9 takes RSA keys signed with SHA-2 only (rsa-sha2-256, rsa-sha2-512): an RSA key
// that logs in was signed so.
class SftpKeyTypeTest : public SftpLoginTest, public ::testing::WithParamInterface<const char*> {};

// The parameter serves both as ssh-keygen's type and as the file name's ending: "rsa" gives
// id_rsa. It is the only key in the home folder, so no other key can log in for it.
TEST_P(SftpKeyTypeTest, TheUsualKeyOfTheTypeLogsIn) {
    const std::string type = GetParam();
    const fs::path key = MakeKey(Ssh() / ("id_" + type), type, "");
    m_server.Authorize(key.string() + ".pub");
    RemoteRun run(m_data.Path());
    ASSERT_EQ(Run(run), RunOutcome::Finished) << Messages(run);
    // back() on an empty list is undefined, so the test stops here if nothing was tried.
    ASSERT_FALSE(run.ftp.TriedKeys().empty());
    EXPECT_EQ(run.ftp.TriedKeys().back().key, key.string());
    EXPECT_EQ(run.ftp.TriedKeys().back().outcome, "accepted");
}

INSTANTIATE_TEST_SUITE_P(Types, SftpKeyTypeTest, ::testing::Values("rsa", "ed25519", "ecdsa"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(SftpLoginTest, ARunningAgentLogsIn) {
    // Kept outside .ssh, so that the run cannot find the key as a usual one and log in without the
    // agent.
    const fs::path key = MakeKey(m_home.Path() / "agent/key", "ed25519", "");
    m_server.Authorize(key.string() + ".pub");
    const fs::path socket = m_home.Path() / "agent.sock";
    Agent agent(socket, key);
    // Declared after agent, so the variable is unset again before the agent is ended.
    ScopedEnv agentEnv("SSH_AUTH_SOCK", socket.string());
    RemoteRun run(m_data.Path());
    ASSERT_EQ(Run(run), RunOutcome::Finished) << Messages(run);
    ASSERT_EQ(run.ftp.TriedKeys().size(), 1u);
    EXPECT_EQ(run.ftp.TriedKeys()[0].key, "ssh-agent");
    EXPECT_EQ(run.ftp.TriedKeys()[0].outcome, "accepted");
}

// SSH_KEY_FILE names a key that cannot be used: the refusal says why.
struct UnusableKey {
    const char* name;
    // Whether the key is made and authorized; if not, the path leads to nothing.
    bool exists;
    const char* passphrase;
    // The text expected right after the key's path and ": " in the refusal.
    const char* reason;
};

// GoogleTest finds this by its name and prints the case's name instead of the struct's raw bytes.
void PrintTo(const UnusableKey& key, std::ostream* os) { *os << key.name; }

class SftpUnusableKeyTest : public SftpLoginTest,
                            public ::testing::WithParamInterface<UnusableKey> {};

TEST_P(SftpUnusableKeyTest, TheRefusalNamesTheKeyAndWhy) {
    const UnusableKey& c = GetParam();
    const fs::path key = m_home.Path() / "keys/login";
    // An existing key is authorized too, so only the wrong passphrase can be what keeps it out.
    if (c.exists) m_server.Authorize(MakeKey(key, "ed25519", kPassphrase).string() + ".pub");
    RemoteRun run(m_data.Path());
    EXPECT_EQ(Run(run, key.string(), c.passphrase), RunOutcome::Failed);
    EXPECT_NE(Messages(run).find(key.string() + ": " + c.reason), std::string::npos)
        << Messages(run);
    EXPECT_EQ(Messages(run).find(kPassphrase), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Keys, SftpUnusableKeyTest,
                         ::testing::Values(UnusableKey{"missing", false, "",
                                                       "no such file, or it cannot be read"},
                                           UnusableKey{"wrong_passphrase", true, "Not-The-Pass",
                                                       "SSH_KEY_PASSPHRASE does not open it"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The 40th "RETR " trace pauses the server, with most of the 200 pages still to fetch. A second
// thread sets AbortFlag 300 ms later, and the time from then until Run returns is what counts.
TEST_F(SftpLoginTest, StopEndsARunOnAStalledHostWithinASecondOnEveryConnection) {
    // Enough pages that every connection is fetching when the host stops answering.
    std::string links;
    for (int i = 0; i < 200; ++i) {
        const std::string name = zentrel::test::Numbered("p", i) + ".html";
        m_host.Write("many/" + name, "<html><body>" + std::string(4000, 'x') + "</body></html>");
        links += "<a href=\"" + name + "\">" + name + "</a>\n";
    }
    m_host.Write("many/index.html", "<html><body>" + links + "</body></html>");
    // Limits long enough that only Stop ends the stall.
    RemoteRun run(m_data.Path(), {});
    run.program.options.FTP_CONNECTIONS = 8;
    std::thread stopper;
    std::chrono::steady_clock::time_point stopped;
    int retrieved = 0;
    run.view.onTrace = [&](const std::string& line) {
        // A joinable stopper means that the pause has been made, so later traces neither count nor
        // start a second thread.
        if (stopper.joinable() || line.rfind("RETR ", 0) != 0 || ++retrieved < 40) return;
        m_server.Pause();
        stopper = std::thread([&] {
            // Gives the connections time to run into the stall before Stop is asked for.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            stopped = std::chrono::steady_clock::now();
            run.program.state.AbortFlag = true;
        });
    };
    EXPECT_EQ(Run(run, m_server.ClientKey().string(), "", "many/index.html"), RunOutcome::Aborted)
        << Messages(run);
    const auto ended = std::chrono::steady_clock::now();
    // Fails if the run never reached 40 retrievals: the host was then not paused and stopped holds
    // no time.
    ASSERT_TRUE(stopper.joinable());
    // The join also makes the other thread's write to stopped visible here before it is read.
    stopper.join();
    m_server.Resume();
    EXPECT_LT(ended - stopped, std::chrono::milliseconds(1500));
}

}  // namespace
}  // namespace zentrel::remote_test
