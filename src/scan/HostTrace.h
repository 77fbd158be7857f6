#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "common/Program.h"
#include "platform/FtpClient.h"
#include "platform/RunView.h"

namespace zentrel::scan {

/// The host trace DebugList: the FTP dialogue line by line, the login directory picked out of
/// the current-directory reply, and the saved trace file.
class HostTrace {
public:
    HostTrace(common::Program& program, platform::RunView& view, platform::FtpXCtl& ftp);

    /// Empties the trace at the start of a run.
    void Clear();
    /// Appends msg, split at CR LF; a line that begins with "PASS" is written as "PASS" alone.
    void Trace(std::string msg);
    /// One dialogue line: traced, and during the current-directory query the directory named
    /// between double quotes is put in front of START_PATH.
    void FtpReply(const std::string& line);
    /// Only a run's own connection completes START_PATH: the connection of a later delete
    /// must not put the login directory in front of it a second time.
    void SetRunActive(bool active) { m_runActive = active; }
    /// Writes the header and every trace line with CR LF; on failure the trace gains
    /// "Unable to save trace window".
    void SaveTrace(const std::filesystem::path& file);

private:
    common::Program& m_program;
    platform::RunView& m_view;
    platform::FtpXCtl& m_ftp;
    /// Keeps the trace lines of concurrent calls apart, in list order.
    std::recursive_mutex m_postMutex;
    bool m_runActive = false;
};

/// The directory between the first pair of double quotes of a current-directory reply line, as
/// the reply handler reads it; false when the line names none.
bool QuotedDirectory(const std::string& line, std::string& directory);
/// Writes a trace file's text to out: the title and version, "Trace For " HOST_NAME,
/// "Start URL " START_PATH, an empty line, then the lines, each with CR LF.
void WriteTrace(std::ostream& out, const common::Program& program,
                const std::vector<std::string>& lines);
/// directory and path joined with exactly one "/"; a path that already begins with the
/// directory (other than "/") and a "/" is kept as it is.
std::string JoinHostPath(const std::string& directory, const std::string& path);

}  // namespace zentrel::scan
