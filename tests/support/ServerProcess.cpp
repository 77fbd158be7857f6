/*
 * Runs a server script as a child and learns its ports from the first line of its stdout. The
 * constructor blocks until that line is read, so a finished object has at least one port. Stop
 * kills and reaps the child and does nothing when called again.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

extern char** environ;

namespace zentrel::testsupport {

namespace {

// Reads the first line of the child's stdout, waiting at most 20 s.
std::string ReadFirstLine(int fd) {
    std::string line;
    for (;;) {
        pollfd watch{fd, POLLIN, 0};
        if (poll(&watch, 1, 20000) <= 0) break;
        char c = 0;
        if (read(fd, &c, 1) != 1 || c == '\n') break;
        line += c;
    }
    return line;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& script, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"/usr/bin/python3", script};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers refer into words, which must stay unchanged until the spawn.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a child that dies early gives end of file instead of a
    // wait for the timeout.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + script);
    }
    const std::string line = ReadFirstLine(pipeFds[0]);
    close(pipeFds[0]);
    std::istringstream fields(line);
    for (int port = 0; fields >> port;) m_ports.push_back(port);
    if (m_ports.empty()) {
        // A throwing constructor runs no destructor, so the child must be ended here.
        Stop();
        throw std::runtime_error(script + " printed no port: " + line);
    }
}

ServerProcess::~ServerProcess() { Stop(); }

void ServerProcess::Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

}  // namespace zentrel::testsupport
