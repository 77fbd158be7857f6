#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Program.h"

namespace zentrel::settings {

/// Sets one profile or settings key by its file name (MAX_LEVELS, HOST_NAME, IGNORECASE,
/// LIST_MAXIMUM, ...). Returns an empty string, or the error text naming the key: unknown key,
/// a number outside its range, or USER_PASSWORD (which must not come from a command line).
std::string ApplySetting(common::Program& program, const std::string& key,
                         const std::string& value);
/// A 16-bit profile number as a user writes it: HOST_PORT 0 to 65535 (kept as the signed value
/// of the same bits, as the profile file stores it), the others -32768 to 32767. Nothing when
/// the text is not such a whole decimal number.
std::optional<std::int16_t> ProfileNumberFromText(const std::string& key, const std::string& text);
/// The text a user sees for a stored profile number (HOST_PORT as 0 to 65535).
std::string ProfileNumberText(const std::string& key, std::int16_t value);
/// The range text of a profile number for messages: "0 to 65535" or "-32768 to 32767".
std::string ProfileNumberRange(const std::string& key);

/// The value of a key of SettingKeys as a user writes it (HOST_PORT as 0 to 65535).
std::string SettingValueText(const common::Program& program, const std::string& key);
/// The values ApplySetting takes for a key of SettingKeys: "-32768 to 32767", "text", ...
std::string SettingRange(const std::string& key);

/// The key of SettingKeys nearest to key (case-blind), when one is only a typing slip away.
std::optional<std::string> NearestSettingKey(const std::string& key);

/// Every key ApplySetting accepts, in file order (profile keys, then settings keys).
std::vector<std::string> SettingKeys();

}  // namespace zentrel::settings
