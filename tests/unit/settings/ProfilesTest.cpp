/*
 * Checks how a site profile is saved to, read from, listed in and deleted from a data folder as a
 * .pro file. The fixture supplies a temporary folder, a Program with default settings and a notice
 * that records the messages shown. Tests pass these to the profile functions, then compare the
 * file's bytes, the folder's contents and the fields read back. Records are matched by position
 * and not by key, so a value that splits a record shifts those after it. A refused or failed save
 * must leave the folder as it was.
 */
#include "settings/Profiles.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "SettingsTestSupport.h"
#include "settings/Configuration.h"
#include "support/CaseNames.h"

namespace zentrel::settings {
namespace {

using testing::CrLfLines;
using testing::FolderNames;
using testing::ReadFile;
using testing::WriteFile;

// GoogleTest builds a new fixture object for each test, so the folder, the settings and the
// recorded messages do not carry over from one test to the next.
class ProfilesTest : public ::testing::Test {
protected:
    ProfilesTest() {
        program.dataFolder = folder.Path();
        SetDefaults(program);
    }

    /// A profile with every field away from its default.
    void FillProfile() {
        common::SiteProfile& p = program.profile;
        p.HOST_NAME = "ftp.example.com";
        p.USER_NAME = "webmaster";
        p.START_PATH = "/www/index.html";
        p.ACCOUNT_NAME = "acct";
        // The comma, quote and equals sign are there because a comma or an equals sign in a plain
        // record would change how it is read. Only the scrambled form reaches the file.
        p.USER_PASSWORD = "pa,ss\"w=rd";
        p.GET_STATS = 1;
        p.CHECK_DUPES = 1;
        p.IGNORE_TOPICS = 0;
        p.IGNORE_CGI = 0;
        p.CHECK_URL = 1;
        // Stored in the profile file between CHECK_URL and MAX_LEVELS, yet it lives in options and
        // not in profile, so it has to be set separately here.
        program.options.IGNORE_VALUE = 0;
        p.MAX_LEVELS = 3;
        p.START_COL = 30;
        p.END_COL = -42;
        p.HOST_PORT = 2121;
        p.DISABLE_PASV = 1;
        p.UPPER_LEVELS = 1;
        p.ROOT_LEVEL = 1;
        p.HOST_ALIAS = "www.example.com";
    }

    // Sets up a second Program on the same folder but with default settings. Values that differ
    // from the defaults after a read must then have come from the file, not from the Program that
    // saved it.
    void Prepare(common::Program& next) const {
        next.dataFolder = folder.Path();
        SetDefaults(next);
    }

