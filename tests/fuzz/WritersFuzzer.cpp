// The writers of what a run found: JSON, CSV, the text report and the terminal escaping. Each
// input line becomes an entry of a result list (its first byte chooses which) and a run message,
// so names with any bytes reach every writer.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzParts.h"
#include "JsonOutput.h"
#include "TerminalText.h"
#include "results/CsvExport.h"
#include "results/Report.h"
#include "results/ResultLists.h"

namespace {

using namespace zentrel;

void File(common::Program& program, const std::string& line) {
    const std::string entry = line.substr(1);
    switch (static_cast<unsigned char>(line[0]) % 7) {
        case 0:
            program.DirectoryList.Append(entry);
            break;
        case 1:
            program.FileList.Append(entry);
            program.FileSizes.Append(entry + "000000001");
            break;
        case 2:
            program.AppendReference(entry, "index.html");
            break;
        case 3:
            program.UnusedList.Append(entry);
            break;
        case 4:
            program.InvalidReferences.Append(entry);
            program.InvalidReferencesFrom.Append(entry);
            break;
        case 5:
            program.IgnoredReferences.Append(entry);
            program.IgnoredReferencesFrom.Append("p");
            break;
        default:
            program.DuplicateList.Append(entry);
            break;
    }
}

/// A terminal's other end, so that the escaping meant for terminals runs.
struct Terminal {
    Terminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        const char* name = ptsname(master);
        if (name != nullptr) side = open(name, O_RDWR | O_NOCTTY);
    }
    ~Terminal() {
        if (side >= 0) close(side);
        if (master >= 0) close(master);
    }
    int master = -1;
    int side = -1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    common::Program program;
    std::vector<std::string> messages;
    for (const std::string& line : fuzz::Lines(input)) {
        if (line.empty()) continue;
        File(program, line);
        messages.push_back(line);
    }
    std::ostringstream out;
    cli::WriteJson(out, program, scan::RunOutcome::Finished, messages);
    for (const results::ResultList& list : results::kResultLists)
        results::WriteCsvList(out, program, list);
    results::WriteReportText(out, program);
    cli::EscapeControls(input);
    cli::EscapeRowBreaks(input);
    static const Terminal terminal;
    if (terminal.side >= 0) {
        std::ostringstream shown;
        cli::TerminalFilter filter(shown, terminal.side);
        shown << input;
        shown.flush();
    }
    return 0;
}
