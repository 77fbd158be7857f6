#pragma once

#include <string>
#include <vector>

namespace zentrel::settings {

/// What a user is told of one key that ApplySetting accepts.
struct SettingHelp {
    std::string key;
    /// The built-in value, as a user writes it (empty for an empty text).
    std::string defaultValue;
    /// The values ApplySetting takes: "0 to 65535", "text", ...
    std::string range;
    /// One line of what the key does.
    std::string meaning;
};

/// Every key of SettingKeys, in its order, with its default (SetDefaults), range and meaning:
/// the one table behind "zentrel-cli settings", the keys of --help and the completion.
std::vector<SettingHelp> SettingHelpTable();

}  // namespace zentrel::settings
