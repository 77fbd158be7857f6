#include "SettingOptions.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "CliSupport.h"
#include "settings/Profiles.h"
#include "settings/SettingKeys.h"

namespace zentrel::cli {

namespace {

namespace fs = std::filesystem;

void LoadProfile(common::Program& program, const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        throw UsageError("no profile file " + path.string());
    }
    settings::ReadProfile(program, path);
}

void Apply(common::Program& program, const std::string& key, const std::string& value) {
    const std::string problem = settings::ApplySetting(program, key, value);
    if (!problem.empty()) throw UsageError(problem);
}

}  // namespace

void ApplySettingOptions(common::Program& program, const CheckOptions& options,
                         std::istream& passwordInput) {
    if (options.profile) {
        RequireProfileName(*options.profile);
        LoadProfile(program, settings::ProfilePath(program, *options.profile));
        program.state.ProfileName = *options.profile;
    } else if (options.profileFile) {
        LoadProfile(program, *options.profileFile);
    }
    if (options.startPath) Apply(program, "START_PATH", *options.startPath);
    for (const auto& [key, value] : options.sets) Apply(program, key, value);
    if (options.passwordStdin) {
        std::string password;
        if (!std::getline(passwordInput, password)) {
            throw UsageError("--password-stdin: no password on stdin");
        }
        if (!password.empty() && password.back() == '\r') password.pop_back();
        program.profile.USER_PASSWORD = password;
    }
}

}  // namespace zentrel::cli
