/*
 * Starts a child process with its standard streams on pipes, or on a pseudo-terminal where one is
 * asked for. The parent writes the input, closes that stream so the child sees its end, gathers
 * both outputs until they close, and only then collects the exit status.
 */
#include "ProcessRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace zentrel::e2e {

namespace {

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        // Close-on-exec drops these descriptors at execv, while the dup2 copies on 0, 1 and 2 stay
        // open. Otherwise the child would hold the write end of its own stdin and never see end of
        // input.
        if (::pipe2(fd, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    }
};

/// A terminal of 100 columns in place of the pipe.
void MakeTerminal(Pipe& pipe) {
    ::close(pipe.fd[0]);
    ::close(pipe.fd[1]);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 100;
    // The master side lands in fd[0] and the slave in fd[1], so RunProcess treats the pair like a
    // pipe.
    if (::openpty(&pipe.fd[0], &pipe.fd[1], nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("openpty failed");
    }
    ::fcntl(pipe.fd[0], F_SETFD, FD_CLOEXEC);
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, bool stderrTerminal, bool stdoutTerminal) {
    Pipe in, out, err;
    if (stderrTerminal) MakeTerminal(err);
    if (stdoutTerminal) MakeTerminal(out);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    // Only a failed execv reaches _exit, which gives the caller status 127.
    if (pid == 0) {
        ::dup2(in.fd[0], STDIN_FILENO);
        ::dup2(out.fd[1], STDOUT_FILENO);
        ::dup2(err.fd[1], STDERR_FILENO);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in.fd[0]);
    ::close(out.fd[1]);
    ::close(err.fd[1]);

    // A child that never reads stdin must not kill the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    while (written < input.size()) {
        const ssize_t n = ::write(in.fd[1], input.data() + written, input.size() - written);
        // A failed write ends the feeding but not the run; the output is still gathered.
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::close(in.fd[1]);

    ProcessResult result;
    pollfd fds[2] = {{out.fd[0], POLLIN, 0}, {err.fd[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    // Counts the streams not yet ended. Reaching zero depends on the parent having closed its own
    // write ends above.
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                // A terminal reports EIO once the child has closed its side.
                ::close(fds[i].fd);
                // poll skips negative descriptors, so an ended stream is not looked at again.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace zentrel::e2e