    testing::TempFolder folder;
    common::Program program;
    testing::RecordingNotice notice;
};

TEST_F(ProfilesTest, SaveWritesNineteenLinesOwnerOnlyAndReadsBackWhole) {
    FillProfile();
    ASSERT_TRUE(SaveProfile(program, "site", notice));
    EXPECT_TRUE(notice.shown.empty());
    const std::filesystem::path path = ProfilePath(program, "site");
    EXPECT_EQ(path, folder.Path() / "site.pro");
    // The expected password text is computed from the profile, so this must run after FillProfile.
    // The comparison also relies on scrambling the same password giving the same text each time.
    const std::string scrambled = EncryptPassword(program);
    EXPECT_EQ(
        ReadFile(path),
        CrLfLines(
            {"#HOST_NAME=ftp.example.com", "#USER_NAME=webmaster", "#START_PATH=/www/index.html",
             "#ACCOUNT_NAME=acct", "#USER_PASSWORD=" + scrambled, "#GET_STATS=1", "#CHECK_DUPES=1",
             "#IGNORE_TOPICS=0", "#IGNORE_CGI=0", "#CHECK_URL=1", "#IGNORE_VALUE=0",
             "#MAX_LEVELS=3", "#START_COL=30", "#END_COL=-42", "#HOST_PORT=2121", "#DISABLE_PASV=1",
             "#UPPER_LEVELS=1", "#ROOT_LEVEL=1", "#HOST_ALIAS=www.example.com"}));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries. 0600 leaves read and write to
    // the owner and nothing to group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    common::Program next;
    Prepare(next);
    ReadProfile(next, path);
    EXPECT_EQ(next.profile.USER_PASSWORD, "pa,ss\"w=rd") << "comma, quote and = survive";
    EXPECT_EQ(next.profile.HOST_ALIAS, "www.example.com");
    EXPECT_EQ(next.profile.END_COL, -42);
    EXPECT_EQ(next.profile.ROOT_LEVEL, 1);
    EXPECT_EQ(next.options.IGNORE_VALUE, 0) << "one value shared with the settings file";
    // Saving what was just read must give the same bytes, which covers the records that have no
    // check of their own above.
    ASSERT_TRUE(SaveProfile(next, "copy", notice));
    EXPECT_EQ(ReadFile(ProfilePath(next, "copy")), ReadFile(path));
}

// Opening an existing file with a creation mode does not change its permissions, so a profile that
// starts as 0644 shows whether the save sets 0600 on replacement too.
TEST_F(ProfilesTest, ReplacingAProfileMakesItOwnerOnly) {
    WriteFile(folder.Path() / "site.pro", "old");
    ::chmod((folder.Path() / "site.pro").c_str(), 0644);
    ASSERT_TRUE(SaveProfile(program, "site", notice));
    struct stat info {};
    ASSERT_EQ(::stat((folder.Path() / "site.pro").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // "#HOST_NAME=" is 11 characters long, so this compares just the start of the first record and
    // proves that "old" is gone.
    EXPECT_EQ(ReadFile(folder.Path() / "site.pro").substr(0, 11), "#HOST_NAME=");
}

TEST_F(ProfilesTest, EmptyPasswordIsAnEmptyLineValueAndReadsBackEmpty) {
    ASSERT_TRUE(SaveProfile(program, "site", notice));
    const std::string text = ReadFile(folder.Path() / "site.pro");
    // The line breaks on both sides pin the whole line: nothing may follow the equals sign, and
    // the next record must still be GET_STATS.
    EXPECT_NE(text.find("\r\n#USER_PASSWORD=\r\n#GET_STATS=0\r\n"), std::string::npos);
    common::Program next;
    Prepare(next);
    // A value that differs from the expected one shows that an empty record overwrites the field
    // and is not skipped.
    next.profile.USER_PASSWORD = "previous";
    ReadProfile(next, folder.Path() / "site.pro");
    EXPECT_EQ(next.profile.USER_PASSWORD, "");
    EXPECT_EQ(next.profile.START_COL, 33);
}

// An empty record and a missing one differ: ACCOUNT_NAME is present without a value and goes from
// "acct" to "", while CHECK_DUPES lies past the end of the file and stays 1.
TEST_F(ProfilesTest, ShortFileKeepsPreviousValuesOfTheMissingRecords) {
    FillProfile();
    WriteFile(
        folder.Path() / "short.pro",
        CrLfLines({"#HOST_NAME=other.example.com", "#USER_NAME=u", "#START_PATH=C:\\site\\a.htm",
                   "#ACCOUNT_NAME=", "#USER_PASSWORD=", "#GET_STATS=0"}));
    ReadProfile(program, folder.Path() / "short.pro");
    EXPECT_EQ(program.profile.HOST_NAME, "other.example.com");
    EXPECT_EQ(program.profile.START_PATH, "C:\\site\\a.htm");
    EXPECT_EQ(program.profile.ACCOUNT_NAME, "");
    EXPECT_EQ(program.profile.USER_PASSWORD, "");
    EXPECT_EQ(program.profile.GET_STATS, 0);
    EXPECT_EQ(program.profile.CHECK_DUPES, 1) << "not in the file: kept";
    EXPECT_EQ(program.options.IGNORE_VALUE, 0);
    EXPECT_EQ(program.profile.HOST_ALIAS, "www.example.com");
}

// The comma in the third line makes two records, "#START_PATH=a" and "b". From there each line
// lands one field late: "#ACCOUNT_NAME=x" is read as the password, "#USER_PASSWORD=" as GET_STATS
// and "#GET_STATS=1" as CHECK_DUPES. A record without an equals sign is taken whole.
TEST_F(ProfilesTest, ReadingIsByPositionWhateverTheKey) {
    WriteFile(folder.Path() / "odd.pro",
              CrLfLines({"#WRONG=h", "no equals sign", "#START_PATH=a,b", "#ACCOUNT_NAME=x",
                         "#USER_PASSWORD=", "#GET_STATS=1", "7.5 apples", "#IGNORE_TOPICS=abc"}));
    ReadProfile(program, folder.Path() / "odd.pro");
    EXPECT_EQ(program.profile.HOST_NAME, "h");
    EXPECT_EQ(program.profile.USER_NAME, "no equals sign");
    EXPECT_EQ(program.profile.START_PATH, "a");
    EXPECT_EQ(program.profile.ACCOUNT_NAME, "b") << "the comma shifted every later record";
    EXPECT_EQ(program.profile.USER_PASSWORD, "") << "one character unscrambles to nothing";
    EXPECT_EQ(program.profile.GET_STATS, 0) << "#USER_PASSWORD= as a number";
    EXPECT_EQ(program.profile.CHECK_DUPES, 1);
    // Gets "7.5 apples": the leading number is used, rounded to 8, and the text after it is
    // ignored.
    EXPECT_EQ(program.profile.IGNORE_TOPICS, 8);
    // Gets "#IGNORE_TOPICS=abc", and text without a number reads as 0.
    EXPECT_EQ(program.profile.IGNORE_CGI, 0);
}

TEST_F(ProfilesTest, FailuresEndReadingSilentlyWhereTheyHappen) {
    FillProfile();
    ASSERT_TRUE(SaveProfile(program, "site", notice));
    std::string text = ReadFile(folder.Path() / "site.pro");

    // A password with a character below ";" cannot be unscrambled.
    common::Program bad;
    Prepare(bad);
    bad.profile.USER_PASSWORD = "previous";
    // The file holds GET_STATS=1, so a 0 after the read shows that reading stopped at the password
    // and did not just skip it.
    bad.profile.GET_STATS = 0;
    // "#USER_PASSWORD=" is 15 characters long, so the position is that of the first scrambled
    // character.
    const std::size_t at = text.find("#USER_PASSWORD=") + 15;
    std::string broken = text;
    broken.insert(at, "0");
    WriteFile(folder.Path() / "bad.pro", broken);
    ReadProfile(bad, folder.Path() / "bad.pro");
    // The account name comes before the password in the file, so it has already been stored when
    // the read fails. Records read before a failure are not rolled back.
    EXPECT_EQ(bad.profile.ACCOUNT_NAME, "acct");
    EXPECT_EQ(bad.profile.USER_PASSWORD, "previous");
    EXPECT_EQ(bad.profile.GET_STATS, 0);

    // A number outside 16 bits stops at its record.
    common::Program wide;
    Prepare(wide);
    broken = text;
    // "#MAX_LEVELS=3" is 13 characters long. 40000 is above 32767, the largest signed 16-bit
    // value.
    broken.replace(broken.find("#MAX_LEVELS=3"), 13, "#MAX_LEVELS=40000");
    WriteFile(folder.Path() / "wide.pro", broken);
    ReadProfile(wide, folder.Path() / "wide.pro");
    // The file's 0 arrived because this record precedes MAX_LEVELS. START_COL comes after it and
    // keeps the default 33, although the file holds 30.
    EXPECT_EQ(wide.options.IGNORE_VALUE, 0);
    EXPECT_EQ(wide.profile.MAX_LEVELS, 0);
    EXPECT_EQ(wide.profile.START_COL, 33);

    // A missing file changes nothing.
    common::Program none;
    Prepare(none);
    none.profile.HOST_NAME = "kept";
    ReadProfile(none, folder.Path() / "missing.pro");
    EXPECT_EQ(none.profile.HOST_NAME, "kept");
    EXPECT_TRUE(notice.shown.empty());
}

// Adds a string parameter to the fixture in a class of its own, so the plain ProfilesTest cases
// stay unparameterised.
class UnsafeNameTest : public ProfilesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(UnsafeNameTest, IsRefusedAndNothingIsWrittenOrDeleted) {
    // The data folder is moved one level down so that "../victim" would reach victim.pro, a real
    // file outside it. The two dotted files are bait inside it: "." with the extension added gives
    // "..pro".
    const std::filesystem::path data = folder.Path() / "data";
    std::filesystem::create_directory(data);
    program.dataFolder = data;
    WriteFile(folder.Path() / "victim.pro", "keep");
    WriteFile(data / ".pro", "keep");
    WriteFile(data / "..pro", "keep");
    // Both listings are taken after the bait files are written, so any difference at the end comes
    // from the save or delete call.
    const auto before = FolderNames(folder.Path());
    const auto beforeData = FolderNames(data);

    EXPECT_NE(ProfileNameProblem(GetParam()), "");
    EXPECT_FALSE(SaveProfile(program, GetParam(), notice));
    EXPECT_FALSE(DeleteProfile(program, GetParam(), notice));
    // One message from the save and one from the delete, with the same text. ASSERT stops here on
    // another count, since the loop would pass on an empty list.
    ASSERT_EQ(notice.shown.size(), 2u);
    for (const std::string& shown : notice.shown) {
        EXPECT_EQ(shown,
                  "Error: A profile name cannot contain \"/\", \"\\\" or a NUL byte, nor be "
                  "\".\" or \"..\"");
    }
    EXPECT_EQ(FolderNames(folder.Path()), before);
    EXPECT_EQ(FolderNames(data), beforeData);
    EXPECT_EQ(ReadFile(folder.Path() / "victim.pro"), "keep");
}

// The explicit length 6 keeps the NUL and the "x" behind it; built from the bare literal, the
// string would end at "site", an ordinary name. The absolute path matters because joining one to a
// folder with the path operator discards the folder.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeNameTest,
                         ::testing::Values("../victim", "sub/site", "..\\victim", "a\\b", ".", "..",
                                           std::string("site\0x", 6), "/tmp/abs"),
                         zentrel::test::NumberedName{});

TEST(ProfileNameProblem, NamesInsideTheDataFolderAreUsableAndEmptyIsNot) {
    // Dots are refused only when the whole name is "." or "..", so "..." and "a..b" pass. The last
    // literal is split because "b" and "e" are hex digits and would be absorbed into the \x9C
    // escape.
    for (const char* name : {"my site", "...", ".hidden", "a..b", "site.pro",
                             "\xC3\x9C"
                             "ber"}) {
        EXPECT_EQ(ProfileNameProblem(name), "") << name;
    }
    EXPECT_EQ(ProfileNameProblem(""), "A profile name cannot be empty");
}

// Unlike an unsafe name, an empty one fails without a message, even though ProfileNameProblem has
// a text for it.
TEST_F(ProfilesTest, EmptyNameDoesNothing) {
    EXPECT_FALSE(SaveProfile(program, "", notice));
    EXPECT_FALSE(DeleteProfile(program, "", notice));
    EXPECT_TRUE(notice.shown.empty());
    EXPECT_TRUE(FolderNames(folder.Path()).empty());
}

TEST_F(ProfilesTest, DeleteRemovesTheFileAndReportsAMissingOne) {
    ASSERT_TRUE(SaveProfile(program, "site", notice));
    EXPECT_TRUE(DeleteProfile(program, "site", notice));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "site.pro"));
    EXPECT_FALSE(DeleteProfile(program, "site", notice));
    EXPECT_EQ(notice.shown, std::vector<std::string>{"Error: File not found"});

