/*
 * Checks how a setting given as a key and a text value is validated and stored in a Program.
 * ApplySetting returns an empty string when it accepts a value and an error text when it refuses
 * one. The parameterised test probes the limits of the values, and the others follow accepted
 * values into their fields and compare the list of keys. Defaults are set first, so changes are
 * measured from a known state.
 */
#include "settings/SettingKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "settings/Configuration.h"
#include "support/CaseNames.h"

namespace zentrel::settings {
namespace {

struct KeyCase {
    std::string key;
    std::string value;
    // Only a fragment of the error has to match, so the wording around it can change without
    // breaking the cases.
    std::string errorPart;  // empty: accepted
};

// PrintToString puts quotes around the value, which keeps an empty string or the leading space in
// " 1" visible in a failure.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.key << " " << ::testing::PrintToString(c.value);
}

class ApplySettingTest : public ::testing::TestWithParam<KeyCase> {
protected:
    ApplySettingTest() { SetDefaults(program); }
    common::Program program;
};

TEST_P(ApplySettingTest, AcceptsWholeNumbersInRangeAndNamesTheKeyOtherwise) {
    const std::string error = ApplySetting(program, GetParam().key, GetParam().value);
    if (GetParam().errorPart.empty()) {
        EXPECT_EQ(error, "");
    } else {
        EXPECT_NE(error.find(GetParam().errorPart), std::string::npos) << error;
    }
}

// The limits come in pairs, one value just inside and one just outside: 32768 is refused for
// MAX_LEVELS, 65536 for HOST_PORT, 30999 for LIST_MAXIMUM, and 0 and 65 for URL_PARALLEL. The
// entire text must be a number, so "1x", "2.5", " 1" and an empty SOUND fail, while a plus sign is
// allowed. Text keys may be empty. A password is refused whatever the number rules say, and its
// error names the option to use instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplySettingTest,
    ::testing::Values(
        KeyCase{"MAX_LEVELS", "2", ""}, KeyCase{"MAX_LEVELS", "-32768", ""},
        KeyCase{"HOST_PORT", "+21", ""}, KeyCase{"HOST_PORT", "65535", ""},
        KeyCase{"HOST_PORT", "65536", "HOST_PORT"}, KeyCase{"HOST_PORT", "-1", "HOST_PORT"},
        KeyCase{"MAX_LEVELS", "32768", "MAX_LEVELS"}, KeyCase{"START_COL", "1x", "START_COL"},
        KeyCase{"END_COL", "2.5", "END_COL"}, KeyCase{"SOUND", "", "SOUND"},
        KeyCase{"DEBUG", " 1", "DEBUG"}, KeyCase{"LIST_MAXIMUM", "31000", ""},
        KeyCase{"LIST_MAXIMUM", "2147483647", ""}, KeyCase{"LIST_MAXIMUM", "30999", "LIST_MAXIMUM"},
        KeyCase{"LIST_MAXIMUM", "2147483648", "LIST_MAXIMUM"}, KeyCase{"CHECK_FRAGMENTS", "1", ""},
        KeyCase{"URL_PARALLEL", "64", ""}, KeyCase{"URL_PARALLEL", "0", "URL_PARALLEL"},
        KeyCase{"URL_PARALLEL", "65", "URL_PARALLEL"}, KeyCase{"HOST_NAME", "ftp.example.com", ""},
        KeyCase{"START_PATH", "", ""}, KeyCase{"NO_SUCH_KEY", "1", "NO_SUCH_KEY"},
        KeyCase{"USER_PASSWORD", "secret", "--password-stdin"}),
    zentrel::test::NumberedName{});

// HOST_PORT sits in a signed 16-bit field but stands for 0 to 65535. 40000 is held as 40000 -
// 65536 = -25536, and the cast to unsigned brings 40000 back. Code that uses the field as a number
// has to convert it the same way.
TEST(SettingKeysTest, HighPortsKeepTheirBitsInTheSixteenBitField) {
    common::Program program;
    SetDefaults(program);
    EXPECT_EQ(ApplySetting(program, "HOST_PORT", "40000"), "");
    EXPECT_EQ(static_cast<std::uint16_t>(program.profile.HOST_PORT), 40000);
    // The key decides how the stored bits are written: HOST_PORT as unsigned, MAX_LEVELS as
    // signed. Without that distinction a high port would be saved as a negative number.
    EXPECT_EQ(ProfileNumberText("HOST_PORT", program.profile.HOST_PORT), "40000");
    EXPECT_EQ(ProfileNumberText("MAX_LEVELS", -2), "-2");
    // The same text that is valid for a port is out of range for a signed key, and the refusal is
    // an empty optional, not a clipped value.
    EXPECT_EQ(ProfileNumberFromText("START_COL", "40000"), std::nullopt);
    EXPECT_EQ(ProfileNumberFromText("HOST_PORT", "21"), std::optional<std::int16_t>(21));
}

