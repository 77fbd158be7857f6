#pragma once

#include <filesystem>
#include <optional>

#include "CheckOptions.h"

namespace zentrel::cli {

/// The name of the configuration file looked for in the current folder.
inline constexpr const char* kConfigFileName = "zentrel.toml";

/// The configuration file of a check: --config FILE, else zentrel.toml in the current folder
/// when there is one. UsageError when --config names no file.
std::optional<std::filesystem::path> FindConfigFile(const std::optional<std::string>& given);

/// The options a configuration file holds: its setting and profile keys as --set pairs, in the
/// file's order, and the option keys. It is only read. UsageError naming the file, the line and
/// the key of an unknown key or a wrong value.
CheckOptions ReadConfigFile(const std::filesystem::path& path);

}  // namespace zentrel::cli
