#include "RunMessages.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/LocalFiles.h"

namespace zentrel::scan {

namespace {

const char* const kLogFile = "Zentrel.log";
/// Names tried for a log of the run's own when Zentrel.log is in use.
constexpr int kOwnLogAttempts = 100;

/// Opens and locks the log at path, created when create is set; invalid when another run
/// holds it (errno EWOULDBLOCK) or it cannot be opened as a regular file.
platform::FileDescriptor LockedLog(const std::string& path, bool create) {
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Never through a link, never waiting on a FIFO; appended to, so lines stay whole.
        platform::FileDescriptor log(::open(path.c_str(), flags | (create ? O_CREAT : 0), 0666));
        struct stat info {};
        if (!log || ::fstat(log.Get(), &info) != 0) return {};
        if (!S_ISREG(info.st_mode)) {
            errno = EINVAL;
            return {};
        }
        if (::flock(log.Get(), LOCK_EX | LOCK_NB) != 0) return {};
        // A run that removed the name meanwhile left this file nobody's log: open it anew.
        struct stat named {};
        if (::lstat(path.c_str(), &named) == 0 && named.st_dev == info.st_dev &&
            named.st_ino == info.st_ino) {
            return log;
        }
    }
    return {};
}

}  // namespace

RunMessages::RunMessages(common::Program& program, platform::RunView& view, HostTrace& trace)
    : m_program(program), m_view(view), m_trace(trace) {}

void RunMessages::MessageHandler(bool debugMode, const std::string& messageText) {
    Post(debugMode, messageText, m_program.state.LocalMode);
}

void RunMessages::PostFromOtherThread(const std::string& messageText) {
    Post(false, messageText, m_localMode.load());
}

void RunMessages::SetLocalMode(bool localMode) {
    m_program.state.LocalMode = localMode;
    m_localMode.store(localMode);
}

void RunMessages::Post(bool debugMode, const std::string& messageText, bool localMode) {
    if (debugMode && m_program.options.DEBUG != 1) return;
    // One message at a time, so the view sees the messages in list order from any thread.
    std::lock_guard<std::recursive_mutex> post(m_postMutex);
    if (!debugMode) {
        {
            std::lock_guard lock(m_program.visibleListsMutex);
            common::VisibleStringList& list = m_program.Message;
            if (list.Count() >= common::kVisibleListEntries) list.RemoveAt(0);
            list.Append(messageText);
            if (list.Count() > 6) {
                const long last = static_cast<long>(list.Count()) - 1;
                list.SetTopIndex(std::min(list.TopIndex() + 1, last));
            }
        }
        if (!localMode && m_program.options.TRACE_WINDOW == 1) {
            m_trace.Trace("Zentrel : " + messageText);
        }
    }
    if (m_program.options.LOG_FILE == 1) AppendToLog(messageText);
    // Last, so a view that stops the run from here posts after this message is complete.
    if (!debugMode) m_view.MessagePosted(messageText);
}

void RunMessages::AppendToLog(const std::string& text) {
    // Outside a run the log is taken at the first message; where it went is told in it.
    if (!m_logOpened) {
        const std::string said = OpenLog(false);
        if (!said.empty() && m_log) platform::WriteAll(m_log.Get(), said + "\r\n");
    }
    // A log that cannot be written never stops the message or the run.
    if (m_log) platform::WriteAll(m_log.Get(), text + "\r\n");
}

void RunMessages::ReportListMaximum(const std::string& name) {
    if (!m_listMaximumReported.exchange(true)) m_listMaximumName = name;
    MessageHandler(false, "Exceeded List Maximum (" + name + ") - List Truncated");
}

void RunMessages::CheckListMaximum(const common::StringList& list, const std::string& name) {
    if (list.Count() < m_program.ListMaximum()) return;
    ReportListMaximum(name);
    m_program.state.AbortFlag.store(true);
}

void RunMessages::StartRun() {
    m_listMaximumReported.store(false);
    std::lock_guard<std::recursive_mutex> post(m_postMutex);
    m_log = platform::FileDescriptor();
    m_logOpened = false;
    if (m_program.options.LOG_FILE == 1) {
        const std::string said = OpenLog(true);
        if (!said.empty()) MessageHandler(false, said);
        return;
    }
    // The log covers one run: an earlier run's log goes, unless a run still writes it.
    const std::string path = m_program.ProgramFile(kLogFile).string();
    const platform::FileDescriptor earlier = LockedLog(path, false);
    if (earlier) ::unlink(path.c_str());
}

std::string RunMessages::OpenLog(bool fresh) {
    m_logOpened = true;
    m_log = LockedLog(m_program.ProgramFile(kLogFile).string(), true);
    if (m_log) {
        if (fresh && ::ftruncate(m_log.Get(), 0) != 0) m_log = platform::FileDescriptor();
        return {};
    }
    // Another run writes Zentrel.log: this one keeps to a file of its own. A log that cannot
    // be opened at all is left out, as a failed write is.
    if (errno != EWOULDBLOCK) return {};
    const std::string own = m_program.ProgramFile("Zentrel-" + std::to_string(::getpid())).string();
    for (int attempt = 1; attempt <= kOwnLogAttempts; ++attempt) {
        std::string name = own;
        if (attempt > 1) name += '-' + std::to_string(attempt);
        name += ".log";
        m_log = LockedLog(name, true);
        if (m_log && ::ftruncate(m_log.Get(), 0) == 0) {
            return std::string(kLogFile) + " is in use by another run: this run logs to " + name;
        }
        m_log = platform::FileDescriptor();
    }
    return {};
}

}  // namespace zentrel::scan
