#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/Program.h"
#include "platform/MessageSink.h"
#include "platform/UserNotice.h"

namespace zentrel::cli {

/// Exit statuses of zentrel-cli.
inline constexpr int kExitFinished = 0;
inline constexpr int kExitInvalidReferences = 1;
inline constexpr int kExitAborted = 2;
inline constexpr int kExitFailed = 3;
inline constexpr int kExitUsage = 64;

/// A wrong command line: the text goes to stderr and the exit status is 64.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Options that come before the subcommand.
struct GlobalOptions {
    std::optional<std::filesystem::path> home;
};

/// Writes "zentrel-cli: " text and a line end to stderr (control bytes escaped on a terminal).
void PrintError(const std::string& text);

/// Dialog notices on stderr; questions are answered No (nothing interactive).
class StderrNotice : public platform::UserNotice {
public:
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
};

/// Messages of the settings code before a run: to stderr.
class StderrSink : public platform::MessageSink {
public:
    void MessageHandler(bool debugMode, const std::string& messageText) override;
};

/// Resolves the data folder and loads the settings as the desktop program does
/// (SetDefaults, then ReadConfigurations). RunError when the data folder is unusable. A run
/// with a configuration file and no --home takes the defaults instead and leaves the data
/// folder alone: the file holds the run's settings, and a pipeline's checkout stays as it was.
void LoadSettings(common::Program& program, const GlobalOptions& global,
                  platform::MessageSink& messages, platform::UserNotice& notice,
                  bool configured = false);

/// Refuses a profile name that would leave the data folder.
void RequireProfileName(const std::string& name);

}  // namespace zentrel::cli
