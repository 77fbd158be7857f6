/*
 * Fills the program's profile, exclusions and state from the parsed options before a check. Later
 * steps overwrite earlier ones, so the order of the calls is the precedence: profile,
 * configuration file, positional start path, --set, and the password from stdin last. Wrong
 * settings, patterns and missing profile files end in UsageError.
 */
#include "SettingOptions.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <system_error>

#include "CliSupport.h"
#include "common/HostAddress.h"
#include "settings/Profiles.h"
#include "settings/SettingKeys.h"

namespace zentrel::cli {

namespace {

namespace fs = std::filesystem;

void LoadProfile(common::Program& program, const fs::path& path) {
    // With the error_code form a path that cannot be examined gives false instead of a filesystem
    // exception, so it ends in the same UsageError.
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        throw UsageError("no profile file " + path.string());
    }
    settings::ReadProfile(program, path);
}

void Apply(common::Program& program, const std::string& key, const std::string& value) {
    // ApplySetting reports a problem as text; an empty string means the value was taken.
    const std::string problem = settings::ApplySetting(program, key, value);
    if (!problem.empty()) throw UsageError(problem);
}

/// "host:2121" and "[::1]:2121" name a host and its port.
void SplitPortFromHostName(common::Program& program) {
    std::string& hostName = program.profile.HOST_NAME;
    const std::optional<common::HostAndPort> split = common::SplitHostPort(hostName);
    if (!split) {
        throw UsageError("HOST_NAME " + hostName +
                         ": give the host alone, or host:PORT with a port from 1 to 65535");
    }
    // A host without a port leaves HOST_PORT as set before; "host:2121" replaces it, even if --set
    // gave another.
    if (!split->port) return;
    hostName = split->hostName;
    Apply(program, "HOST_PORT", std::to_string(*split->port));
}

}  // namespace

void ApplySettingOptions(common::Program& program, const CheckOptions& options,
                         std::istream& passwordInput) {
    if (options.profile) {
        // The name is checked before a path is built from it.
        RequireProfileName(*options.profile);
        LoadProfile(program, settings::ProfilePath(program, *options.profile));
        program.state.ProfileName = *options.profile;
    } else if (options.profileFile) {
        LoadProfile(program, *options.profileFile);
    }
    const auto& sets = options.sets;
    // The first fileSets pairs come from the configuration file and the rest from the command
    // line, so fileSets must not exceed the size of sets. With START_PATH a in the file, b as the
    // argument and c in --set, c is applied last.
    const auto fileEnd = sets.begin() + static_cast<std::ptrdiff_t>(options.fileSets);
    for (auto set = sets.begin(); set != fileEnd; ++set) Apply(program, set->first, set->second);
    if (options.startPath) Apply(program, "START_PATH", *options.startPath);
    for (auto set = fileEnd; set != sets.end(); ++set) Apply(program, set->first, set->second);
    // Runs after all the pairs, since the profile, the file or --set may each have given
    // HOST_NAME.
    SplitPortFromHostName(program);
    for (const std::string& pattern : options.excludes) {
        try {
            program.exclusions.AddReferencePattern(pattern);
        } catch (const std::regex_error& error) {
            throw UsageError("--exclude " + pattern + ": not a regular expression (" +
                             error.what() + ")");
        }
    }
    for (const std::string& glob : options.excludePaths) program.exclusions.AddPathPattern(glob);
    if (options.trustHostKey) program.state.AcceptHostKey = *options.trustHostKey;
    // Like the password, never on the command line, where other users could read it.
    if (const char* passphrase = std::getenv("SSH_KEY_PASSPHRASE")) {
        program.state.SshKeyPassphrase = passphrase;
    }
    if (options.passwordStdin) {
        std::string password;
        // This fails only when the input ends before any character; an empty line is accepted as
        // an empty password.
        if (!std::getline(passwordInput, password)) {
            throw UsageError("--password-stdin: no password on stdin");
        }
        // Input with CRLF line ends leaves a carriage return that is not part of the password.
        if (!password.empty() && password.back() == '\r') password.pop_back();
        program.profile.USER_PASSWORD = password;
    }
}

}  // namespace zentrel::cli