    // The standard remove functions also delete an empty directory, so a folder that carries a
    // profile's name has to be told apart from a file before deletion.
    std::filesystem::create_directory(folder.Path() / "dir.pro");
    EXPECT_FALSE(DeleteProfile(program, "dir", notice));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "dir.pro")) << "folders stay";
    EXPECT_EQ(notice.shown.size(), 2u);
}

TEST_F(ProfilesTest, FailedSaveKeepsTheOldFileAndShowsTheError) {
    FillProfile();
    ASSERT_TRUE(SaveProfile(program, "site", notice));
    const std::string before = ReadFile(folder.Path() / "site.pro");
    program.profile.HOST_NAME = "changed.example.com";
    {
        // The first two lines come to 54 bytes with their line breaks, past the limit of 40, so
        // the save fails partway. The inner block ends the limit before the checks run.
        testing::FileSizeLimit limit(40);
        EXPECT_FALSE(SaveProfile(program, "site", notice));
    }
    EXPECT_EQ(ReadFile(folder.Path() / "site.pro"), before);
    // No partly written file may remain beside the old profile.
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"site.pro"});
    ASSERT_EQ(notice.shown.size(), 1u);
    const std::string path = (folder.Path() / "site.pro").string();
    // Only the prefix and the path at the end are fixed; the reason between them is left open.
    EXPECT_TRUE(notice.shown[0].starts_with("Error: ")) << notice.shown[0];
    EXPECT_TRUE(notice.shown[0].ends_with(" (" + path + ")")) << notice.shown[0];

    // Using a file as the data folder makes the path to x.pro impossible to open, which is
    // reported as a missing path.
    program.dataFolder = folder.Path() / "site.pro";
    EXPECT_FALSE(SaveProfile(program, "x", notice));
    EXPECT_EQ(notice.shown.back(),
              "Error: Path not found (" + (folder.Path() / "site.pro" / "x.pro").string() + ")");
}

