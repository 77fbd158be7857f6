#pragma once

#include <filesystem>
#include <optional>

namespace zentrel::settings {

/// Where the desktop window was when it closed: its normal (not maximised) frame-less
/// geometry, whether it was maximised, and the width of the first column of the two-column
/// lists (the last column takes the rest). Kept in the data folder in a file of its own.
struct WindowState {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    /// 0: none remembered.
    int firstColumnWidth = 0;
};

/// The window state file of a data folder.
std::filesystem::path WindowStateFile(const std::filesystem::path& dataFolder);
/// The state the file holds; nullopt when it is missing, unreadable or has no usable geometry
/// (a value out of range or not a number). Never throws.
std::optional<WindowState> ReadWindowState(const std::filesystem::path& file);
/// Replaces the file by state, as every program file is written. RunError on failure.
void SaveWindowState(const std::filesystem::path& file, const WindowState& state);

}  // namespace zentrel::settings
