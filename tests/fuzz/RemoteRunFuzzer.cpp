// A whole remote run against a scripted host, and its reports: the login dialogue, the listings
// and the files all come from the input, so no network is involved.
//
// The first part holds the dialogue lines of the login (those after a "PWD" line answer the
// current-directory query); then "@@ start PATH", "@@ set" (KEY=VALUE lines), "@@ list DIR"
// (its listing as the host sends it), "@@ file PATH" (its bytes), "@@ dir PATH" (a link that
// leads to a folder), "@@ fail DIR" (a listing the host refuses) and "@@ web URL" (the status of a
// web address on its first line, then what a GET brings).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "EngineHarness.h"
#include "FuzzParts.h"
#include "platform/FtpClient.h"
#include "platform/LineAssembler.h"
#include "results/HtmlReport.h"
#include "results/Report.h"

namespace {

using namespace zentrel;

void ScriptLogin(scan::testing::ScriptedFtp& ftp, std::string_view dialogue) {
    std::int32_t operation = 0;
    for (const std::string& line : fuzz::Lines(dialogue)) {
        if (line == "PWD") operation = platform::FtpXCtl::kOperationPwd;
        ftp.connectDialogue.push_back({operation, line});
    }
}

std::vector<std::string> ListingItems(std::string_view listing) {
    std::vector<std::string> items;
    const auto add = [&](const std::string& line) { items.push_back(line + "\r\n"); };
    platform::LineAssembler lines;
    lines.Feed(listing, add);
    lines.Flush(add);
    return items;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::SplitParts({reinterpret_cast<const char*>(data), size});
    scan::testing::EngineHarness h;
    common::SiteProfile& profile = h.program.profile;
    profile.HOST_NAME = "ftp.example.com";
    profile.USER_NAME = "me";
    profile.USER_PASSWORD = "secret";
    profile.START_PATH = "/www/index.html";
    ScriptLogin(h.ftp, parts.front().body);
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view kind = fuzz::HeaderKind(parts[i].header);
        const std::string argument = fuzz::HeaderArgument(parts[i].header);
        const std::string_view body = parts[i].body;
        if (kind == "start") {
            // A backslash would make it a local run of this machine's folders.
            if (argument.find('\\') == std::string::npos) profile.START_PATH = argument;
        } else if (kind == "set") {
            fuzz::ApplySettings(h.program, body, {"HOST_NAME", "START_PATH"});
        } else if (kind == "list") {
            h.ftp.listings[argument] = ListingItems(body);
        } else if (kind == "file") {
            h.ftp.files[argument] = std::string(body);
        } else if (kind == "dir") {
            h.ftp.directories.insert(argument);
        } else if (kind == "fail") {
            h.ftp.failingListings.insert(argument);
        } else if (kind == "web") {
            const std::size_t lineEnd = std::min(body.find('\n'), body.size());
            const std::string status(body.substr(0, lineEnd));
            h.http.answers[argument] = {
                true, std::strtol(status.c_str(), nullptr, 10),
                std::string(body.substr(std::min(lineEnd + 1, body.size()))), ""};
        }
    }
    const scan::RunOutcome outcome = h.engine->HostHandler();
    std::ostringstream report;
    results::WriteReportText(report, h.program);
    results::WriteHtmlReport(report, h.program, h.view.messages, scan::OutcomeName(outcome));
    return 0;
}