// A comma ends a record early and a line break ends it: read back, every later setting would
// shift (START_PATH=/www/a,b.html lost the password and gave HOST_PORT 43).
struct UnstorableCase {
    // Pointer to the string member under test, so a single test body can serve different fields.
    std::string common::SiteProfile::*field;
    std::string value;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the message in place of the
// struct's raw bytes.
void PrintTo(const UnstorableCase& c, std::ostream* os) { *os << c.message; }

class UnstorableProfileTest : public ProfilesTest,
                              public ::testing::WithParamInterface<UnstorableCase> {};

TEST_P(UnstorableProfileTest, IsRefusedNamingTheFieldAndNothingIsWritten) {
    FillProfile();
    ASSERT_TRUE(SaveProfile(program, "site", notice));
    const std::string before = ReadFile(folder.Path() / "site.pro");
    // The member access and call bind tighter than .*, so the parameter's field pointer is fetched
    // first and then applied to the profile.
    program.profile.*GetParam().field = GetParam().value;
    EXPECT_FALSE(SaveProfile(program, "site", notice));
    // The first save would replace an existing file and this one would create a file; both must be
    // refused.
    EXPECT_FALSE(SaveProfile(program, "new", notice));
    EXPECT_EQ(ReadFile(folder.Path() / "site.pro"), before);
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"site.pro"});
    ASSERT_EQ(notice.shown.size(), 2u);
    EXPECT_EQ(notice.shown[0], "Error: " + GetParam().message +
                                   ", which a profile file cannot store; the profile site was "
                                   "not saved");
}

