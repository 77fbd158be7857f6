/*
 * Parses the global options, picks the command and turns exceptions into exit codes. Dispatch
 * reads options up to the first other word and hands the rest of argv to the command that word
 * names. The command's return value becomes the exit code, while errors thrown on the way pass
 * through Dispatch to main, which prints them.
 */
#include <getopt.h>

#include <exception>
#include <iostream>
#include <string>

#include "CheckCommand.h"
#include "CliSupport.h"
#include "ProfileShowCommand.h"
#include "ProfilesCommand.h"
#include "SettingsCommand.h"
#include "common/RunError.h"
#include "common/Version.h"

namespace zentrel::cli {
namespace {

const char* kHelp =
    "Usage: zentrel-cli [--home DIR] COMMAND [ARGS]\n"
    "\n"
    "Checks a web site for broken references and unused files.\n"
    "\n"
    "Commands:\n"
    "  check [START_PATH] [options]   run a check (see zentrel-cli check --help)\n"
    "  profiles                       list the site profiles\n"
    "  profile show NAME              print a site profile without its password\n"
    "  settings                       list the --set keys: default, range, meaning\n"
    "\n"
    "Options:\n"
    "  --home DIR      data folder for settings and profiles\n"
    "                  (default $XDG_CONFIG_HOME/zentrel or ~/.config/zentrel)\n"
    "  -h, --help      show this help\n"
    "  -V, --version   show the version\n";

// kHome has no short form, so its value lies above the character range and cannot collide with a
// letter. The other two equal their short letters, which brings -h and --help to the same case.
enum GlobalOption { kHome = 1000, kHelpOption = 'h', kVersion = 'V' };

int Dispatch(int argc, char** argv) {
    static const option longOptions[] = {{"home", required_argument, nullptr, kHome},
                                         {"help", no_argument, nullptr, kHelpOption},
                                         {"version", no_argument, nullptr, kVersion},
                                         {nullptr, 0, nullptr, 0}};
    GlobalOptions global;
    // Silences getopt's own messages, since the errors are thrown as UsageError below.
    opterr = 0;
    int c = 0;
    // "+": stop at the command, whose options are parsed by the command itself.
    while ((c = getopt_long(argc, argv, "+:hV", longOptions, nullptr)) != -1) {
        switch (c) {
            case kHome:
                global.home = optarg;
                break;
            case kHelpOption:
                std::cout << kHelp;
                return kExitFinished;
            case kVersion:
                std::cout << "zentrel-cli " << common::kVersionText << '\n';
                return kExitFinished;
            case ':':
                // Only --home takes a value, so this is reached when it is the last word; optind
                // has then moved past it.
                throw UsageError(std::string(argv[optind - 1]) + " needs a value");
            default:
                throw UsageError(std::string("unknown option ") + argv[optind - 1]);
        }
    }
    if (optind >= argc) throw UsageError("no command given");
    const std::string command = argv[optind];
    // Element 0 is the command word, in the place of a program name. For "zentrel-cli --home d
    // check x" optind is 3 and argc 5, so restCount is 2.
    char** rest = argv + optind;
    const int restCount = argc - optind;
    if (command == "check") return RunCheck(global, restCount, rest);
    if (command == "profiles") return RunProfiles(global, restCount, rest);
    if (command == "profile") return RunProfileShow(global, restCount, rest);
    // Takes no global options: a --home before this command is accepted but has no effect.
    if (command == "settings") return RunSettings(restCount, rest);
    throw UsageError("unknown command " + command);
}

}  // namespace
}  // namespace zentrel::cli

int main(int argc, char** argv) {
    namespace cli = zentrel::cli;
    // Handlers are tried in order, so the general std::exception one has to stay last. Only a
    // usage error adds the pointer to the help and gets its own exit code.
    try {
        return cli::Dispatch(argc, argv);
    } catch (const cli::UsageError& error) {
        cli::PrintError(error.what());
        std::cerr << "Try 'zentrel-cli --help'.\n";
        return cli::kExitUsage;
    } catch (const zentrel::common::RunError& error) {
        cli::PrintError(error.Description());
        return cli::kExitFailed;
    } catch (const std::exception& error) {
        cli::PrintError(error.what());
        return cli::kExitFailed;
    }
}
