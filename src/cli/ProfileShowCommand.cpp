/*
 * Prints one stored profile as KEY=value lines on stdout. The name is checked before anything is
 * loaded; then the general settings are read, the profile is read into the same Program, and the
 * fields are printed from there.
 */
#include "ProfileShowCommand.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "TerminalText.h"
#include "settings/Profiles.h"
#include "settings/SettingFields.h"
#include "settings/SettingKeys.h"

namespace zentrel::cli {

int RunProfileShow(const GlobalOptions& global, int argc, char** argv) {
    const std::string usage = "Usage: zentrel-cli [--home DIR] profile show NAME\n";
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << usage << "\nPrints a site profile without its password.\n";
        return kExitFinished;
    }
    if (argc != 3 || std::string(argv[1]) != "show") {
        throw UsageError("expected: profile show NAME");
    }
    const std::string name = argv[2];
    RequireProfileName(name);
    common::Program program;
    StderrSink messages;
    StderrNotice notice;
    LoadSettings(program, global, messages, notice);
    const std::filesystem::path path = settings::ProfilePath(program, name);
    std::error_code error;
    // With an error_code the test returns false instead of throwing, so a path that cannot be
    // examined is reported as a missing profile too.
    if (!std::filesystem::is_regular_file(path, error)) throw UsageError("no profile " + name);
    settings::ReadProfile(program, path);
    for (const settings::SettingField& field : settings::ProfileFields()) {
        if (field.IsPassword()) continue;
        // The file keeps a port above 32767 as a negative 16-bit number; shown, it is the port.
        const std::string* text = field.Text(program);
        // A null Text marks a numeric field, so Number is dereferenced only then. A port stored as
        // -25536 is shown as 40000.
        const std::string value =
            text ? *text : settings::ProfileNumberText(field.key, *field.Number(program));
        std::cout << field.key << '=' << ForTerminal(STDOUT_FILENO, value) << '\n';
    }
    return kExitFinished;
}

}  // namespace zentrel::cli