// USER_PASSWORD has no case because it is stored scrambled. In the HOST_NAME case the text after
// the break would become the second record, so a read by position would give USER_NAME the value
// "1".
INSTANTIATE_TEST_SUITE_P(
    Values, UnstorableProfileTest,
    ::testing::Values(
        UnstorableCase{&common::SiteProfile::START_PATH, "/www/a,b.html",
                       "START_PATH \"/www/a,b.html\" holds a comma"},
        UnstorableCase{&common::SiteProfile::HOST_NAME, "ftp.example.com\r\n#HOST_PORT=1",
                       "HOST_NAME \"ftp.example.com\r\n#HOST_PORT=1\" holds a line break"},
        UnstorableCase{&common::SiteProfile::USER_NAME, "me\n",
                       "USER_NAME \"me\n\" holds a line break"},
        UnstorableCase{&common::SiteProfile::ACCOUNT_NAME, ",", "ACCOUNT_NAME \",\" holds a comma"},
        UnstorableCase{&common::SiteProfile::HOST_ALIAS, "a,b",
                       "HOST_ALIAS \"a,b\" holds a comma"}),
    zentrel::test::PrintedName{});

// The extension matches in any letter case but must end the name, and something must stand before
// it, so "site.pro.bak" and ".pro" are left out, as is the directory. Byte order puts "Big" before
// "mixed" because capitals have lower codes.
TEST_F(ProfilesTest, ProfileListHoldsProFilesOfAnyCaseInByteOrder) {
    for (const char* name : {"site2.pro", "site.pro", "Big.PRO", "mixed.Pro", "notes.txt",
                             "site.pro.bak", "x.prox", ".pro"}) {
        WriteFile(folder.Path() / name, "");
    }
    std::filesystem::create_directory(folder.Path() / "folder.pro");
    EXPECT_EQ(LoadProfileList(program),
              (std::vector<std::string>{"Big", "mixed", "site", "site2"}));

    // A data folder that does not exist gives an empty list, not an error.
    program.dataFolder = folder.Path() / "missing";
    EXPECT_TRUE(LoadProfileList(program).empty());
}

