/*
 * Checks how Zentrel.ini is written, read back and repaired, using a real file in a temporary
 * folder. Records are read by position and not by key, so most tests change one or two lines of
 * kDefaultLines, read the result and look at the fields it lands in. They also compare the bytes
 * left on disk, because a read that meets an error rewrites the file from memory while a complete
 * read leaves it untouched. Write errors arrive in sink and the notice about an older file in
 * notice, so a silent outcome means that both stay empty.
 */
#include "settings/Configuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <thread>

#include "SettingsTestSupport.h"
#include "support/CaseNames.h"

namespace zentrel::settings {
namespace {

using testing::CrLfLines;
using testing::ReadFile;
using testing::WriteFile;

// The file a save produces from untouched defaults, in the order the reader expects. Each list is
// a count record followed by that many entries. Tests address lines by index, for example 10 for
// SOUND, 16 for CODE_MASKS with its masks at 17 to 19, and 38 for CHECK_COMMAND, so inserting a
// line here means renumbering them.
const std::vector<std::string> kDefaultLines = {
    "#ZENTREL=3.5.0",      "#SAVE_DIRECTORY=1",  "#SAVE_FILE=1",
    "#SAVE_MESSAGES=0",    "#SAVE_REFERENCES=1", "#SAVE_UNUSED=1",
    "#SAVE_INVALID=1",     "#SAVE_IGNORED=1",    "#SAVE_DUPLICATE=1",
    "#TRACE_WINDOW=0",     "#SOUND=0",           "#CHECK_VERSION=0",
    "#LOG_FILE=0",         "#DEBUG=0",           "#FILEMASKS=0",
    "#IGNORE_VALUE=1",     "#CODE_MASKS=3",      "#MASK=HTML",
    "#MASK=HTM",           "#MASK=MAP",          "#IMAGE_MASKS=3",
    "#MASK=JPEG",          "#MASK=JPG",          "#MASK=GIF",
    "#MULTIMEDIA_MASKS=6", "#MASK=WAV",          "#MASK=MID",
    "#MASK=MIDI",          "#MASK=RAM",          "#MASK=MOV",
    "#MASK=AVI",           "#DOCUMENT_MASKS=2",  "#MASK=DOC",
    "#MASK=TXT",           "#ARCHIVE_MASKS=3",   "#MASK=ARJ",
    "#MASK=RAR",           "#MASK=ZIP",          "#CHECK_COMMAND=4",
    "#COMMAND=SRC",        "#COMMAND=HREF",      "#COMMAND=BACKGROUND",
    "#COMMAND=VALUE",      "#MAKE_ADDITION=3",   "#COMMAND=HTTP:",
    "#COMMAND=FTP:",       "#COMMAND=MAILTO:",   "#CHECK_HTML=2",
    "#COMMAND=HTML",       "#COMMAND=HTM",       "#IGNORECASE=1",
};

/// The default lines with line index replaced.
std::string DefaultFileWith(std::size_t index, const std::string& line) {
    // Works on a copy, so the shared defaults stay intact; at() throws on a wrong index instead of
    // writing past the end.
    std::vector<std::string> lines = kDefaultLines;
    lines.at(index) = line;
    return CrLfLines(lines);
}

// Gives each test its own folder and a program already at its defaults. No file exists until a
// test writes, saves or reads, so the first access decides what is on disk.
class ConfigurationTest : public ::testing::Test {
protected:
    ConfigurationTest() {
        program.dataFolder = folder.Path();
        SetDefaults(program);
    }
    std::filesystem::path IniPath() const { return folder.Path() / "Zentrel.ini"; }
    void Read() { ReadConfigurations(program, sink, notice); }

