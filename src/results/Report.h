#pragma once

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/Program.h"
#include "platform/LocalFiles.h"
#include "platform/MessageSink.h"
#include "platform/UserNotice.h"

namespace zentrel::results {

/// Writes the results report to out as it is built, CR LF after every line.
void WriteReportText(std::ostream& out, const common::Program& program);
/// The whole results report as bytes.
std::string ReportText(const common::Program& program);
/// Creates or overwrites path with the report; common::RunError when it cannot be written.
/// links: Follow for a file the user chose, Refuse for the program's own print file.
void WriteReport(const common::Program& program, const std::filesystem::path& path,
                 platform::Links links);

/// The save flow after the file dialog: writes the report and posts "File " path " Written";
/// a failure shows "Error: " description (which names the path) and posts nothing. True when
/// written.
bool SaveReport(const common::Program& program, const std::string& path,
                platform::MessageSink& messages, platform::UserNotice& notice);
/// Printing's core side: writes Zentrel.tmp in the data folder and returns its lines for the
/// printer. common::RunError when it cannot be written or read back.
std::vector<std::string> PrintFileLines(const common::Program& program);
/// The name of the print file in the data folder.
inline constexpr const char* kPrintFileName = "Zentrel.tmp";

}  // namespace zentrel::results
