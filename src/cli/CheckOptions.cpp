/*
 * Turns the arguments of "check" into a CheckOptions, merging them over a configuration file when
 * there is one. ParseCheckOptions reads the arguments once to find --help and --config, then again
 * on top of the file's options, so that the command line has the last word. ReadCommandLine
 * refuses what is wrong in the arguments themselves, while Validate looks at the merged result,
 * since a format or a report may come from the file. ParseFormat and ParseRules also serve the
 * reader of the file, so both sources accept the same names.
 */
#include "CheckOptions.h"

#include <getopt.h>

#include <algorithm>

#include "CliSupport.h"
#include "ConfigFile.h"
#include "SettingsCommand.h"
#include "results/DisplayItems.h"

namespace zentrel::cli {

namespace {

// The numbers start at 1000, above the character codes, so a long option cannot be mistaken for a
// short one or for the ':' and '?' that getopt_long returns on errors. kHelp is 'h' so that -h and
// --help reach the same case. A new option needs a value here, a row in longOptions, a case in
// ReadCommandLine and its lines in CheckHelp.
enum Option {
    kProfile = 1000,
    kProfileFile,
    kSet,
    kPasswordStdin,
    kReport,
    kFormat,
    kList,
    kMask,
    kSort,
    kQuiet,
    kVerbose,
    kTrace,
    kTrustHostKey,
    kJobs,
    kConfig,
    kExclude,
    kExcludePath,
    kBaseline,
    kWriteBaseline,
    kFailOn,
    kRelative,
    kHelp = 'h'
};

// Returns text when it equals one of items exactly, case included. N is deduced from the argument,
// so tables of different lengths can be passed.
template <std::size_t N>
std::string RequireItem(const char* option, const std::string& text,
                        const std::array<std::string_view, N>& items) {
    if (std::find(items.begin(), items.end(), text) != items.end()) return text;
    std::string choices;
    for (std::string_view item : items) choices += "\n  " + std::string(item);
    throw UsageError(std::string("unknown ") + option + " item \"" + text +
                     "\"; one of:" + choices);
}

}  // namespace

// Matching is exact, so "JSON" is refused. The names are repeated in the message below and in
// CheckHelp, which have to follow when a format is added.
CheckOptions::Format ParseFormat(const std::string& value) {
    using Format = CheckOptions::Format;
    if (value == "text") return Format::Text;
    if (value == "json") return Format::Json;
    if (value == "html") return Format::Html;
    if (value == "csv") return Format::Csv;
    if (value == "markdown") return Format::Markdown;
    if (value == "sarif") return Format::Sarif;
    if (value == "github") return Format::Github;
    throw UsageError("--format must be text, json, html, csv, markdown, sarif or github, got \"" +
                     value + "\"");
}

bool IsCiFormat(CheckOptions::Format format) {
    using Format = CheckOptions::Format;
    return format == Format::Markdown || format == Format::Sarif || format == Format::Github;
}

// An element of names may itself be a comma-separated list, so {"invalid,unused"} and {"invalid",
// "unused"} give the same rules. The result keeps the order of first mention and holds no rule
// twice. Empty names give an empty result, whereas an empty text among them is refused.
std::vector<results::Rule> ParseRules(const std::vector<std::string>& names) {
    using results::Rule;
    std::vector<Rule> rules;
    for (const std::string& list : names) {
        std::size_t start = 0;
        // The bound is <= so that the piece after the last comma is read too. "invalid,unused" has
        // size 14: the first comma is at 7, start becomes 8, the next search finds none and takes
        // 14, and start 15 ends the loop. "invalid," leaves start at 8 with size 8, which gives an
        // empty name and a refusal.
        while (start <= list.size()) {
            std::size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            const std::string name = list.substr(start, comma - start);
            start = comma + 1;
            bool known = false;
            for (const Rule rule : {Rule::Invalid, Rule::Unused, Rule::Duplicate, Rule::Fragment}) {
                if (name != results::RuleName(rule)) continue;
                known = true;
                if (std::find(rules.begin(), rules.end(), rule) == rules.end()) {
                    rules.push_back(rule);
                }
            }
            if (!known) {
                throw UsageError(
                    "--fail-on takes invalid, unused, duplicates and fragments, got \"" + name +
                    "\"");
            }
        }
    }
    return rules;
}

// Only the list of setting keys is generated; the option lines and exit statuses are plain text
// and have to be kept in step with the code by hand.
std::string CheckHelp() {
    return std::string(
               "Usage: zentrel-cli [--home DIR] check [START_PATH] [options]\n"
               "\n"
               "Checks a site for broken references and unused files. A START_PATH without\n"
               "HOST_NAME is a local page (local mode); with HOST_NAME the site is read from the\n"
               "host: HOST_NAME=host (FTP), ftpes://host (FTPS, explicit TLS), ftps://host (FTPS,\n"
               "implicit TLS, port 990), sftp://host (SFTP, port 22), or http://host and\n"
               "https://host, which crawl the live site (WEB_FILES=FOLDER lists its files "
               "beside).\n"
               "\n"
               "  --profile NAME        load the site profile NAME from the data folder\n"
               "  --profile-file FILE   load a site profile file\n"
               "  --set KEY=VALUE       set a profile or settings key (MAX_LEVELS=2, "
               "CHECK_DUPES=1,\n"
               "                        HOST_NAME=..., LIST_MAXIMUM=N; the keys are below);\n"
               "                        may be repeated\n"
               "  --password-stdin      read the FTP password from the first line of stdin\n"
               "  --report FILE|-       write the report to FILE (default: stdout); for csv a\n"
               "                        folder that gets one file per list\n"
               "  --format FORMAT       text (default), json, html (one self-contained page),\n"
               "                        csv, or for a CI job markdown (a job summary), sarif\n"
               "                        (SARIF 2.1.0) or github (workflow commands)\n"
               "  --list ITEM           print the rows of one display item instead of the report\n"
               "                        (tab-separated, or CSV records with --format csv)\n"
               "  --mask MASK           file-mask group for --list (default \"All Files\")\n"
               "  --sort SORT           None, Name or Path for --list (default None)\n"
               "  --exclude REGEX       leave out the references in which REGEX (ECMAScript) is\n"
               "                        found, as written or resolved: they are listed as "
               "ignored,\n"
               "                        \"excluded by REGEX\"; may be repeated\n"
               "  --exclude-path GLOB   leave out the files and folders of the site whose path "
               "from\n"
               "                        the site's root matches GLOB (* also matches /); may be\n"
               "                        repeated\n"
               "  --baseline FILE       count only the findings that FILE does not hold: the exit\n"
               "                        status and the CI formats leave the known ones out\n"
               "  --write-baseline FILE write the run's findings to FILE as a baseline\n"
               "  --fail-on RULES       the findings that give exit status 1, comma-separated:\n"
               "                        invalid (default), unused, duplicates, fragments\n"
               "  --relative            paths from the site's root (the start page's folder)\n"
               "  --config FILE         read the options from FILE (default: zentrel.toml in the\n"
               "                        current folder, when there is one)\n"
               "  --trace FILE          save the host trace to FILE\n"
               "  --trust-host-key FP   trust the SFTP host key with the fingerprint FP "
               "(SHA256:...)\n"
               "                        and add it to the known hosts of the data folder\n"
               "  --jobs N              threads that read pages ahead: 0 one per core (default),\n"
               "                        1 a single thread; the results are the same\n"
               "  --quiet               print nothing but errors\n"
               "  --verbose             print the run messages on a terminal too\n"
               "  -h, --help            show this help\n"
               "\n"
               "On a terminal a progress line is shown on stderr; elsewhere the run messages.\n"
               "A summary line ends the run. An aborted or failed run writes no report unless\n"
               "--report names a file; its reason is the last line on stderr.\n"
               "\n"
               "Exit status: 0 finished without the findings --fail-on names (invalid references\n"
               "by default), 1 finished with them, 2 aborted, 3 failed, 64 usage error.\n"
               "\n"
               "The keys of --set (zentrel-cli settings gives their defaults, ranges and "
               "meanings):\n") +
           SettingKeyList();
}

namespace {

/// The command line over base: its values replace base's, its --set pairs follow base's.
CheckOptions ReadCommandLine(int argc, char** argv, CheckOptions options) {
    // getopt_long also accepts an unambiguous prefix of a long name, so a new name can make a
    // short form ambiguous. An exact match wins, which lets --profile stand beside --profile-file.
    static const option longOptions[] = {
        {"profile", required_argument, nullptr, kProfile},
        {"profile-file", required_argument, nullptr, kProfileFile},
        {"set", required_argument, nullptr, kSet},
        {"password-stdin", no_argument, nullptr, kPasswordStdin},
        {"report", required_argument, nullptr, kReport},
        {"format", required_argument, nullptr, kFormat},
        {"list", required_argument, nullptr, kList},
        {"mask", required_argument, nullptr, kMask},
        {"sort", required_argument, nullptr, kSort},
        {"quiet", no_argument, nullptr, kQuiet},
        {"verbose", no_argument, nullptr, kVerbose},
        {"trace", required_argument, nullptr, kTrace},
        {"trust-host-key", required_argument, nullptr, kTrustHostKey},
        {"jobs", required_argument, nullptr, kJobs},
        {"config", required_argument, nullptr, kConfig},
        {"exclude", required_argument, nullptr, kExclude},
        {"exclude-path", required_argument, nullptr, kExcludePath},
        {"baseline", required_argument, nullptr, kBaseline},
        {"write-baseline", required_argument, nullptr, kWriteBaseline},
        {"fail-on", required_argument, nullptr, kFailOn},
        {"relative", no_argument, nullptr, kRelative},
        {"help", no_argument, nullptr, kHelp},
        {nullptr, 0, nullptr, 0}};
    // These record what this command line gave; options cannot tell, as it may already hold values
    // from the file.
    bool maskGiven = false;
    bool sortGiven = false;
    bool profileGiven = false;
    bool profileFileGiven = false;
    bool quietGiven = false;
    bool verboseGiven = false;
    // getopt keeps its position in globals, and ParseCheckOptions can come here twice with the
    // same argv.
    optind = 0;  // full re-initialisation for this argument vector
    opterr = 0;
    int c = 0;
    // The leading ':' makes a missing value come back as ':' instead of '?', so the two get
    // different messages below. With opterr at 0 getopt prints nothing itself.
    while ((c = getopt_long(argc, argv, ":h", longOptions, nullptr)) != -1) {
        const std::string value = optarg != nullptr ? optarg : "";
        switch (c) {
            case kProfile:
                options.profile = value;
                profileGiven = true;
                // The command line's profile replaces the file's.
                if (!profileFileGiven) options.profileFile.reset();
                break;
            case kProfileFile:
                options.profileFile = value;
                profileFileGiven = true;
                // The mirror case: a profile from the file gives way, but one given on this
                // command line stays, so that giving both is caught after the loop in either
                // order.
                if (!profileGiven) options.profile.reset();
                break;
            case kSet: {
                // The split is at the first '=', so "KEY=a=b" gives the value "a=b" and "KEY=" an
                // empty one. Whether the key exists is not checked here.
                const std::size_t equals = value.find('=');
                if (equals == std::string::npos || equals == 0) {
                    throw UsageError("--set needs KEY=VALUE, got \"" + value + "\"");
                }
                options.sets.emplace_back(value.substr(0, equals), value.substr(equals + 1));
                break;
            }
            case kPasswordStdin:
                options.passwordStdin = true;
                break;
            case kReport:
                options.report = value;
                break;
            case kFormat:
                options.format = ParseFormat(value);
                break;
            case kList:
                options.list = RequireItem("--list", value, results::kDisplayItems);
                break;
            case kMask:
                options.mask = RequireItem("--mask", value, results::kMaskItems);
                maskGiven = true;
                break;
            case kSort:
                options.sort = RequireItem("--sort", value, results::kSortItems);
                sortGiven = true;
                break;
            case kJobs:
                // The same setting as --set JOBS=N, checked the same way.
                options.sets.emplace_back("JOBS", value);
                break;
            case kQuiet:
                options.quiet = quietGiven = true;
                // Clears a value that came from the file; both flags on the command line are
                // refused after the loop.
                options.verbose = false;
                break;
            case kVerbose:
                options.verbose = verboseGiven = true;
                options.quiet = false;
                break;
            case kConfig:
                options.config = value;
                break;
            case kExclude:
                // Adds to the patterns the file holds, while --fail-on replaces the file's rules
                // as a whole.
                options.excludes.push_back(value);
                break;
            case kExcludePath:
                options.excludePaths.push_back(value);
                break;
            case kBaseline:
                options.baseline = value;
                break;
            case kWriteBaseline:
                options.writeBaseline = value;
                break;
            case kFailOn:
                options.failOn = ParseRules({value});
                break;
            case kRelative:
                options.relative = true;
                break;
            case kTrace:
                options.trace = value;
                break;
            case kTrustHostKey:
                // rfind at position 0 tests for the prefix. It is 7 characters long, so "SHA256:"
                // with nothing after it is refused.
                if (value.rfind("SHA256:", 0) != 0 || value.size() <= 7) {
                    throw UsageError(
                        "--trust-host-key needs the fingerprint the refusal named, "
                        "SHA256:..., got \"" +
                        value + "\"");
                }
                options.trustHostKey = value;
                break;
            case kHelp:
                options.help = true;
                break;
            case ':':
                throw UsageError(std::string(argv[optind - 1]) + " needs a value");
            default:
                // Also reached by an ambiguous prefix and by a value for an option that takes
                // none, such as --quiet=1, since getopt_long answers '?' to these too.
                throw UsageError(std::string("unknown option ") + argv[optind - 1]);
        }
    }
    // getopt_long has moved the arguments that are not options to the end. Neither base passed in
    // holds a START_PATH, so one already set here comes from this command line.
    for (int i = optind; i < argc; ++i) {
        if (options.startPath) throw UsageError(std::string("unexpected argument ") + argv[i]);
        options.startPath = argv[i];
    }
    // This also catches a file that names both when the command line names neither.
    if (options.profile && options.profileFile) {
        throw UsageError("--profile and --profile-file cannot be used together");
    }
    if ((maskGiven || sortGiven) && !options.list) {
        throw UsageError("--mask and --sort apply to --list only");
    }
    if (quietGiven && verboseGiven) {
        throw UsageError("--quiet and --verbose cannot be used together");
    }
    return options;
}

/// What the command line and the file ask for together.
void Validate(const CheckOptions& options) {
    // No --report and "-" both mean stdout. The second check below also asks whether --report was
    // given at all, so that --list alone passes.
    const bool reportToStdout = !options.report || *options.report == "-";
    using Format = CheckOptions::Format;
    // The format may stem from the file: "json" there together with --list on the command line is
    // refused here.
    if (options.list && options.format != Format::Text && options.format != Format::Csv) {
        throw UsageError("--list prints rows as text or csv only");
    }
    if (options.list && options.report && reportToStdout) {
        throw UsageError("--report - would mix the report into the rows on stdout");
    }
    if (options.format == Format::Csv && !options.list && reportToStdout) {
        throw UsageError("--format csv needs --list ITEM, or --report FOLDER for every list");
    }
}

}  // namespace

CheckOptions ParseCheckOptions(int argc, char** argv) {
    CheckOptions given = ReadCommandLine(argc, argv, {});
    // Help is answered before the file is looked for, so a broken file does not prevent it.
    if (given.help) return given;
    const auto file = FindConfigFile(given.config);
    if (!file) {
        Validate(given);
        return given;
    }
    // The arguments are read again from the start, because given cannot tell its defaults from
    // values that were typed. The file's pairs stay at the front of sets, as fileSets requires:
    // with 2 pairs in the file and one --set, sets holds 3 and fileSets stays 2.
    CheckOptions options = ReadCommandLine(argc, argv, ReadConfigFile(*file));
    options.configFile = file->string();
    Validate(options);
    return options;
}

}  // namespace zentrel::cli
