/*
 * Carries out one check from the command line: options and settings are read first, then the
 * outputs are probed, the engine runs, the findings are judged, and files, standard output and
 * exit status follow. Results go to stdout, while captions and errors go to stderr. Only a
 * finished run is judged, written as a baseline or printed on stdout; the trace and report files
 * are written for every outcome. An output that fails turns the status into kExitFailed without
 * keeping the later outputs from being tried. The two globals connect the Ctrl-C handler to the
 * run in progress.
 */
#include "CheckCommand.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iostream>

#include "CheckOptions.h"
#include "CiFormats.h"
#include "ConsoleView.h"
#include "JsonOutput.h"
#include "RunFindings.h"
#include "SettingOptions.h"
#include "StartPage.h"
#include "TerminalText.h"
#include "common/RunError.h"
#include "platform/FileWriter.h"
#include "platform/NetworkModule.h"
#include "platform/SoundPlayer.h"
#include "results/CsvExport.h"
#include "results/DisplayList.h"
#include "results/HtmlReport.h"
#include "results/Report.h"
#include "scan/HostTrace.h"
#include "scan/ScanEngine.h"

namespace zentrel::cli {

namespace {

namespace fs = std::filesystem;
using Format = CheckOptions::Format;

// Points into RunCheck's Program while the engine runs and is null otherwise, which is why the
// handler tests it.
std::atomic<bool>* g_abortFlag = nullptr;
// Stays set after the run, so that PrintStopReason can tell Ctrl-C from other reasons to abort.
volatile std::sig_atomic_t g_interrupted = 0;

/// The first Ctrl-C stops the run as the Stop button does; a second one ends the program.
extern "C" void StopOnInterrupt(int) {
    g_interrupted = 1;
    if (g_abortFlag != nullptr) g_abortFlag->store(true);
    std::signal(SIGINT, SIG_DFL);
}

// The count of failing findings matters only for a finished run; judged is still empty for the
// other outcomes. Failed leaves the switch for the shared return at the end.
int ExitStatus(const JudgedFindings& judged, scan::RunOutcome outcome) {
    switch (outcome) {
        case scan::RunOutcome::Finished:
            return judged.failing == 0 ? kExitFinished : kExitInvalidReferences;
        case scan::RunOutcome::Aborted:
            return kExitAborted;
        case scan::RunOutcome::Failed:
            break;
    }
    return kExitFailed;
}

const char* OutcomeTitle(scan::RunOutcome outcome) {
    switch (outcome) {
        case scan::RunOutcome::Finished:
            return "Finished";
        case scan::RunOutcome::Aborted:
            return "Aborted";
        case scan::RunOutcome::Failed:
            break;
    }
    return "Failed";
}

/// The rows of one display item on stdout: tab-separated, or CSV records with their header.
void PrintRows(const common::Program& program, const CheckOptions& options, ConsoleView& view,
               scan::ScanEngine& engine) {
    const auto shown =
        results::DisplayList(program, *options.list, options.mask, options.sort, view, engine);
    if (!shown) return;
    // The number of headers decides the columns for the header and every row alike; row[1] is read
    // only when there are two.
    const bool pairs = shown->headers.size() == 2;
    if (options.format == Format::Csv) {
        if (pairs) {
            results::WriteCsvRecord(std::cout, {shown->headers[0], shown->headers[1]});
        } else {
            results::WriteCsvRecord(std::cout, {shown->headers[0]});
        }
    }
    for (const auto& row : shown->rows) {
        if (options.format == Format::Csv) {
            if (pairs) {
                results::WriteCsvRecord(std::cout, {row[0], row[1]});
            } else {
                results::WriteCsvRecord(std::cout, {row[0]});
            }
            continue;
        }
        // A tab or line break inside a name would make a row of more columns or lines.
        std::cout << EscapeRowBreaks(row[0]);
        if (pairs) std::cout << '\t' << EscapeRowBreaks(row[1]);
        std::cout << '\n';
    }
    // The caption goes to stderr, so stdout holds nothing but rows for a program that reads them.
    if (!options.quiet) std::cerr << ForTerminal(STDERR_FILENO, shown->caption) << '\n';
}

// Csv comes here only for stdout and then gets the text report, since WriteReportFile writes its
// lists itself.
void WriteResults(std::ostream& out, const common::Program& program, const CheckOptions& options,
                  scan::RunOutcome outcome, const ConsoleView& view, const JudgedFindings& judged) {
    switch (options.format) {
        case Format::Markdown:
            WriteMarkdown(out, program, options, judged);
            break;
        case Format::Sarif:
            WriteSarif(out, options, judged);
            break;
        case Format::Github:
            WriteGithub(out, options, judged);
            break;
        case Format::Json:
            WriteJson(out, program, outcome, view.Messages());
            break;
        case Format::Html:
            results::WriteHtmlReport(out, program, view.Messages(), scan::OutcomeName(outcome));
            break;
        case Format::Text:
        case Format::Csv:
            results::WriteReportText(out, program);
            break;
    }
}

/// --report FILE, or for csv a folder with one file per list.
void WriteReportFile(const fs::path& path, const common::Program& program,
                     const CheckOptions& options, scan::RunOutcome outcome, const ConsoleView& view,
                     const JudgedFindings& judged) {
    if (options.format != Format::Csv) {
        platform::FileWriter file(path, platform::Links::Follow);
        WriteResults(file.Stream(), program, options, outcome, view, judged);
        // Closed here, within the caller's try, so that a RunError from closing still counts as a
        // failed report.
        file.Close();
        return;
    }
    for (const results::ResultList& list : results::kResultLists) {
        platform::FileWriter file(path / (std::string(list.name) + ".csv"),
                                  platform::Links::Follow);
        results::WriteCsvList(file.Stream(), program, list);
        file.Close();
    }
}

/// The files of --report and --trace can be written: found out before the run, so that an hour
/// of it does not end in a file that cannot be made. Prints why and returns false when not.
bool OutputsWritable(const CheckOptions& options) {
    // Each file has its own try block so that the message can name what failed; the first failure
    // ends the checks.
    try {
        if (options.trace) platform::CheckWritable(*options.trace, platform::Links::Follow);
    } catch (const common::RunError& error) {
        PrintError("cannot write the trace file: " + error.Description());
        return false;
    }
    try {
        if (options.writeBaseline) {
            platform::CheckWritable(*options.writeBaseline, platform::Links::Follow);
        }
    } catch (const common::RunError& error) {
        PrintError("cannot write the baseline: " + error.Description());
        return false;
    }
    // Without --report, or with "-", the report goes to stdout and there is no file to probe.
    if (!options.report || *options.report == "-") return true;
    const fs::path report = *options.report;
    try {
        if (options.format != Format::Csv) {
            platform::CheckWritable(report, platform::Links::Follow);
            return true;
        }
        std::error_code error;
        // The error code form does not throw, and its result is left unread because the probe that
        // follows deals with the folder. One file stands for all lists: for --report out,
        // out/files.csv is probed.
        fs::create_directories(report, error);
        platform::CheckWritable(report / "files.csv", platform::Links::Follow);
    } catch (const common::RunError& error) {
        PrintError("cannot write the report: " + error.Description());
        return false;
    }
    return true;
}

/// The last line on stderr after a run that did not finish: why.
void PrintStopReason(const common::Program& program, scan::RunOutcome outcome,
                     const ConsoleView& view, const scan::ScanEngine& engine) {
    // Asked before the outcome is looked at, because this message can also name the setting and a
    // value that is enough.
    if (engine.HitListMaximum()) {
        const scan::ListMaximumAdvice& advice = engine.StopAdvice();
        PrintError(
            "the run stopped because the " + advice.listName + " reached the list maximum of " +
            std::to_string(program.options.LIST_MAXIMUM) +
            " entries; enough for this site: --set LIST_MAXIMUM=" + std::to_string(advice.enough));
        return;
    }
    std::string reason;
    if (outcome == scan::RunOutcome::Failed) {
        // back() on an empty list is undefined, so a failed run without messages gives an empty
        // reason.
        reason = view.Messages().empty() ? "" : view.Messages().back();
    } else if (g_interrupted != 0) {
        reason = "interrupted";
    } else {
        reason = view.StopReason();
    }
    PrintError(std::string(scan::OutcomeName(outcome)) + ": " + reason);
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
    // The setting options are applied on top of the loaded settings, so START_PATH can come from
    // either and is tested only after both.
    LoadSettings(program, global, settingsMessages, notice, options.configFile.has_value());
    ApplySettingOptions(program, options, std::cin);
    if (program.profile.START_PATH.empty()) {
        throw UsageError("no start page: give START_PATH, --profile or --set START_PATH=...");
    }
    if (const auto problem = ResolveStartPage(program)) {
        PrintError("cannot read the start page: " + *problem);
        return kExitAborted;
    }

    // Loaded ahead of the run and of WriteBaselineFile, so findings are judged against the old
    // contents even if one file is named for both.
    std::optional<results::Baseline> baseline = LoadBaseline(options);
    if (!OutputsWritable(options)) return kExitFailed;

    ConsoleView view(program, {options.quiet, options.verbose, ::isatty(STDERR_FILENO) == 1});
    // Requested before the run, because the lines are collected during it and read only
    // afterwards.
    if (options.trace) view.KeepTrace();
    platform::ModuleFtp ftp;
    platform::ModuleHttp http;
    platform::SilentSoundPlayer sound;
    scan::ScanEngine engine(program, view, ftp, http, sound);

    // The pointer is set before the handler is installed and cleared after the handler is removed,
    // so a Ctrl-C during the run always finds the flag.
    g_abortFlag = &program.state.AbortFlag;
    std::signal(SIGINT, StopOnInterrupt);
    const scan::RunOutcome outcome = engine.HostHandler();
    std::signal(SIGINT, SIG_DFL);
    g_abortFlag = nullptr;
    // Stays empty unless the run finished; the summary and the report writers below receive it
    // either way.
    JudgedFindings judged;
    if (outcome == scan::RunOutcome::Finished) {
        // Paths are shortened before judging, so the findings and the reports written later agree
        // on them. The CI formats imply this even without the option.
        if (options.relative || IsCiFormat(options.format)) results::MakePathsRelative(program);
        judged = JudgeFindings(program, options, std::move(baseline));
    }
    view.Finish(OutcomeTitle(outcome), BaselineSummary(judged));

    // Starts from the outcome; each output that fails below replaces it with kExitFailed.
    int status = ExitStatus(judged, outcome);
    // An unfinished run has seen only part of the site, so its findings must not replace a
    // baseline.
    if (options.writeBaseline && outcome == scan::RunOutcome::Finished) {
        try {
            WriteBaselineFile(program, options, judged);
        } catch (const common::RunError& error) {
            PrintError("cannot write the baseline: " + error.Description());
            status = kExitFailed;
        }
    }
    if (options.trace) {
        try {
            platform::FileWriter trace(*options.trace, platform::Links::Follow);
            scan::WriteTrace(trace.Stream(), program, view.TraceLines());
            trace.Close();
        } catch (const common::RunError& error) {
            PrintError("cannot write the trace file: " + error.Description());
            status = kExitFailed;
        }
    }
    const bool reportFile = options.report && *options.report != "-";
    if (reportFile) {
        try {
            WriteReportFile(*options.report, program, options, outcome, view, judged);
        } catch (const common::RunError& error) {
            PrintError("cannot write the report: " + error.Description());
            status = kExitFailed;
        }
    }
    // A run that did not finish has no results to offer on stdout.
    if (outcome == scan::RunOutcome::Finished) {
        // Reports and rows keep the site's bytes, except on a terminal.
        const TerminalFilter shown(std::cout, STDOUT_FILENO);
        // A list takes stdout even when a report file was written, so --list together with
        // --report FILE gives both. Without a list, the report is printed only if it did not go to
        // a file.
        if (options.list) {
            PrintRows(program, options, view, engine);
        } else if (!reportFile) {
            WriteResults(std::cout, program, options, outcome, view, judged);
        }
    }
    // Brings a pending write error to light before the stream is tested; until then the text may
    // only be in the buffer.
    std::cout.flush();
    // Results that did not arrive (a full disk, a closed pipe) are no results.
    if (!std::cout) {
        PrintError("cannot write the results to standard output");
        status = kExitFailed;
    }
    if (outcome != scan::RunOutcome::Finished) PrintStopReason(program, outcome, view, engine);
    // _Exit runs no destructors and flushes no streams, so by this point both streams must be
    // flushed and every file closed.
    std::cerr.flush();
    // The process ends here: handing every list back to the allocator entry by entry would
    // cost more than writing the report.
    std::_Exit(status);
}

}  // namespace zentrel::cli
