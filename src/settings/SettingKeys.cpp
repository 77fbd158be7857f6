/*
 * Lets settings be changed, shown and described by key name, whatever the letter case of the key.
 * A key is looked for in three places in turn: the file masks, the trailing settings, and the
 * fields held directly in the profile or the options. ApplySetting, SettingValueText and
 * SettingRange all follow this route, so a new kind of setting has to be added to each. Text is
 * checked before anything is stored, and a refusal comes back as a message, with an empty string
 * meaning success. An unknown key is answered with the closest known one.
 */
#include "SettingKeys.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "Configuration.h"
#include "SettingFields.h"
#include "TrailingSettings.h"
#include "common/PathHelpers.h"

namespace zentrel::settings {

namespace {

constexpr const char* kFileMasks = "FILEMASKS";
constexpr const char* kHostPort = "HOST_PORT";

/// Fields that ApplySetting sets directly: the profile's, the thirteen options, IGNORECASE.
const std::vector<SettingField>& DirectFields() {
    static const std::vector<SettingField> fields = [] {
        std::vector<SettingField> all = ProfileFields();
        all.insert(all.end(), OptionFields().begin(), OptionFields().end());
        // IGNORECASE has to stay last: SettingKeys puts FILEMASKS in front of the final element.
        all.push_back({"IGNORECASE", &common::ProgramOptions::IGNORECASE});
        return all;
    }();
    return fields;
}

/// A whole decimal number (optional sign, digits only) within [low, high], else nothing.
template <typename Int>
std::optional<Int> StrictNumber(const std::string& value, Int low, Int high) {
    const char* first = value.data();
    const char* last = value.data() + value.size();
    // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over here.
    if (first != last && *first == '+') ++first;
    Int number{};
    const auto [end, error] = std::from_chars(first, last, number);
    // The checks cover different inputs: "" and "+" leave no digits, "12x" stops before the end,
    // and a number too large for Int sets the error code.
    if (first == last || error != std::errc() || end != last || number < low || number > high) {
        return std::nullopt;
    }
    return number;
}

/// The Levenshtein distance of two texts.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    // One row of the distance table is enough. Before pass i, row[j] is the distance from the
    // first i - 1 letters of a to the first j letters of b; the pass overwrites it from left to
    // right.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j < row.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old value is saved before it is overwritten, because the next column needs it as
            // its diagonal. JOB against JOBS ends at 1, for the one added letter.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row.back();
}

std::string RangeError(const std::string& key, const std::string& value, const std::string& range) {
    return "Invalid value for " + key + ": \"" + value + "\" (a whole number from " + range +
           " is expected)";
}

}  // namespace

std::string ApplySetting(common::Program& program, const std::string& key,
                         const std::string& value) {
    const std::string name = common::UpperCase(key);
    if (name == kFileMasks || name == "FILE_MASKS") {
        program.options.FileMaskText = value;
        // The list has to be rebuilt whenever the text changes: "*.pdf, *.svg" gives the entries
        // *.PDF and *.SVG. FILE_MASKS is an extra spelling accepted on input only; SettingKeys
        // does not list it.
        SplitFileMasks(program);
        return {};
    }
    for (const TrailingSetting& setting : TrailingSettings()) {
        if (name == setting.key) return setting.apply(program, value);
    }
    for (const SettingField& field : DirectFields()) {
        if (name != field.key) continue;
        if (field.IsPassword()) {
            return "USER_PASSWORD cannot be given on the command line (it would show in the "
                   "process list): use --password-stdin or a profile";
        }
        if (std::string* text = field.Text(program)) {
            *text = value;
            return {};
        }
        // The number is parsed completely before the field is touched, so a refused value leaves
        // the old one in force.
        const auto number = ProfileNumberFromText(name, value);
        if (!number) return RangeError(name, value, ProfileNumberRange(name));
        *field.Number(program) = *number;
        return {};
    }
    const std::optional<std::string> nearest = NearestSettingKey(key);
    return "Unknown setting key \"" + key + "\"" +
           (nearest ? "; did you mean " + *nearest + "?" : "");
}

std::optional<std::int16_t> ProfileNumberFromText(const std::string& key, const std::string& text) {
    if (common::UpperCase(key) == kHostPort) {
        // Ports above 32767 keep their bits, which is how the FTP component reads them.
        const auto port = StrictNumber<std::int32_t>(text, 0, 65535);
        if (!port) return std::nullopt;
        // Port 40000 is stored as -25536, the same 16 bits read as signed. ProfileNumberText
        // reverses this for display.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(*port));
    }
    return StrictNumber<std::int16_t>(text, std::numeric_limits<std::int16_t>::min(),
                                      std::numeric_limits<std::int16_t>::max());
}

std::string ProfileNumberText(const std::string& key, std::int16_t value) {
    if (common::UpperCase(key) == kHostPort) {
        // The step through uint16_t turns a stored -25536 back into 40000; converted directly, the
        // port would print as negative.
        return std::to_string(static_cast<std::uint16_t>(value));
    }
    return std::to_string(value);
}

std::string ProfileNumberRange(const std::string& key) {
    return common::UpperCase(key) == kHostPort ? "0 to 65535" : "-32768 to 32767";
}

std::string SettingValueText(const common::Program& program, const std::string& key) {
    const std::string name = common::UpperCase(key);
    if (name == kFileMasks) return program.options.FileMaskText;
    for (const TrailingSetting& setting : TrailingSettings()) {
        if (name == setting.key) return setting.text(program);
    }
    for (const SettingField& field : DirectFields()) {
        if (name != field.key) continue;
        if (const std::string* text = field.Text(program)) return *text;
        // A field is either text or number, so once Text has returned null, Number gives a valid
        // pointer.
        return ProfileNumberText(name, *field.Number(program));
    }
    // An unknown key gives the same empty string as an empty text setting, so callers cannot tell
    // the two apart from the result.
    return {};
}

std::string SettingRange(const std::string& key) {
    const std::string name = common::UpperCase(key);
    if (name == kFileMasks) return "text";
    for (const TrailingSetting& setting : TrailingSettings()) {
        if (name == setting.key) return setting.range();
    }
    const auto field = std::find_if(DirectFields().begin(), DirectFields().end(),
                                    [&](const SettingField& f) { return name == f.key; });
    if (field == DirectFields().end()) return {};
    return std::holds_alternative<SettingField::ProfileText>(field->member)
               ? "text"
               : ProfileNumberRange(name);
}

std::optional<std::string> NearestSettingKey(const std::string& key) {
    const std::string name = common::UpperCase(key);
    std::optional<std::string> nearest;
    std::size_t best = 0;
    for (const std::string& candidate : SettingKeys()) {
        const std::size_t distance = EditDistance(name, candidate);
        // The strict comparison keeps the earlier key of SettingKeys when two are equally close.
        if (!nearest || distance < best) {
            nearest = candidate;
            best = distance;
        }
    }
    // Two edits at most, and fewer than half the letters typed: "JOB" is JOBS, "X" is nothing.
    if (best > 2 || 2 * best >= name.size()) return std::nullopt;
    return nearest;
}

std::vector<std::string> SettingKeys() {
    std::vector<std::string> keys;
    for (const SettingField& field : DirectFields()) {
        if (!field.IsPassword()) keys.emplace_back(field.key);
    }
    // FILEMASKS stands before IGNORE_VALUE in the settings file; the profile already gave that.
    keys.insert(keys.end() - 1, kFileMasks);
    for (const TrailingSetting& setting : TrailingSettings()) keys.emplace_back(setting.key);
    return keys;
}

}  // namespace zentrel::settings
