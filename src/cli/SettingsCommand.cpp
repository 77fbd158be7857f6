/*
 * Prints the table of setting keys and builds the wrapped key list. RunSettings goes over one
 * in-memory table twice, first to measure the columns and then to print them. SettingKeyList works
 * apart from it and returns its text instead of printing.
 */
#include "SettingsCommand.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "settings/SettingHelp.h"
#include "settings/SettingKeys.h"

namespace zentrel::cli {

namespace {

constexpr std::size_t kHelpWidth = 80;

// The two extra blanks part the columns even when text fills the width, and min keeps the unsigned
// subtraction from wrapping for longer text. With width 5, "abc" gets 2 + 2 = 4 blanks.
std::string Padded(const std::string& text, std::size_t width) {
    return text + std::string(width - std::min(width, text.size()) + 2, ' ');
}

}  // namespace

int RunSettings(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << "Usage: zentrel-cli settings\n\nLists the keys of --set and of the "
                     "configuration file: key, default, range, meaning.\n";
        return kExitFinished;
    }
    if (argc > 1) throw UsageError(std::string("unexpected argument ") + argv[1]);
    std::vector<settings::SettingHelp> table = settings::SettingHelpTable();
    const settings::SettingHelp header{"KEY", "DEFAULT", "RANGE", "MEANING"};
    // Inserted as an ordinary row so that the titles count towards the column widths too.
    table.insert(table.begin(), header);
    std::size_t keyWidth = 0;
    std::size_t defaultWidth = 0;
    std::size_t rangeWidth = 0;
    for (const settings::SettingHelp& row : table) {
        keyWidth = std::max(keyWidth, row.key.size());
        defaultWidth = std::max(defaultWidth, row.defaultValue.size());
        rangeWidth = std::max(rangeWidth, row.range.size());
    }
    for (const settings::SettingHelp& row : table) {
        std::cout << Padded(row.key, keyWidth) << Padded(row.defaultValue, defaultWidth)
                  << Padded(row.range, rangeWidth) << row.meaning << '\n';
    }
    return kExitFinished;
}

std::string SettingKeyList() {
    // Appended piece by piece: GCC 12 at -O3 warns falsely on a character plus a string.
    std::string list;
    std::string line(1, ' ');
    for (const std::string& key : settings::SettingKeys()) {
        // The 1 is the blank before the key: a line of 70 characters still takes a key of 9 (80 in
        // all), but not one of 10.
        if (line.size() + 1 + key.size() > kHelpWidth) {
            list += line;
            list += '\n';
            line.resize(1);
        }
        line += ' ';
        line += key;
    }
    list += line;
    list += '\n';
    return list;
}

}  // namespace zentrel::cli
