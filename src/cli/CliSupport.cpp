#include "CliSupport.h"

#include <unistd.h>

#include <iostream>

#include "TerminalText.h"
#include "settings/Configuration.h"
#include "settings/DataFolder.h"
#include "settings/Profiles.h"

namespace zentrel::cli {

void PrintError(const std::string& text) {
    std::cerr << "zentrel-cli: " << ForTerminal(STDERR_FILENO, text) << '\n';
}

void StderrNotice::ShowMessage(const std::string& text) { PrintError(text); }

bool StderrNotice::AskYesNo(const std::string& text) {
    // The answer is printed with the question, so the log shows what was decided.
    PrintError(text + " (answered No)");
    return false;
}

void StderrSink::MessageHandler(bool debugMode, const std::string& messageText) {
    // Debug messages are dropped.
    if (!debugMode) std::cerr << ForTerminal(STDERR_FILENO, messageText) << '\n';
}

void LoadSettings(common::Program& program, const GlobalOptions& global,
                  platform::MessageSink& messages, platform::UserNotice& notice, bool configured) {
    program.assetFolder = settings::ResolveAssetFolder();
    if (configured && !global.home) {
        program.dataFolder = settings::DataFolderPath(global.home);
        settings::SetDefaults(program);
        return;
    }
    program.dataFolder = settings::ResolveDataFolder(global.home);
    // Defaults come first, so that ReadConfigurations can replace them; the other way round they
    // would overwrite what was read.
    settings::SetDefaults(program);
    settings::ReadConfigurations(program, messages, notice);
}

void RequireProfileName(const std::string& name) {
    const std::string problem = settings::ProfileNameProblem(name);
    // An empty problem text means the name is accepted.
    if (!problem.empty()) throw UsageError("invalid profile name " + name + ": " + problem);
}

}  // namespace zentrel::cli
