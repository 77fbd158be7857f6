#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/Program.h"

namespace zentrel::settings {

/// One setting stored as a "#KEY=value" record: its key and where its value lives.
struct SettingField {
    using ProfileText = std::string common::SiteProfile::*;
    using ProfileNumber = std::int16_t common::SiteProfile::*;
    using OptionNumber = std::int16_t common::ProgramOptions::*;

    const char* key;
    std::variant<ProfileText, ProfileNumber, OptionNumber> member;

    /// The record key: "#" key "=".
    std::string Record() const { return std::string("#") + key + "="; }
    /// True for the one field that is scrambled in the file and never set from outside.
    bool IsPassword() const;
    /// The text field of program, or nullptr for a number field.
    template <typename ProgramT>
    auto Text(ProgramT& program) const -> decltype(&program.profile.HOST_NAME) {
        if (const auto* text = std::get_if<ProfileText>(&member)) return &(program.profile.**text);
        return nullptr;
    }
    /// The number field of program, or nullptr for a text field.
    template <typename ProgramT>
    auto Number(ProgramT& program) const -> decltype(&program.options.SOUND) {
        if (const auto* number = std::get_if<ProfileNumber>(&member)) {
            return &(program.profile.**number);
        }
        if (const auto* number = std::get_if<OptionNumber>(&member)) {
            return &(program.options.**number);
        }
        return nullptr;
    }
    /// The value as written to a file (numbers in plain decimal).
    std::string Value(const common::Program& program) const;
};

/// The nineteen records of a profile file, in file order (IGNORE_VALUE lives in the options).
const std::vector<SettingField>& ProfileFields();
/// The profile field of a key, or nullptr when the key is not one of the nineteen.
const SettingField* ProfileField(std::string_view key);
/// The settings that follow the version line of Zentrel.ini: SAVE_DIRECTORY to DEBUG, in order.
const std::vector<SettingField>& OptionFields();

}  // namespace zentrel::settings
