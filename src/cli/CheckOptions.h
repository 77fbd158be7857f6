#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "results/Findings.h"

namespace zentrel::cli {

/// The command line of "zentrel-cli check".
struct CheckOptions {
    enum class Format { Text, Json, Html, Csv, Markdown, Sarif, Github };

    std::optional<std::string> startPath;
    std::optional<std::string> profile;
    std::optional<std::string> profileFile;
    /// --set KEY=VALUE, in command-line order.
    std::vector<std::pair<std::string, std::string>> sets;
    /// The first this many of sets come from the configuration file, which START_PATH on the
    /// command line overrides.
    std::size_t fileSets = 0;
    bool passwordStdin = false;
    /// --report FILE (a folder for --format csv), or "-" for stdout.
    std::optional<std::string> report;
    Format format = Format::Text;
    /// --list ITEM with its mask and sort item texts.
    std::optional<std::string> list;
    std::string mask = "All Files";
    std::string sort = "None";
    bool quiet = false;
    bool verbose = false;
    std::optional<std::string> trace;
    /// --exclude REGEX: references left out, as ignored.
    std::vector<std::string> excludes;
    /// --exclude-path GLOB: files and folders of the site left out.
    std::vector<std::string> excludePaths;
    /// --baseline FILE: findings known before, which the exit status does not count.
    std::optional<std::string> baseline;
    /// --write-baseline FILE: where the run's findings go as a baseline.
    std::optional<std::string> writeBaseline;
    /// --fail-on RULE,...: the findings that make the exit status 1.
    std::vector<results::Rule> failOn = {results::Rule::Invalid};
    /// --relative: paths from the site's root.
    bool relative = false;
    /// --trust-host-key FINGERPRINT: add the SFTP host key with this fingerprint to the
    /// known hosts when the host presents it.
    std::optional<std::string> trustHostKey;
    bool help = false;
    /// --config FILE as given.
    std::optional<std::string> config;
    /// The configuration file read (--config FILE or ./zentrel.toml), if any.
    std::optional<std::string> configFile;
};

/// The formats for a CI job, which give paths from the site's root and only new findings.
bool IsCiFormat(CheckOptions::Format format);

/// Parses the arguments after "check" (argv[0] is "check") over the options of the
/// configuration file, if there is one; UsageError on a wrong command line or file.
CheckOptions ParseCheckOptions(int argc, char** argv);
/// The rules named by a comma-separated list ("invalid,unused"); UsageError for another name.
std::vector<results::Rule> ParseRules(const std::vector<std::string>& names);
/// The format named by text; UsageError when there is none of that name.
CheckOptions::Format ParseFormat(const std::string& value);
/// The --help text of "check", with the --set keys.
std::string CheckHelp();

}  // namespace zentrel::cli
