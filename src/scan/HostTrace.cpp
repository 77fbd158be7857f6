/*
 * Keeps the FTP dialogue as a list of lines, passes each new line to the view and can write the
 * list to a file. Replies enter through FtpReply, which hands them to Trace and, during a run,
 * takes the login directory from the answer to the PWD operation and joins it to the start path.
 * Other threads may use the list, so it is touched only under visibleListsMutex, which is released
 * before the view is called.
 */
#include "HostTrace.h"

#include <ostream>
#include <vector>

#include "common/PathHelpers.h"
#include "common/RunError.h"
#include "common/Version.h"
#include "platform/FileWriter.h"

namespace zentrel::scan {

namespace {

const char* const kLineEnd = "\r\n";

// The password follows the command word; it must never reach the trace or a saved trace.
bool IsPasswordLine(const std::string& line) { return common::StartsWith(line, "PASS"); }

}  // namespace

HostTrace::HostTrace(common::Program& program, platform::RunView& view, platform::FtpXCtl& ftp)
    : m_program(program), m_view(view), m_ftp(ftp) {}

void HostTrace::Clear() {
    {
        std::lock_guard lock(m_program.visibleListsMutex);
        m_program.DebugList.Clear();
        m_program.DebugList.SetSelected(-1);
        m_program.DebugList.SetTopIndex(0);
    }
    m_view.TraceCleared();
}

void HostTrace::Trace(std::string msg) {
    // Held until the view has its lines, so that two threads' messages reach the view in the order
    // the list has them. Being recursive, it lets the same thread trace again from within a view
    // call.
    std::lock_guard<std::recursive_mutex> post(m_postMutex);
    std::vector<std::string> added;
    {
        std::lock_guard lock(m_program.visibleListsMutex);
        common::VisibleStringList& list = m_program.DebugList;
        if (list.Count() >= common::kVisibleListEntries) list.RemoveAt(0);
        if (IsPasswordLine(msg)) msg = "PASS";
        // The loop below takes only text closed by a line end, so a message without one gets it
        // here.
        if (msg.find(kLineEnd) == std::string::npos) msg += kLineEnd;
        std::size_t start = 0;
        for (std::size_t p = msg.find(kLineEnd); p != std::string::npos;
             p = msg.find(kLineEnd, start)) {
            std::string line = msg.substr(start, p - start);
            // A later line of a multi-line event is masked the same way.
            if (IsPasswordLine(line)) line = "PASS";
            list.Append(line);
            list.SetSelected(static_cast<long>(list.Count()) - 1);
            added.push_back(std::move(line));
            // Steps over both characters of the line end: in "ab\r\ncd\r\n" the first line ends at
            // 2 and the next starts at 4.
            start = p + 2;
        }
    }
    for (const auto& line : added) m_view.TraceLine(line);
}

void HostTrace::FtpReply(const std::string& line) {
    Trace(line);
    if (!m_runActive || m_ftp.FtpOperation() != platform::FtpXCtl::kOperationPwd) return;
    std::string selected;
    {
        std::lock_guard lock(m_program.visibleListsMutex);
        if (m_program.DebugList.Selected() < 0) return;
        // Trace selects each line it appends, which is how the reply comes back here, split and
        // without its line end.
        selected = m_program.DebugList.SelectedText();
    }
    std::string directory;
    if (QuotedDirectory(selected, directory)) {
        // The profile's path itself is replaced. With login directory "/home/u", "docs/" becomes
        // "/home/u/docs/", and a second such reply leaves it unchanged.
        m_program.profile.START_PATH = JoinHostPath(directory, m_program.profile.START_PATH);
    }
}

bool QuotedDirectory(const std::string& line, std::string& directory) {
    // Both searches stop before the last character of the line.
    if (line.size() < 2) return false;
    const std::size_t last = line.size() - 1;
    const std::size_t open = line.find('"');
    if (open == std::string::npos || open >= last) return false;
    const std::size_t start = open + 1;
    if (start >= last) return false;
    std::size_t close = line.find('"', start);
    // In 257 "/home" the closing quote is the last character, at 10; the search rejects it, but
    // close becomes 10 all the same and the result is /home.
    if (close == std::string::npos || close >= last) close = last;
    directory = line.substr(start, close - start);
    return true;
}

std::string JoinHostPath(const std::string& directory, const std::string& path) {
    if (directory.empty()) return path;
    // A start path that already lies in the login directory is meant as it stands.
    const std::string inside = directory.back() == '/' ? directory : directory + "/";
    // The added slash keeps "/home" from matching "/homepage". The root is left to the joining
    // below, since every absolute path starts with it.
    if (inside != "/" && path.rfind(inside, 0) == 0) return path;
    const bool slashEnd = directory.back() == '/';
    const bool slashStart = !path.empty() && path.front() == '/';
    // Exactly one slash ends up at the joint: "/pub/" and "/a" give "/pub/a".
    if (slashEnd && slashStart) return directory + path.substr(1);
    if (!slashEnd && !slashStart) return directory + "/" + path;
    return directory + path;
}

void HostTrace::SaveTrace(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(m_program.visibleListsMutex);
        // Works on a copy, so that the list is not locked while the file is written.
        lines = m_program.DebugList.Items();
    }
    try {
        platform::FileWriter out(file, platform::Links::Follow);
        WriteTrace(out.Stream(), m_program, lines);
        out.Close();
    } catch (const common::RunError&) {
        const std::string failure = "Unable to save trace window";
        {
            std::lock_guard lock(m_program.visibleListsMutex);
            m_program.DebugList.Append(failure);
        }
        m_view.TraceLine(failure);
    }
}

void WriteTrace(std::ostream& out, const common::Program& program,
                const std::vector<std::string>& lines) {
    out << common::kAppTitle << " Version " << common::kVersionText << kLineEnd;
    out << "Trace For " << program.profile.HOST_NAME << kLineEnd;
    out << "Start URL " << program.profile.START_PATH << kLineEnd;
    out << kLineEnd;
    for (const auto& line : lines) out << line << kLineEnd;
}

}  // namespace zentrel::scan
