/*
 * Keeps the window's geometry in a small text file of KEY=number lines. Saving builds all six
 * lines and replaces the file in one call; reading gathers the lines into a map and then looks up
 * the known keys, so their order does not matter and an unknown key with a valid number has no
 * effect. Position and size are required, while the other two values fall back to 0.
 */
#include "WindowState.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "platform/FileWriter.h"

namespace zentrel::settings {

namespace {

constexpr const char* kFileName = "Window.ini";
/// Far beyond any screen: a larger value is no geometry this program wrote.
constexpr int kLimit = 1 << 20;
/// A window file is a few lines; anything longer is not one.
constexpr std::size_t kMaximumLine = 200;
constexpr int kMaximumLines = 20;

// The whole text must be one number from -1048576 to 1048576; an empty text, "12 " or "12px" gives
// nullopt.
std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < -kLimit ||
        value > kLimit) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::filesystem::path WindowStateFile(const std::filesystem::path& dataFolder) {
    return dataFolder / kFileName;
}

std::optional<WindowState> ReadWindowState(const std::filesystem::path& file) {
    std::ifstream in(file);
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, int, std::less<>> values;
    std::string line;
    // A file that cannot be opened ends the loop at once, and the empty map then fails the
    // geometry check below.
    for (int i = 0; i < kMaximumLines && std::getline(in, line); ++i) {
        if (line.size() > kMaximumLine) return std::nullopt;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::optional<int> value = Number(std::string_view(line).substr(equals + 1));
        // A line without an equals sign is skipped, but a bad number after one rejects the whole
        // file.
        if (!value) return std::nullopt;
        values[line.substr(0, equals)] = *value;
    }
    auto value = [&values](std::string_view key) {
        const auto found = values.find(key);
        return found == values.end() ? std::optional<int>() : found->second;
    };
    const auto x = value("X");
    const auto y = value("Y");
    const auto width = value("WIDTH");
    const auto height = value("HEIGHT");
    // X and Y may be negative, as on a screen left of the main one; a size must be at least 1.
    if (!x || !y || !width || !height || *width < 1 || *height < 1) return std::nullopt;
    WindowState state{*x,
                      *y,
                      *width,
                      *height,
                      value("MAXIMIZED").value_or(0) != 0,
                      std::max(0, value("FIRST_COLUMN_WIDTH").value_or(0))};
    return state;
}

// The keys must match those ReadWindowState looks up: a geometry key renamed on one side only
// would make every saved state unreadable.
void SaveWindowState(const std::filesystem::path& file, const WindowState& state) {
    const std::string text =
        "X=" + std::to_string(state.x) + "\nY=" + std::to_string(state.y) +
        "\nWIDTH=" + std::to_string(state.width) + "\nHEIGHT=" + std::to_string(state.height) +
        "\nMAXIMIZED=" + (state.maximized ? "1" : "0") +
        "\nFIRST_COLUMN_WIDTH=" + std::to_string(state.firstColumnWidth) + "\n";
    platform::ReplaceFile(file, text, 0666);
}

}  // namespace zentrel::settings