// All keys are applied before the first field is checked, so a key that wrote into another one's
// field would show up as a wrong value below.
TEST(SettingKeysTest, EachKeySetsItsOwnField) {
    common::Program program;
    SetDefaults(program);
    EXPECT_EQ(ApplySetting(program, "MAX_LEVELS", "2"), "");
    EXPECT_EQ(ApplySetting(program, "CHECK_DUPES", "1"), "");
    EXPECT_EQ(ApplySetting(program, "IGNORECASE", "0"), "");
    EXPECT_EQ(ApplySetting(program, "LOG_FILE", "1"), "");
    EXPECT_EQ(ApplySetting(program, "IGNORE_VALUE", "0"), "");
    EXPECT_EQ(ApplySetting(program, "HOST_ALIAS", "www.example.com"), "");
    EXPECT_EQ(ApplySetting(program, "LIST_MAXIMUM", "1000000"), "");
    EXPECT_EQ(ApplySetting(program, "FILEMASKS", ".class,,.dot"), "");
    EXPECT_EQ(ApplySetting(program, "CHECK_FRAGMENTS", "1"), "");
    EXPECT_EQ(ApplySetting(program, "URL_PARALLEL", "3"), "");
    EXPECT_EQ(program.options.CHECK_FRAGMENTS, 1);
    EXPECT_EQ(program.options.URL_PARALLEL, 3);
    EXPECT_EQ(program.profile.MAX_LEVELS, 2);
    EXPECT_EQ(program.profile.CHECK_DUPES, 1);
    EXPECT_EQ(program.options.IGNORECASE, 0);
    EXPECT_EQ(program.options.LOG_FILE, 1);
    EXPECT_EQ(program.options.IGNORE_VALUE, 0);
    EXPECT_EQ(program.profile.HOST_ALIAS, "www.example.com");
    EXPECT_EQ(program.options.LIST_MAXIMUM, 1000000);
    // The text is kept exactly as given, with its empty entry, while the list made from it drops
    // that entry and holds the masks in upper case.
    EXPECT_EQ(program.options.FileMaskText, ".class,,.dot");
    EXPECT_EQ(program.lstFileMasks.Items(), (std::vector<std::string>{".CLASS", ".DOT"}));
    // FILE_MASKS is a second spelling of FILEMASKS. The new value replaces the earlier masks and
    // does not add to them, so only ".GZ" is left.
    EXPECT_EQ(ApplySetting(program, "FILE_MASKS", ".gz"), "");
    EXPECT_EQ(program.lstFileMasks.Items(), std::vector<std::string>{".GZ"});

    // A refused value leaves the field as it was.
    EXPECT_NE(ApplySetting(program, "MAX_LEVELS", "40000"), "");
    // Still the 2 applied at the start of the test: the value is checked before the field is
    // written.
    EXPECT_EQ(program.profile.MAX_LEVELS, 2);
    EXPECT_NE(ApplySetting(program, "USER_PASSWORD", "secret"), "");
    EXPECT_EQ(program.profile.USER_PASSWORD, "");
}

// The first eighteen keys follow the record order of a profile file with USER_PASSWORD left out,
// since ApplySetting refuses it. The spelling FILE_MASKS is accepted but not listed. A key that is
// added, removed or moved needs the same change here.
TEST(SettingKeysTest, ListsEveryAcceptedKeyInFileOrder) {
    const std::vector<std::string> keys = SettingKeys();
    const std::vector<std::string> expected = {"HOST_NAME",
                                               "USER_NAME",
                                               "START_PATH",
                                               "ACCOUNT_NAME",
                                               "GET_STATS",
                                               "CHECK_DUPES",
                                               "IGNORE_TOPICS",
                                               "IGNORE_CGI",
                                               "CHECK_URL",
                                               "IGNORE_VALUE",
                                               "MAX_LEVELS",
                                               "START_COL",
                                               "END_COL",
                                               "HOST_PORT",
                                               "DISABLE_PASV",
                                               "UPPER_LEVELS",
                                               "ROOT_LEVEL",
                                               "HOST_ALIAS",
                                               "SAVE_DIRECTORY",
                                               "SAVE_FILE",
                                               "SAVE_MESSAGES",
                                               "SAVE_REFERENCES",
                                               "SAVE_UNUSED",
                                               "SAVE_INVALID",
                                               "SAVE_IGNORED",
                                               "SAVE_DUPLICATE",
                                               "TRACE_WINDOW",
                                               "SOUND",
                                               "CHECK_VERSION",
                                               "LOG_FILE",
                                               "DEBUG",
                                               "FILEMASKS",
                                               "IGNORECASE",
                                               "LIST_MAXIMUM",
                                               "TRANSFER_MAXIMUM",
                                               "CHECK_FRAGMENTS",
                                               "URL_PARALLEL",
                                               "JOBS",
                                               "FTP_CONNECTIONS",
                                               "TLS_CA_FILE",
                                               "TLS_FINGERPRINTS",
                                               "SSH_KEY_FILE",
                                               "LOW_SPEED_BYTES",
                                               "WEB_CONNECTIONS",
                                               "WEB_ROBOTS",
                                               "WEB_FILES"};
    EXPECT_EQ(keys, expected);
    common::Program program;
    for (const std::string& key : keys) {
        // "1" suits the keys other than these two, whose lower limits are higher: LIST_MAXIMUM
        // starts at 31000, and TRANSFER_MAXIMUM refuses 100, as checked below.
        const std::string value = key == "LIST_MAXIMUM"       ? "31000"
                                  : key == "TRANSFER_MAXIMUM" ? "1048576"
                                                              : "1";
        // Ties the list to the parser: a key that is listed but unknown to ApplySetting fails here
        // and is named in the output.
        EXPECT_EQ(ApplySetting(program, key, value), "") << key;
    }
    // The value was set by the loop above, so this also shows that the key reaches its own field.
    EXPECT_EQ(program.options.TRANSFER_MAXIMUM, 1048576);
    EXPECT_NE(ApplySetting(program, "TRANSFER_MAXIMUM", "100"), "");
}

}  // namespace
}  // namespace zentrel::settings