// Saving creates a lower-case extension, so the rename is what produces a listed file spelled
// otherwise. ProfilePath has to find that file by looking in the folder. The test needs a file
// system that tells letter case apart.
TEST_F(ProfilesTest, AListedNameOpensSavesAndDeletesItsOwnFile) {
    FillProfile();
    ASSERT_TRUE(SaveProfile(program, "Big", notice));
    std::filesystem::rename(folder.Path() / "Big.pro", folder.Path() / "Big.PRO");
    const std::string before = ReadFile(folder.Path() / "Big.PRO");
    ASSERT_EQ(LoadProfileList(program), std::vector<std::string>{"Big"});

    common::Program read;
    Prepare(read);
    ReadProfile(read, ProfilePath(read, "Big"));
    EXPECT_EQ(read.profile.HOST_NAME, "ftp.example.com");
    EXPECT_EQ(read.profile.USER_PASSWORD, "pa,ss\"w=rd");

    // Saving rewrites the listed file instead of making a second Big.
    program.profile.MAX_LEVELS = 7;
    ASSERT_TRUE(SaveProfile(program, "Big", notice));
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"Big.PRO"});
    EXPECT_NE(ReadFile(folder.Path() / "Big.PRO"), before);
    EXPECT_NE(ReadFile(folder.Path() / "Big.PRO").find("#MAX_LEVELS=7\r\n"), std::string::npos);
    // A name in other letters is another profile.
    EXPECT_FALSE(DeleteProfile(program, "big", notice));
    EXPECT_TRUE(DeleteProfile(program, "Big", notice));
    EXPECT_TRUE(FolderNames(folder.Path()).empty());
    // The single message comes from deleting "big": the extension may differ in case, but the name
    // itself must match exactly.
    EXPECT_EQ(notice.shown, std::vector<std::string>{"Error: File not found"});

    // Both spellings: listed once, the lower-case file is the one used.
    WriteFile(folder.Path() / "Two.PRO", "#HOST_NAME=upper\r\n");
    WriteFile(folder.Path() / "Two.pro", "#HOST_NAME=lower\r\n");
    EXPECT_EQ(LoadProfileList(program), std::vector<std::string>{"Two"});
    EXPECT_EQ(ProfilePath(program, "Two"), folder.Path() / "Two.pro");
}

}  // namespace
}  // namespace zentrel::settings
