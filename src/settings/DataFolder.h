#pragma once

#include <filesystem>
#include <optional>

namespace zentrel::settings {

/// The data folder: home when given (--home DIR), else $XDG_CONFIG_HOME/zentrel, else
/// ~/.config/zentrel. Created when missing; RunError when it cannot be created.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& home);
/// The same folder, neither created nor looked at.
std::filesystem::path DataFolderPath(const std::optional<std::filesystem::path>& home);
/// The folder of read-only assets (wave files, help file), found relative to the executable.
std::filesystem::path ResolveAssetFolder();

}  // namespace zentrel::settings
