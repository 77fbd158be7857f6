#include "CheckCommand.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <iostream>

#include "CheckOptions.h"
#include "ConsoleView.h"
#include "JsonOutput.h"
#include "SettingOptions.h"
#include "common/RunError.h"
#include "platform/CurlFtp.h"
#include "platform/CurlHttp.h"
#include "platform/SoundPlayer.h"
#include "results/DisplayList.h"
#include "results/Report.h"
#include "scan/ScanEngine.h"

namespace zentrel::cli {

namespace {

std::atomic<bool>* g_abortFlag = nullptr;

/// The first Ctrl-C stops the run as the Stop button does; a second one ends the program.
extern "C" void StopOnInterrupt(int) {
    if (g_abortFlag != nullptr) g_abortFlag->store(true);
    std::signal(SIGINT, SIG_DFL);
}

int ExitStatus(const common::Program& program, scan::RunOutcome outcome) {
    switch (outcome) {
        case scan::RunOutcome::Finished:
            return program.InvalidReferences.Empty() ? kExitFinished : kExitInvalidReferences;
        case scan::RunOutcome::Aborted:
            return kExitAborted;
        case scan::RunOutcome::Failed:
            break;
    }
    return kExitFailed;
}

void PrintRows(const common::Program& program, const CheckOptions& options, ConsoleView& view,
               scan::ScanEngine& engine) {
    const auto shown =
        results::DisplayList(program, *options.list, options.mask, options.sort, view, engine);
    if (!shown) return;
    for (const auto& row : shown->rows) {
        std::cout << row[0];
        if (shown->headers.size() == 2) std::cout << '\t' << row[1];
        std::cout << '\n';
    }
    if (!options.quiet) std::cerr << shown->caption << '\n';
}

}  // namespace

int RunCheck(const GlobalOptions& global, int argc, char** argv) {
    const CheckOptions options = ParseCheckOptions(argc, argv);
    if (options.help) {
        std::cout << CheckHelp();
        return kExitFinished;
    }
    common::Program program;
    StderrSink settingsMessages;
    StderrNotice notice;
    LoadSettings(program, global, settingsMessages, notice);
    ApplySettingOptions(program, options, std::cin);
    if (program.profile.START_PATH.empty()) {
        throw UsageError("no start page: give START_PATH, --profile or --set START_PATH=...");
    }

    ConsoleView view(options.quiet, ::isatty(STDERR_FILENO) == 1);
    platform::CurlFtp ftp;
    platform::CurlHttp http;
    platform::SilentSoundPlayer sound;
    scan::ScanEngine engine(program, view, ftp, http, sound);

    g_abortFlag = &program.state.AbortFlag;
    std::signal(SIGINT, StopOnInterrupt);
    const scan::RunOutcome outcome = engine.HostHandler();
    std::signal(SIGINT, SIG_DFL);
    g_abortFlag = nullptr;

    if (options.trace) engine.SaveTrace(*options.trace);
    int status = ExitStatus(program, outcome);
    if (options.report && *options.report != "-") {
        try {
            results::WriteReport(program, *options.report);
        } catch (const common::RunError& error) {
            PrintError("cannot write the report: " + error.Description());
            status = kExitFailed;
        }
    }
    if (options.format == CheckOptions::Format::Json) {
        std::cout << JsonResults(program, outcome, view.Messages());
    } else if (options.list) {
        PrintRows(program, options, view, engine);
    } else if (!options.report || *options.report == "-") {
        std::cout << results::ReportText(program);
    }
    std::cout.flush();
    if (engine.HitListMaximum()) {
        const std::int64_t maximum = program.options.LIST_MAXIMUM;
        PrintError("the run stopped because a result list reached the list maximum of " +
                   std::to_string(maximum) + " entries; raise it with --set LIST_MAXIMUM=" +
                   std::to_string(std::min<std::int64_t>(maximum * 4, INT32_MAX)));
    }
    return status;
}

}  // namespace zentrel::cli