    testing::TempFolder folder;
    common::Program program;
    testing::RecordingSink sink;
    testing::RecordingNotice notice;
};

TEST_F(ConfigurationTest, FreshFolderGetsTheDefaultFileAndNoMessage) {
    // Guards the line indexes used throughout the tests: a record added to or removed from the
    // table shows up here first.
    ASSERT_EQ(kDefaultLines.size(), 51u);
    Read();
    EXPECT_EQ(ReadFile(IniPath()), CrLfLines(kDefaultLines));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(notice.shown.empty());
    EXPECT_EQ(testing::FolderNames(folder.Path()), std::vector<std::string>{"Zentrel.ini"});
}

// Resetting is uneven, and callers have to know it: the code masks are refilled without the extra
// entry and FileMaskText is emptied, yet lstFileMasks keeps its entry. In the profile, the columns
// return to 33 and 43 while HOST_NAME and DISABLE_PASV keep their values.
TEST_F(ConfigurationTest, SetDefaultsRefillsListsButKeepsFileMasksAndProfileTexts) {
    program.lstCodeMask.Append("EXTRA");
    program.lstFileMasks.Append(".CLASS");
    program.options.SOUND = 1;
    program.options.LIST_MAXIMUM = 99999;
    program.options.FileMaskText = ".class";
    program.profile.HOST_NAME = "ftp.example.com";
    program.profile.START_COL = 5;
    program.profile.DISABLE_PASV = 1;
    SetDefaults(program);
    EXPECT_EQ(program.lstCodeMask.Items(), (std::vector<std::string>{"HTML", "HTM", "MAP"}));
    EXPECT_EQ(program.lstFileMasks.Items(), std::vector<std::string>{".CLASS"});
    EXPECT_EQ(program.options.SOUND, 0);
    EXPECT_EQ(program.options.LIST_MAXIMUM, 10000000);
    EXPECT_EQ(program.options.FileMaskText, "");
    EXPECT_EQ(program.profile.HOST_NAME, "ftp.example.com");
    EXPECT_EQ(program.profile.START_COL, 33);
    EXPECT_EQ(program.profile.END_COL, 43);
    EXPECT_EQ(program.profile.HOST_PORT, 21);
    EXPECT_EQ(program.profile.IGNORE_TOPICS, 1);
    EXPECT_EQ(program.profile.IGNORE_CGI, 1);
    EXPECT_EQ(program.profile.DISABLE_PASV, 1);
}

TEST_F(ConfigurationTest, SavedSettingsReadBackAtTheNextStart) {
    program.options.IGNORECASE = 0;
    program.options.SAVE_MESSAGES = 1;
    program.options.DEBUG = -3;
    program.options.IGNORE_VALUE = 0;
    // Saving splits this text at the commas, drops the two empty parts and puts the rest in
    // capitals, so the count record below says 2.
    program.options.FileMaskText = ".class,,.dot,";
    program.lstCheckHTML.Append("SHTML");
    SaveConfigurations(program, sink);
    const std::string text = ReadFile(IniPath());
    EXPECT_NE(text.find("\r\n#FILEMASKS=2\r\n#MASK=.CLASS\r\n#MASK=.DOT\r\n#IGNORE_VALUE=0\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("#DEBUG=-3\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("#COMMAND=SHTML\r\n#IGNORECASE=0\r\n"));

    // A second program starts from defaults, so values that differ from them can only have come
    // from the file.
    common::Program next;
    next.dataFolder = folder.Path();
    SetDefaults(next);
    ReadConfigurations(next, sink, notice);
    EXPECT_EQ(next.options.IGNORECASE, 0);
    EXPECT_EQ(next.options.SAVE_MESSAGES, 1);
    EXPECT_EQ(next.options.DEBUG, -3);
    EXPECT_EQ(next.options.IGNORE_VALUE, 0);
    EXPECT_EQ(next.options.FileMaskText, ".CLASS,.DOT");
    EXPECT_EQ(next.lstCheckHTML.Items(), (std::vector<std::string>{"HTML", "HTM", "SHTML"}));
    EXPECT_EQ(ReadFile(IniPath()), text) << "a clean read does not rewrite";
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(notice.shown.empty());
}

TEST_F(ConfigurationTest, FileMasksAreTrimmedAndSkipEmptyParts) {
    // The blanks around an entry go; one inside stays, and never matches a name.
    program.options.FileMaskText = ",.class, .dot,, \t,\t.g if ";
    // The commas make six parts. The first and fourth are empty and the fifth holds only blanks,
    // so three entries remain, trimmed and in capitals.
    SplitFileMasks(program);
    EXPECT_EQ(program.lstFileMasks.Items(), (std::vector<std::string>{".CLASS", ".DOT", ".G IF"}));
    JoinFileMasks(program);
    EXPECT_EQ(program.options.FileMaskText, ".CLASS,.DOT,.G IF");
    // Joining replaces the text even when the list is empty, so no old masks linger in it.
    program.lstFileMasks.Clear();
    JoinFileMasks(program);
    EXPECT_EQ(program.options.FileMaskText, "");
}

struct SoundCase {
    std::string value;
    std::int16_t expected;
};

// GoogleTest calls this when a case fails; PrintToString puts the value in quotes, which keeps
// leading blanks and the empty value visible.
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << "value " << ::testing::PrintToString(c.value) << " is " << c.expected;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from ConfigurationTest.
class SoundValueTest : public ConfigurationTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundValueTest, ReadsTheLeadingNumberRoundedHalfToEven) {
    const std::string file = DefaultFileWith(10, "#SOUND=" + GetParam().value);
    WriteFile(IniPath(), file);
    Read();
    EXPECT_EQ(program.options.SOUND, GetParam().expected);
    EXPECT_EQ(ReadFile(IniPath()), file) << "no error, so no rewrite";
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Text after the
// number is dropped, an exponent counts as part of it, and text without a number is 0 rather than
// an error. The last two rows are the limits of the 16-bit field.
INSTANTIATE_TEST_SUITE_P(Values, SoundValueTest,
                         ::testing::Values(SoundCase{"abc", 0}, SoundCase{"1x", 1},
                                           SoundCase{"2.5", 2}, SoundCase{"3.5", 4},
                                           SoundCase{"-2.5", -2}, SoundCase{"  7", 7},
                                           SoundCase{"1e1", 10}, SoundCase{"", 0},
                                           SoundCase{"32767", 32767}, SoundCase{"-32768", -32768}),
                         zentrel::test::NumberedName{});

TEST_F(ConfigurationTest, OutOfRangeNumberEndsReadingAndRewritesFromMemory) {
    // The three changed records lie before, at and after the error: TRACE_WINDOW at index 9, SOUND
    // at 10 with 40000, which is above 32767, and LOG_FILE at 12.
    std::string file = DefaultFileWith(9, "#TRACE_WINDOW=1");
    file.replace(file.find("#SOUND=0"), 8, "#SOUND=40000");
    file.replace(file.find("#LOG_FILE=0"), 11, "#LOG_FILE=1");
    WriteFile(IniPath(), file);
    Read();
    EXPECT_EQ(program.options.TRACE_WINDOW, 1) << "read before the error";
    EXPECT_EQ(program.options.SOUND, 0);
    EXPECT_EQ(program.options.LOG_FILE, 0) << "after the error: default";
    // The rewrite stores what memory holds: TRACE_WINDOW as read, and the defaults for SOUND and
    // for LOG_FILE, whose record was never reached.
    EXPECT_EQ(ReadFile(IniPath()), DefaultFileWith(9, "#TRACE_WINDOW=1"));
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(notice.shown.empty());
}

TEST_F(ConfigurationTest, ShortFileKeepsWhatWasReadAndRewritesWholly) {
    std::vector<std::string> lines(kDefaultLines.begin(), kDefaultLines.begin() + 23);
    lines[12] = "#LOG_FILE=1";
    lines[17] = "#MASK=SHTML";
    WriteFile(IniPath(), CrLfLines(lines));  // ends inside the image list
    Read();
    EXPECT_EQ(program.options.LOG_FILE, 1);
    EXPECT_EQ(program.lstCodeMask.Items(), (std::vector<std::string>{"SHTML", "HTM", "MAP"}));
    EXPECT_EQ(program.lstImageMask.Items(), (std::vector<std::string>{"JPEG", "JPG"}));
    EXPECT_EQ(program.lstMultimediaMask.Count(), 6u) << "lists after the error keep defaults";
    std::vector<std::string> expected = kDefaultLines;
    expected[12] = "#LOG_FILE=1";
    expected[17] = "#MASK=SHTML";
    // The count is written from the entries in memory, so it falls to 2 and the GIF line at index
    // 23 goes. Keeping the 3 would make the next read take the multimedia count as an image mask.
    expected[20] = "#IMAGE_MASKS=2";
    expected.erase(expected.begin() + 23);
    EXPECT_EQ(ReadFile(IniPath()), CrLfLines(expected));
    EXPECT_TRUE(notice.shown.empty());
}

class OldVersionTest : public ConfigurationTest,
                       public ::testing::WithParamInterface<std::string> {};

TEST_P(OldVersionTest, FirstLineWithoutVersionKeyResetsAndRewrites) {
    // The appended junk must vanish in the rewrite, and the changes to memory that follow must be
    // undone by the reset.
    WriteFile(IniPath(), DefaultFileWith(0, GetParam()) + "junk");
    program.options.FileMaskText = ".class";
    program.lstFileMasks.Append(".CLASS");
    program.options.SOUND = 1;
    program.lstCodeMask.Append("EXTRA");
    Read();
    ASSERT_EQ(notice.shown.size(), 1u);
    EXPECT_EQ(
        notice.shown[0],
        "Your configuration file is from an older version of Zentrel\r\nSettings will be reset");
    EXPECT_EQ(program.options.SOUND, 0);
    EXPECT_EQ(program.lstCodeMask.Count(), 3u);
    // SetDefaults alone leaves this list as it is, so the reset for an old file has to empty it as
    // well.
    EXPECT_TRUE(program.lstFileMasks.Empty());
    EXPECT_EQ(ReadFile(IniPath()), CrLfLines(kDefaultLines));
    EXPECT_TRUE(sink.messages.empty());
}

// The first line must begin with exactly "#ZENTREL=". Letter case counts, and so does a leading
// blank, though blanks before a later record are skipped.
INSTANTIATE_TEST_SUITE_P(FirstLines, OldVersionTest,
                         ::testing::Values("", "#ZENTREL3.5.0", " #ZENTREL=3.5.0", "#zentrel=3.5.0",
                                           "ZENTREL=3.5.0"),
                         zentrel::test::NumberedName{});

TEST_F(ConfigurationTest, AnyVersionAfterTheKeyIsAccepted) {
    // An unknown record after IGNORECASE is no error, so the file keeps it.
    const std::string file = DefaultFileWith(0, "#ZENTREL=1.0.0") + "#TRAILING=1\r\n";
    WriteFile(IniPath(), file);
    Read();
    EXPECT_TRUE(notice.shown.empty());
    EXPECT_EQ(ReadFile(IniPath()), file) << "records after IGNORECASE are ignored";
}

TEST_F(ConfigurationTest, ReadingIsPositional) {
    // An empty code list: the next record is taken as the image count.
    std::vector<std::string> lines = kDefaultLines;
    // Removes the count and its three masks, then puts back a lone count of 0. The reader must
    // take no entry for it, or the image count would be used up as a code mask.
    lines.erase(lines.begin() + 16, lines.begin() + 20);
    lines.insert(lines.begin() + 16, "#CODE_MASKS=0");
    WriteFile(IniPath(), CrLfLines(lines));
    Read();
    EXPECT_TRUE(program.lstCodeMask.Empty());
    EXPECT_EQ(program.lstImageMask.Items(), (std::vector<std::string>{"JPEG", "JPG", "GIF"}));
    EXPECT_EQ(program.options.IGNORECASE, 1);

    // Swapped records: the values land in the wrong fields without a message.
    lines = kDefaultLines;
    lines[1] = "#SAVE_FILE=0";
    lines[2] = "#SAVE_DIRECTORY=1";
    WriteFile(IniPath(), CrLfLines(lines));
    // The first read emptied the code list in this same program, so the second case starts again
    // from defaults.
    SetDefaults(program);
    Read();
    EXPECT_EQ(program.options.SAVE_DIRECTORY, 0);
    EXPECT_EQ(program.options.SAVE_FILE, 1);
    EXPECT_TRUE(notice.shown.empty());
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ConfigurationTest, CommaInsideAnItemShiftsEveryLaterRecord) {
    std::vector<std::string> lines = kDefaultLines;
    lines.erase(lines.begin() + 16, lines.begin() + 20);
    // The comma ends the field, so "B" becomes a record of its own and every later one moves by a
    // place. B counts as 0 images, "#IMAGE_MASKS=3" as three multimedia entries,
    // "#MULTIMEDIA_MASKS=6" as six documents, and so on down to IGNORECASE. No step fails, because
    // each count still precedes its own entries.
    lines.insert(lines.begin() + 16, {"#CODE_MASKS=1", "#MASK=A,B"});
    WriteFile(IniPath(), CrLfLines(lines));
    Read();
    using List = std::vector<std::string>;
    EXPECT_EQ(program.lstCodeMask.Items(), List{"A"});
    EXPECT_TRUE(program.lstImageMask.Empty()) << "B is read as the image count";
    EXPECT_EQ(program.lstMultimediaMask.Items(), (List{"JPEG", "JPG", "GIF"}));
    EXPECT_EQ(program.lstDocumentMask.Count(), 6u);
    EXPECT_EQ(program.lstMakeAddition.Items(), (List{"SRC", "HREF", "BACKGROUND", "VALUE"}));
    EXPECT_EQ(program.lstCheckHTML.Items(), (List{"HTTP:", "FTP:", "MAILTO:"}));
    EXPECT_EQ(program.options.IGNORECASE, 2) << "taken from #CHECK_HTML=2";
}

// An empty keyword would match at every byte of every page; an empty mask or prefix anywhere.
TEST_F(ConfigurationTest, EmptyAndBlankListEntriesAreNotKept) {
    std::vector<std::string> lines = kDefaultLines;
    // Seven is the four default commands plus the three blank ones inserted after SRC. A blank
    // entry still uses up one of the count though it is not kept; otherwise the reader would go on
    // into the next list.
    lines[38] = "#CHECK_COMMAND=7";
    lines.insert(lines.begin() + 40, {"#COMMAND=", "#COMMAND= \t ", "\"#COMMAND= \""});
    lines[17] = "#MASK=";
    WriteFile(IniPath(), CrLfLines(lines));
    Read();
    using List = std::vector<std::string>;
    EXPECT_EQ(program.lstCheckCommand.Items(), (List{"SRC", "HREF", "BACKGROUND", "VALUE"}));
    EXPECT_EQ(program.lstCodeMask.Items(), (List{"HTM", "MAP"}));
    EXPECT_EQ(program.lstMakeAddition.Count(), 3u) << "nothing shifted";
    EXPECT_EQ(program.options.IGNORECASE, 1);
}

// A list entry or text setting that a record cannot hold is refused by name, and the file
// keeps its last good content. A quoted field is one way such an entry comes in.
TEST_F(ConfigurationTest, EntriesThatWouldNotReadBackAreRefusedByName) {
    // Creates the default file, the good content that each refused save below must leave in place.
    Read();
    const std::string before = ReadFile(IniPath());
    // The file mask case expects capitals in its message because the text is split, and so
    // capitalised, before its entries are checked.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { program.lstCheckCommand.Append("A,B"); },
         "CHECK_COMMAND entry \"A,B\" holds a comma"},
        {[&] { program.lstImageMask.Append("PNG\r\n#X=1"); },
         "IMAGE_MASKS entry \"PNG\r\n#X=1\" holds a line break"},
        {[&] { program.options.FileMaskText = ".class,.d\not"; },
         "FILEMASKS entry \".D\nOT\" holds a line break"},
        {[&] { program.options.TLS_CA_FILE = "/etc/ca,old.pem"; },
         "TLS_CA_FILE \"/etc/ca,old.pem\" holds a comma"},
    };
    for (const auto& [change, problem] : cases) {
        // Refills the lists and empties FileMaskText, so the entry from one case is gone before
        // the next and each message names only its own problem.
        SetDefaults(program);
        change();
        sink.messages.clear();
        SaveConfigurations(program, sink);
        EXPECT_EQ(sink.messages, std::vector<std::string>{"N:Error: " + problem +
                                                          ", which Zentrel.ini cannot store; the "
                                                          "settings were not saved"});
        EXPECT_EQ(ReadFile(IniPath()), before);
    }
}

TEST_F(ConfigurationTest, DelimitedFieldRules) {
    std::vector<std::string> lines = kDefaultLines;
    // Blanks before a record are skipped.
    lines[1] = "   #SAVE_DIRECTORY=0";
    // Quotes let a field hold a comma, and whatever follows the closing quote on that line is
    // dropped.
    lines[17] = "\"#MASK=A,B\" ignored";
    // A quote that does not open the field is ordinary text.
    lines[18] = "#MASK=C \"D\"";
    // Without "=" the whole record is taken as the value.
    lines[19] = "#MASK";
    // Only the first "=" separates key from value.
    lines[21] = "#MASK=X=Y";
    WriteFile(IniPath(), CrLfLines(lines));
    Read();
    EXPECT_EQ(program.options.SAVE_DIRECTORY, 0);
    EXPECT_EQ(program.lstCodeMask.Items(), (std::vector<std::string>{"A,B", "C \"D\"", "#MASK"}));
    EXPECT_EQ(program.lstImageMask[0], "X=Y");
    EXPECT_EQ(program.options.IGNORECASE, 1) << "nothing shifted";
}

TEST_F(ConfigurationTest, LineEndsInOtherStylesAreReadToo) {
    std::string file;
    // Bare line feeds instead of the CR LF pairs that a save writes.
    for (const std::string& line : kDefaultLines) file += line + "\n";
    file.replace(file.find("#SOUND=0"), 8, "#SOUND=1");
    file.pop_back();  // the last line without its line end
    WriteFile(IniPath(), file);
    Read();
    EXPECT_EQ(program.options.SOUND, 1);
    EXPECT_EQ(ReadFile(IniPath()), file) << "complete, so not rewritten";
}

TEST_F(ConfigurationTest, ListMaximumIsStoredOnlyWhenChanged) {
    // The default is 10000000, so this value differs and earns a record after IGNORECASE.
    program.options.LIST_MAXIMUM = 1000000;
    SaveConfigurations(program, sink);
    std::vector<std::string> lines = kDefaultLines;
    lines.push_back("#LIST_MAXIMUM=1000000");
    EXPECT_EQ(ReadFile(IniPath()), CrLfLines(lines));

    common::Program next;
    next.dataFolder = folder.Path();
    SetDefaults(next);
    ReadConfigurations(next, sink, notice);
    EXPECT_EQ(next.options.LIST_MAXIMUM, 1000000);

    // A number that is merely too low is raised to the limit, whereas the oversized one further
    // down counts as a read error and leads to a rewrite.
    lines.back() = "#LIST_MAXIMUM=500";
    WriteFile(IniPath(), CrLfLines(lines));
    ReadConfigurations(next, sink, notice);
    EXPECT_EQ(next.options.LIST_MAXIMUM, 31000) << "below the lowest counts as the lowest";

    lines.back() = "#LIST_MAXIMUM=99999999999";
    WriteFile(IniPath(), CrLfLines(lines));
    // Memory still holds 31000 from the read above. Without this line the rewrite would store that
    // as a record, and the file would not match the defaults.
    next.options.LIST_MAXIMUM = common::kDefaultListMaximum;
    ReadConfigurations(next, sink, notice);
    EXPECT_EQ(next.options.LIST_MAXIMUM, common::kDefaultListMaximum);
    EXPECT_EQ(ReadFile(IniPath()), CrLfLines(kDefaultLines)) << "a bad record is a read error";
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ConfigurationTest, TransferMaximumIsStoredOnlyWhenChanged) {
    // 1 << 20 is 1048576, the number expected in the record.
    program.options.TRANSFER_MAXIMUM = 1 << 20;
    SaveConfigurations(program, sink);
    std::vector<std::string> lines = kDefaultLines;
    lines.push_back("#TRANSFER_MAXIMUM=1048576");
    EXPECT_EQ(ReadFile(IniPath()), CrLfLines(lines));

    common::Program next;
    next.dataFolder = folder.Path();
    SetDefaults(next);
    ReadConfigurations(next, sink, notice);
    EXPECT_EQ(next.options.TRANSFER_MAXIMUM, 1 << 20);

    // Below the lowest value, so it is raised to it, as with LIST_MAXIMUM.
    lines.back() = "#TRANSFER_MAXIMUM=10";
    WriteFile(IniPath(), CrLfLines(lines));
    ReadConfigurations(next, sink, notice);
    EXPECT_EQ(next.options.TRANSFER_MAXIMUM, common::kLowestTransferMaximum);
}

TEST_F(ConfigurationTest, AnchorAndParallelSettingsAreStoredOnlyWhenChanged) {
    program.options.CHECK_FRAGMENTS = 1;
    program.options.URL_PARALLEL = 20;
    SaveConfigurations(program, sink);
    std::vector<std::string> lines = kDefaultLines;
    // The optional records have a fixed order too, CHECK_FRAGMENTS before URL_PARALLEL.
    lines.push_back("#CHECK_FRAGMENTS=1");
    lines.push_back("#URL_PARALLEL=20");
    EXPECT_EQ(ReadFile(IniPath()), CrLfLines(lines));

    common::Program next;
    next.dataFolder = folder.Path();
    SetDefaults(next);
    ReadConfigurations(next, sink, notice);
    EXPECT_EQ(next.options.CHECK_FRAGMENTS, 1);
    EXPECT_EQ(next.options.URL_PARALLEL, 20);

    lines.back() = "#URL_PARALLEL=500";
    WriteFile(IniPath(), CrLfLines(lines));
    ReadConfigurations(next, sink, notice);
    EXPECT_EQ(next.options.URL_PARALLEL, 64) << "held to the highest value";

    // Back at the defaults, 0 and 8, both records disappear from the file instead of being stored
    // with those values.
    next.options.CHECK_FRAGMENTS = 0;
    next.options.URL_PARALLEL = 8;
    SaveConfigurations(next, sink);
    EXPECT_EQ(ReadFile(IniPath()), CrLfLines(kDefaultLines));
}

TEST_F(ConfigurationTest, JobsAreStoredOnlyWhenSetAfterTheOtherLimits) {
    program.options.LIST_MAXIMUM = 40000;
    program.options.JOBS = 3;
    SaveConfigurations(program, sink);
    std::vector<std::string> lines = kDefaultLines;
    lines.push_back("#LIST_MAXIMUM=40000");
    lines.push_back("#JOBS=3");
    EXPECT_EQ(ReadFile(IniPath()), CrLfLines(lines));

    common::Program next;
    next.dataFolder = folder.Path();
    SetDefaults(next);
    ReadConfigurations(next, sink, notice);
    EXPECT_EQ(next.options.JOBS, 3);
    EXPECT_EQ(next.options.LIST_MAXIMUM, 40000);

    // Optional records are not reset when they are absent, so a caller who wants defaults has to
    // call SetDefaults before reading.
    WriteFile(IniPath(), CrLfLines(kDefaultLines));
    ReadConfigurations(next, sink, notice);
    EXPECT_EQ(next.options.JOBS, 3) << "a file without the record keeps what memory holds";
    SetDefaults(next);
    EXPECT_EQ(next.options.JOBS, 0) << "one thread per core by default";
}

TEST_F(ConfigurationTest, FailedWriteKeepsThePreviousFileAndPostsTheError) {
    SaveConfigurations(program, sink);
    const std::string before = ReadFile(IniPath());
    program.options.SOUND = 1;
    {
        // The first six default lines with their line ends already take 103 bytes, so the save
        // cannot complete under this limit. The block ends the limit's lifetime before the checks
        // run.
        testing::FileSizeLimit limit(100);
        SaveConfigurations(program, sink);
    }
    EXPECT_EQ(ReadFile(IniPath()), before);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_TRUE(sink.messages[0].starts_with("N:Error #75 : ")) << sink.messages[0];
    EXPECT_EQ(testing::FolderNames(folder.Path()), std::vector<std::string>{"Zentrel.ini"})
        << "no temporary file is left behind";
}

// Two programs under one data folder (the desktop beside a command-line run) saving at once:
// a reader finds one whole file or the other, never a mix or a part.
TEST_F(ConfigurationTest, SavesAtOnceLeaveOneWholeFile) {
    common::Program other;
    other.dataFolder = folder.Path();
    SetDefaults(other);
    // This one digit is the only difference between the two files. They have equal length, so the
    // reader must compare whole contents and not sizes.
    other.options.SOUND = 1;
    testing::RecordingSink otherSink;
    // One save by each program, before any thread starts, records the two contents a reader may
    // later see.
    SaveConfigurations(program, sink);
    const std::string mine = ReadFile(IniPath());
    SaveConfigurations(other, otherSink);
    const std::string theirs = ReadFile(IniPath());
    ASSERT_NE(mine, theirs);
    // Set to 2 before the threads start, so the reading loop cannot end before both have finished
    // their saves.
    std::atomic<int> running{2};
    // Each thread gets its own program and sink; the folder and this atomic counter are what they
    // share.
    const auto save = [&running](common::Program& p, testing::RecordingSink& s) {
        for (int i = 0; i < 200; ++i) SaveConfigurations(p, s);
        --running;
    };
    std::thread first(save, std::ref(program), std::ref(sink));
    std::thread second(save, std::ref(other), std::ref(otherSink));
    int reads = 0, broken = 0;
    while (running.load() > 0) {
        const std::string now = ReadFile(IniPath());
        ++reads;
        if (now != mine && now != theirs) ++broken;
    }
    // Both threads must have ended before the sinks are examined, since they may post to them
    // until then.
    first.join();
    second.join();
    // Without at least one read, a count of zero broken files would prove nothing.
    EXPECT_GT(reads, 0);
    EXPECT_EQ(broken, 0);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_TRUE(otherSink.messages.empty());
    EXPECT_EQ(testing::FolderNames(folder.Path()), std::vector<std::string>{"Zentrel.ini"});
}

TEST_F(ConfigurationTest, UnwritablePlacesPostTheError) {
    // A folder under the file's name cannot be replaced by the new file, so the save fails and the
    // folder stays.
    std::filesystem::create_directory(IniPath());
    SaveConfigurations(program, sink);
    EXPECT_TRUE(std::filesystem::is_directory(IniPath()));

    WriteFile(folder.Path() / "plain", "x");
    // "plain" is a file, so no folder can exist or be made below it. That gives error 76, where
    // the folder in place of the file gave 75.
    program.dataFolder = folder.Path() / "plain" / "sub";
    SaveConfigurations(program, sink);
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_TRUE(sink.messages[0].starts_with("N:Error #75 : ")) << sink.messages[0];
    EXPECT_EQ(sink.messages[1], "N:Error #76 : Path not found");
    EXPECT_EQ(testing::FolderNames(folder.Path()),
              (std::vector<std::string>{"Zentrel.ini", "plain"}));
}

TEST_F(ConfigurationTest, FifoInPlaceOfTheFileIsNamedAndReplacedWithoutWaiting) {
    // Opening a FIFO for reading normally blocks until a writer appears, so the reader has to find
    // out the file type without waiting or this test would hang.
    ASSERT_EQ(::mkfifo(IniPath().c_str(), 0600), 0);
    Read();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], "N:Error #54 : Not a regular file (" + IniPath().string() + ")");
    // Getting the default text back also shows that a regular file now stands in the FIFO's place.
    EXPECT_EQ(ReadFile(IniPath()), CrLfLines(kDefaultLines));
}

}  // namespace
}  // namespace zentrel::settings
