/*
 * Sets options and profile fields from key and value text given by a user, and converts profile
 * numbers to and from the form a user sees. ApplySetting first handles the keys with a range or a
 * side effect of their own, then looks the rest up in a table joined from the profile and option
 * fields. Values are checked before they are stored, so a refused one leaves the program
 * unchanged. SettingKeys derives its list from the same table, so a plain field added there is
 * both accepted and listed.
 */
#include "SettingKeys.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "Configuration.h"
#include "SettingFields.h"
#include "common/PathHelpers.h"

namespace zentrel::settings {

namespace {

constexpr const char* kFileMasks = "FILEMASKS";
constexpr const char* kListMaximum = "LIST_MAXIMUM";
constexpr const char* kTransferMaximum = "TRANSFER_MAXIMUM";
constexpr const char* kUrlParallel = "URL_PARALLEL";
constexpr const char* kJobs = "JOBS";
constexpr const char* kHostPort = "HOST_PORT";

/// Fields that ApplySetting sets directly: the profile's, the thirteen options, IGNORECASE,
/// CHECK_FRAGMENTS.
const std::vector<SettingField>& DirectFields() {
    // Built once, on the first call, as a copy of both tables; the two fields added at the end
    // belong to neither of them.
    static const std::vector<SettingField> fields = [] {
        std::vector<SettingField> all = ProfileFields();
        all.insert(all.end(), OptionFields().begin(), OptionFields().end());
        all.push_back({"IGNORECASE", &common::ProgramOptions::IGNORECASE});
        all.push_back({"CHECK_FRAGMENTS", &common::ProgramOptions::CHECK_FRAGMENTS});
        return all;
    }();
    return fields;
}

/// A whole decimal number (optional sign, digits only) within [low, high], else nothing.
template <typename Int>
std::optional<Int> StrictNumber(const std::string& value, Int low, Int high) {
    const char* first = value.data();
    const char* last = value.data() + value.size();
    // std::from_chars takes a leading "-" but not a "+", so the plus is stepped over here.
    if (first != last && *first == '+') ++first;
    Int number{};
    const auto [end, error] = std::from_chars(first, last, number);
    // Checking end against last refuses trailing text: "12a" parses as 12 but stops before the
    // "a". An empty text, a leading blank and a number too large for Int are refused too.
    if (first == last || error != std::errc() || end != last || number < low || number > high) {
        return std::nullopt;
    }
    return number;
}

std::string RangeError(const std::string& key, const std::string& value, const std::string& range) {
    return "Invalid value for " + key + ": \"" + value + "\" (a whole number from " + range +
           " is expected)";
}

}  // namespace

std::string ApplySetting(common::Program& program, const std::string& key,
                         const std::string& value) {
    // Keys are matched in capitals, so "max_levels" works. Range errors show this form, while the
    // unknown-key error repeats the key as it was given.
    const std::string name = common::UpperCase(key);
    if (name == kFileMasks || name == "FILE_MASKS") {
        program.options.FileMaskText = value;
        // SplitFileMasks is handed just the program, so the new text has to be stored before the
        // call.
        SplitFileMasks(program);
        return {};
    }
    if (name == kListMaximum) {
        constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
        // The default is also the lower bound, so this key can raise the limit but not bring it
        // below the default.
        const auto number = StrictNumber<std::int32_t>(value, common::kDefaultListMaximum, high);
        if (!number) {
            return RangeError(
                name, value,
                std::to_string(common::kDefaultListMaximum) + " to " + std::to_string(high));
        }
        program.options.LIST_MAXIMUM = *number;
        return {};
    }
    if (name == kTransferMaximum) {
        constexpr std::int64_t high = std::numeric_limits<std::int64_t>::max();
        const auto number = StrictNumber<std::int64_t>(value, common::kLowestTransferMaximum, high);
        if (!number) {
            return RangeError(
                name, value,
                std::to_string(common::kLowestTransferMaximum) + " to " + std::to_string(high));
        }
        program.options.TRANSFER_MAXIMUM = *number;
        return {};
    }
    if (name == kUrlParallel) {
        const auto number = StrictNumber<std::int16_t>(value, 1, common::kMaximumUrlParallel);
        if (!number) {
            return RangeError(name, value, "1 to " + std::to_string(common::kMaximumUrlParallel));
        }
        program.options.URL_PARALLEL = *number;
        return {};
    }
    if (name == kJobs) {
        constexpr std::int16_t high = std::numeric_limits<std::int16_t>::max();
        const auto number = StrictNumber<std::int16_t>(value, 0, high);
        if (!number) return RangeError(name, value, "0 (one per core) to " + std::to_string(high));
        program.options.JOBS = *number;
        return {};
    }
    for (const SettingField& field : DirectFields()) {
        if (name != field.key) continue;
        // Refused before anything is stored, whatever the value is.
        if (field.IsPassword()) {
            return "USER_PASSWORD cannot be given on the command line (it would show in the "
                   "process list): use --password-stdin or a profile";
        }
        if (std::string* text = field.Text(program)) {
            *text = value;
            return {};
        }
        // A field without text is a number field, so the pointer from Number below is not null.
        // HOST_PORT gets its wider range inside this call.
        const auto number = ProfileNumberFromText(name, value);
        if (!number) return RangeError(name, value, ProfileNumberRange(name));
        *field.Number(program) = *number;
        return {};
    }
    return "Unknown setting key: " + key;
}

std::optional<std::int16_t> ProfileNumberFromText(const std::string& key, const std::string& text) {
    if (common::UpperCase(key) == kHostPort) {
        // Ports above 32767 keep their bits, which is how the FTP component reads them.
        const auto port = StrictNumber<std::int32_t>(text, 0, 65535);
        if (!port) return std::nullopt;
        // Port 40000 becomes -25536, the signed number with the same 16 bits; a port up to 32767
        // stays as it is.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(*port));
    }
    return StrictNumber<std::int16_t>(text, std::numeric_limits<std::int16_t>::min(),
                                      std::numeric_limits<std::int16_t>::max());
}

std::string ProfileNumberText(const std::string& key, std::int16_t value) {
    if (common::UpperCase(key) == kHostPort) {
        // Undoes the conversion of ProfileNumberFromText: -25536 is shown as 40000. The cast to
        // unsigned must come before the text is made, or the port would appear negative.
        return std::to_string(static_cast<std::uint16_t>(value));
    }
    return std::to_string(value);
}

std::string ProfileNumberRange(const std::string& key) {
    return common::UpperCase(key) == kHostPort ? "0 to 65535" : "-32768 to 32767";
}

std::vector<std::string> SettingKeys() {
    std::vector<std::string> keys;
    // The password is left out because ApplySetting refuses it.
    for (const SettingField& field : DirectFields()) {
        if (!field.IsPassword()) keys.emplace_back(field.key);
    }
    // FILEMASKS stands before IGNORE_VALUE in the settings file; the profile already gave that.
    keys.insert(std::find(keys.begin(), keys.end(), "IGNORECASE"), kFileMasks);
    // The records after IGNORECASE, in the order the settings file writes them.
    keys.erase(std::find(keys.begin(), keys.end(), "CHECK_FRAGMENTS"));
    // CHECK_FRAGMENTS was taken out above to be put back here between TRANSFER_MAXIMUM and
    // URL_PARALLEL. The erase needs a real position, so DirectFields must go on holding that key.
    keys.insert(keys.end(),
                {kListMaximum, kTransferMaximum, "CHECK_FRAGMENTS", kUrlParallel, kJobs});
    return keys;
}

}  // namespace zentrel::settings
