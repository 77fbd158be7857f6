/*
 * Turns the lists of a finished run into a plain text report and delivers it to a stream, a
 * string, a file or a list of printer lines. WriteReportText is the one place that decides the
 * content; the other functions only differ in where the text goes and how errors are reported. The
 * builder is a local of WriteReportText, so it is already destroyed when WriteReport closes the
 * file. Printing goes through a real file that is written, read back and split into lines.
 */
#include "Report.h"

#include <algorithm>
#include <mutex>
#include <sstream>
#include <string_view>

#include "BlockWriter.h"
#include "ResultLists.h"
#include "common/RunError.h"
#include "common/Version.h"
#include "platform/FileWriter.h"

namespace zentrel::results {

namespace {

using common::StringList;

/// The widest the referring column of a two-column section is padded to.
constexpr std::size_t kMaximumPadWidth = 255;

class ReportBuilder {
public:
    explicit ReportBuilder(std::ostream& out) : m_out(out) {}
    void Line(std::string_view text) { m_out << text << "\r\n"; }
    void Entries(const StringList& list) {
        if (list.Empty()) Line("(none)");
        for (const std::string& entry : list.Items()) Line(entry);
    }
    // The from list decides the number of rows: a missing partner in refs leaves the second column
    // empty.
    void Pairs(const StringList& from, const StringList& refs) {
        if (from.Empty()) {
            Line("(none)");
            return;
        }
        // One very long referring path would pad every other row to its length.
        std::size_t width = 0;
        for (const std::string& entry : from.Items()) width = std::max(width, entry.size());
        // For entries of 20, 40 and 400 bytes the width is 255: the first two get 235 and 215
        // spaces, the third gets none and its tab follows directly.
        width = std::min(width, kMaximumPadWidth);
        for (std::size_t i = 0; i < from.Count(); ++i) {
            m_out << from[i];
            // Without the test the unsigned subtraction would wrap for an entry longer than the
            // width.
            if (from[i].size() < width) m_out.Fill(width - from[i].size(), ' ');
            m_out << '\t';
            Line(i < refs.Count() ? std::string_view(refs[i]) : std::string_view());
        }
    }
    /// An empty line, the title, an empty line.
    void Title(const std::string& title) {
        Line("");
        Line(title);
        Line("");
    }

private:
    BlockWriter m_out;
};

}  // namespace

void WriteReportText(std::ostream& out, const common::Program& program) {
    const common::ProgramOptions& options = program.options;
    ReportBuilder report(out);
    report.Line(std::string(common::kAppTitle) + " Version " + common::kVersionText);
    report.Line("Results For " + program.profile.HOST_NAME);
    report.Line("Start URL " + program.profile.START_PATH);
    report.Line("");
    // This section does without Title because the header has just ended with an empty line.
    if (options.SAVE_DIRECTORY == 1) {
        report.Line("Host Directory Listing");
        report.Line("");
        report.Entries(program.DirectoryList);
    }
    if (options.SAVE_FILE == 1) {
        // The fixed positions 1 and 3 in kResultLists stand for the file list and the unused list,
        // so reordering that array would put wrong captions here.
        report.Title(ListCaption(program, kResultLists[1], program.FileList.Count()));
        report.Entries(program.FileList);
    }
    if (options.SAVE_REFERENCES == 1) {
        report.Title("Reference Listing");
        report.Pairs(program.ReferenceListFrom, program.ReferenceList);
    }
    if (options.SAVE_INVALID == 1) {
        report.Title("Invalid References Listing");
        report.Pairs(program.InvalidReferencesFrom, program.InvalidReferences);
    }
    if (options.SAVE_IGNORED == 1) {
        report.Title("Ignored References Listing");
        report.Pairs(program.IgnoredReferencesFrom, program.IgnoredReferences);
    }
    if (options.SAVE_UNUSED == 1) {
        report.Title(ListCaption(program, kResultLists[3], program.UnusedList.Count()));
        report.Entries(program.UnusedList);
        // CheckUnusedFiles keeps these files out of UnusedList; the count explains why they are
        // absent above.
        if (!program.ScriptNamedFiles.Empty()) {
            report.Line(std::to_string(program.ScriptNamedFiles.Count()) +
                        " files that only scripts name are not listed unused");
        }
    }
    if (options.SAVE_DUPLICATE == 1) {
        report.Title("Duplicate File Listing");
        report.Entries(program.DuplicateList);
    }
    if (options.SAVE_MESSAGES == 1) {
        report.Title("Messages");
        // The lock is held until the last message is written, so another thread that wants this
        // mutex waits that long.
        std::lock_guard<std::mutex> lock(program.visibleListsMutex);
        for (const std::string& message : program.Message.Items()) report.Line(message);
    }
}

std::string ReportText(const common::Program& program) {
    std::ostringstream text;
    WriteReportText(text, program);
    return std::move(text).str();
}

void WriteReport(const common::Program& program, const std::filesystem::path& path,
                 platform::Links links) {
    platform::FileWriter file(path, links);
    WriteReportText(file.Stream(), program);
    file.Close();
}

bool SaveReport(const common::Program& program, const std::string& path,
                platform::MessageSink& messages, platform::UserNotice& notice) {
    // Only common::RunError becomes a notice; other exceptions pass through to the caller.
    try {
        WriteReport(program, path, platform::Links::Follow);
    } catch (const common::RunError& error) {
        // A report that was not written must not look saved.
        notice.ShowMessage("Error: " + error.Description());
        return false;
    }
    messages.MessageHandler(false, "File " + path + " Written");
    return true;
}

std::vector<std::string> PrintFileLines(const common::Program& program) {
    const std::filesystem::path path = program.ProgramFile(kPrintFileName);
    WriteReport(program, path, platform::Links::Refuse);
    const std::string text = platform::ReadWholeFile(path, platform::Links::Refuse);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // The last piece may lack a line feed, and min then turns npos into the text size.
        // "a\r\nb" gives "a" and "b", while a final CR LF adds no empty line at the end.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace zentrel::results
