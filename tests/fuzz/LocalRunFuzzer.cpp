// A whole local run over a folder tree made from the input: the listing of its folders, folder
// and file links, the pages read ahead on several threads, the filing and the analysis, and its
// reports.
//
// "@@ file PATH" gives a file's bytes, "@@ link PATH" a link whose target is the body's first
// line, "@@ start PATH" the start page and "@@ set" KEY=VALUE lines. Paths stay inside the tree:
// a path or a link target that would climb out of it is left out.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "EngineHarness.h"
#include "FuzzParts.h"
#include "results/HtmlReport.h"
#include "results/Report.h"

namespace {

using namespace zentrel;
namespace fs = std::filesystem;

/// The path below the tree that text names, or empty when it is absolute or climbs out.
fs::path Inside(const std::string& text) {
    const fs::path relative = fs::path(text).lexically_normal();
    if (text.empty() || relative.is_absolute() || relative.empty()) return {};
    for (const fs::path& part : relative)
        if (part == "..") return {};
    return relative;
}

/// True when target, read from the folder of the link at relative, stays inside the tree.
bool TargetInside(const fs::path& relative, const std::string& target) {
    if (target.empty() || fs::path(target).is_absolute()) return false;
    return !Inside((relative.parent_path() / target).string()).empty();
}

void Make(const fs::path& root, std::string_view kind, const std::string& argument,
          std::string_view body) {
    const fs::path relative = Inside(argument);
    if (relative.empty()) return;
    std::error_code error;
    fs::create_directories((root / relative).parent_path(), error);
    if (kind == "file") {
        std::ofstream(root / relative, std::ios::binary)
            .write(body.data(), static_cast<std::streamsize>(body.size()));
    } else if (kind == "link") {
        const std::string target(body.substr(0, body.find('\n')));
        if (TargetInside(relative, target)) fs::create_symlink(target, root / relative, error);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::SplitParts({reinterpret_cast<const char*>(data), size});
    scan::testing::EngineHarness h;
    testsupport::TempFolder site;
    std::string start = "index.html";
    for (const fuzz::FuzzPart& part : parts) {
        const std::string_view kind = fuzz::HeaderKind(part.header);
        const std::string argument = fuzz::HeaderArgument(part.header);
        if (kind == "start" && !Inside(argument).empty())
            start = Inside(argument).string();
        else if (kind == "set")
            fuzz::ApplySettings(h.program, part.body, {"HOST_NAME", "START_PATH", "LOG_FILE"});
        else
            Make(site.Path(), kind, argument, part.body);
    }
    const scan::RunOutcome outcome = h.RunLocal(site.Path() / start);
    std::ostringstream report;
    results::WriteReportText(report, h.program);
    results::WriteHtmlReport(report, h.program, h.view.messages, scan::OutcomeName(outcome));
    return 0;
}
