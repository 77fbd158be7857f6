/*
 * Holds the tables that tie a settings key to the member storing its value, with the lookups on
 * them. An entry carries a member pointer rather than an address, so the same table serves a const
 * program being written out and a mutable one being filled. The order of entries is the order of
 * records in files read by position, so moving or inserting one changes the file format.
 */
#include "SettingFields.h"

namespace zentrel::settings {

using common::ProgramOptions;
using common::SiteProfile;

bool SettingField::IsPassword() const {
    // Compares the member, not the key text. Variants that hold different alternatives are
    // unequal, so number fields give false.
    return member == decltype(member){&SiteProfile::USER_PASSWORD};
}

std::string SettingField::Value(const common::Program& program) const {
    if (const std::string* text = Text(program)) return *text;
    // The member is one of three pointer kinds, so where Text gives nullptr, Number does not.
    return std::to_string(*Number(program));
}

const std::vector<SettingField>& ProfileFields() {
    static const std::vector<SettingField> fields = {
        {"HOST_NAME", &SiteProfile::HOST_NAME},
        {"USER_NAME", &SiteProfile::USER_NAME},
        {"START_PATH", &SiteProfile::START_PATH},
        {"ACCOUNT_NAME", &SiteProfile::ACCOUNT_NAME},
        {"USER_PASSWORD", &SiteProfile::USER_PASSWORD},
        {"GET_STATS", &SiteProfile::GET_STATS},
        {"CHECK_DUPES", &SiteProfile::CHECK_DUPES},
        {"IGNORE_TOPICS", &SiteProfile::IGNORE_TOPICS},
        {"IGNORE_CGI", &SiteProfile::IGNORE_CGI},
        {"CHECK_URL", &SiteProfile::CHECK_URL},
        {"IGNORE_VALUE", &ProgramOptions::IGNORE_VALUE},
        {"MAX_LEVELS", &SiteProfile::MAX_LEVELS},
        {"START_COL", &SiteProfile::START_COL},
        {"END_COL", &SiteProfile::END_COL},
        {"HOST_PORT", &SiteProfile::HOST_PORT},
        {"DISABLE_PASV", &SiteProfile::DISABLE_PASV},
        {"UPPER_LEVELS", &SiteProfile::UPPER_LEVELS},
        {"ROOT_LEVEL", &SiteProfile::ROOT_LEVEL},
        {"HOST_ALIAS", &SiteProfile::HOST_ALIAS},
    };
    return fields;
}

const SettingField* ProfileField(std::string_view key) {
    for (const SettingField& field : ProfileFields()) {
        // The match is exact, so keys must come in capitals. The pointer leads into the static
        // table and stays valid.
        if (key == field.key) return &field;
    }
    return nullptr;
}

const std::vector<SettingField>& OptionFields() {
    static const std::vector<SettingField> fields = {
        {"SAVE_DIRECTORY", &ProgramOptions::SAVE_DIRECTORY},
        {"SAVE_FILE", &ProgramOptions::SAVE_FILE},
        {"SAVE_MESSAGES", &ProgramOptions::SAVE_MESSAGES},
        {"SAVE_REFERENCES", &ProgramOptions::SAVE_REFERENCES},
        {"SAVE_UNUSED", &ProgramOptions::SAVE_UNUSED},
        {"SAVE_INVALID", &ProgramOptions::SAVE_INVALID},
        {"SAVE_IGNORED", &ProgramOptions::SAVE_IGNORED},
        {"SAVE_DUPLICATE", &ProgramOptions::SAVE_DUPLICATE},
        {"TRACE_WINDOW", &ProgramOptions::TRACE_WINDOW},
        {"SOUND", &ProgramOptions::SOUND},
        {"CHECK_VERSION", &ProgramOptions::CHECK_VERSION},
        {"LOG_FILE", &ProgramOptions::LOG_FILE},
        {"DEBUG", &ProgramOptions::DEBUG},
    };
    return fields;
}

}  // namespace zentrel::settings
