/*
 * Prints the stored profile names on stdout. Arguments are checked before the settings load, and
 * the load must precede LoadProfileList, which gets the data folder through program.
 */
#include "ProfilesCommand.h"

#include <unistd.h>

#include <iostream>
#include <string>

#include "TerminalText.h"

#include "settings/Profiles.h"

namespace zentrel::cli {

int RunProfiles(const GlobalOptions& global, int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << "Usage: zentrel-cli [--home DIR] profiles\n\nLists the site profiles.\n";
        return kExitFinished;
    }
    if (argc > 1) throw UsageError(std::string("unexpected argument ") + argv[1]);
    common::Program program;
    StderrSink messages;
    StderrNotice notice;
    LoadSettings(program, global, messages, notice);
    for (const std::string& name : settings::LoadProfileList(program)) {
        // Row breaks are escaped first, so a name that contains one still takes a single row.
        std::cout << ForTerminal(STDOUT_FILENO, EscapeRowBreaks(name)) << '\n';
    }
    return kExitFinished;
}

}  // namespace zentrel::cli
