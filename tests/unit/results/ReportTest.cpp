/*
 * Checks the text report of a finished run: its exact bytes, the switches that include a section,
 * the column padding, and the ways it is saved or printed. The fixture gives each test an empty
 * folder, which is also the program's data folder, and a Program with a host and start path. Tests
 * then fill the lists they need and compare the text from ReportText or the bytes on disk. Line
 * ends are CRLF throughout, so the comparisons depend on reading files in binary mode.
 */
#include "results/Report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Recorders.h"
#include "common/RunError.h"
#include "support/Numbered.h"

using namespace zentrel;
using results::ReportText;

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    // Binary mode keeps each \r\n as two bytes on platforms that translate line ends. A file that
    // cannot be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void Fill(common::StringList& list, std::initializer_list<const char*> entries) {
    for (const char* e : entries) list.Append(e);
}

void AllSwitches(common::ProgramOptions& o, std::int16_t value) {
    o.SAVE_DIRECTORY = o.SAVE_FILE = o.SAVE_REFERENCES = o.SAVE_INVALID = o.SAVE_IGNORED =
        o.SAVE_UNUSED = o.SAVE_DUPLICATE = o.SAVE_MESSAGES = value;
}

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name keeps tests of one run in separate folders, and the seed helps to separate
        // shuffled runs.
        folder =
            fs::temp_directory_path() /
            ("zentrel-report-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name. Its files would
        // remain, and creating the link Zentrel.tmp would fail if one already existed.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The print file Zentrel.tmp is expected in this folder.
        program.dataFolder = folder;
        program.profile.HOST_NAME = "www.example.com";
        program.profile.START_PATH = "/www/index.html";
    }
    void TearDown() override { fs::remove_all(folder); }

    /// A finished run with every section filled and statistics computed.
    void FillRun() {
        AllSwitches(program.options, 1);
        program.profile.GET_STATS = 1;
        // The statistics are set by hand instead of being computed from the lists, so the totals
        // need not agree with the files listed below.
        program.state.HaveStats = true;
        program.state.TotalFileBytes = 1234567;
        program.state.TotalUnusedBytes = 0;
        Fill(program.DirectoryList, {"/www/", "/www/img/"});
        Fill(program.FileList, {"/www/index.html", "/www/a.html", "/www/img/logo.gif"});
        program.AppendReference("/www/index.html", "(base file)");
        program.AppendReference("/www/a.html", "/www/index.html");
        program.AppendReference("/www/img/logo.gif", "/www/a.html");
        Fill(program.InvalidReferencesFrom, {"/www/a.html", "/www/b.html"});
        Fill(program.InvalidReferences, {"/www/gone.html", "/www/img/none.gif"});
        Fill(program.IgnoredReferencesFrom, {"/www/index.html"});
        Fill(program.IgnoredReferences, {"mailto:me@example.com"});
        Fill(program.DuplicateList, {"/www/img/logo.gif"});
        program.Message.Append("Zentrel Started");
        program.Message.Append("Zentrel Finished");
    }

    fs::path folder;
    common::Program program;
};

TEST_F(ReportTest, WholeReportByteExact) {
    FillRun();
    const fs::path path = folder / "report.txt";
    results::WriteReport(program, path, platform::Links::Follow);
    EXPECT_EQ(ReadBytes(path),
              ReadBytes(fs::path(ZENTREL_FIXTURES_DIR) / "results/report-all.txt"));
}

TEST_F(ReportTest, AllSwitchesOffGivesTheHeaderOnly) {
    FillRun();
    // The lists stay full, so an absent section can be due to its switch alone. The values -1 and
    // 2 count as off just like 0, which rules out a plain nonzero test.
    for (std::int16_t off : {0, -1, 2}) {
        AllSwitches(program.options, off);
        EXPECT_EQ(ReportText(program),
                  "Zentrel Version 3.5.0\r\nResults For www.example.com\r\n"
                  "Start URL /www/index.html\r\n\r\n");
    }
}

TEST_F(ReportTest, EmptyListsWriteNoneAndMessagesNothing) {
    AllSwitches(program.options, 1);
    program.profile.GET_STATS = 1;
    // The totals keep their initial values. The expected headings then show no byte count, which
    // leaves two spaces between In and Bytes.
    program.state.HaveStats = true;
    const std::string none = "(none)\r\n";
    EXPECT_EQ(
        ReportText(program),
        "Zentrel Version 3.5.0\r\nResults For www.example.com\r\nStart URL /www/index.html\r\n"
        "\r\nHost Directory Listing\r\n\r\n" +
            none + "\r\nHost File Listing (0 Files In  Bytes)\r\n\r\n" + none +
            "\r\nReference Listing\r\n\r\n" + none + "\r\nInvalid References Listing\r\n\r\n" +
            none + "\r\nIgnored References Listing\r\n\r\n" + none +
            "\r\nUnused Host Files (0 Files In  Bytes)\r\n\r\n" + none +
            "\r\nDuplicate File Listing\r\n\r\n" + none + "\r\nMessages\r\n\r\n");
}

TEST_F(ReportTest, EachPairSectionHasItsOwnWidth) {
    AllSwitches(program.options, 0);
    program.options.SAVE_REFERENCES = 1;
    program.options.SAVE_INVALID = 1;
    // The longest referrer here has four characters, so ab gets two spaces before the tab. The
    // invalid section below has three-character referrers and gets no padding; a width shared by
    // both sections would add one space to each of its rows.
    program.AppendReference("r1", "ab");
    program.AppendReference("r2", "abcd");
    Fill(program.InvalidReferencesFrom, {"xyz", "abc"});
    Fill(program.InvalidReferences, {"i1", "i2"});
    // The search skips the header and starts at the first section. It cannot stop at the invalid
    // section, whose heading says References.
    EXPECT_EQ(ReportText(program).substr(ReportText(program).find("Reference Listing")),
              "Reference Listing\r\n\r\nab  \tr1\r\nabcd\tr2\r\n"
              "\r\nInvalid References Listing\r\n\r\nxyz\ti1\r\nabc\ti2\r\n");
}

// 30,000 references and one referring path of 3.9 KB: the rows keep their layout, padded to
// 255 columns at most, instead of every row to the long path.
TEST_F(ReportTest, PaddingStopsAt255Columns) {
    AllSwitches(program.options, 0);
    program.options.SAVE_REFERENCES = 1;
    // This path has 3,910 characters. Padding all 30,000 rows to it would take more than 117
    // million bytes, against the limit of 9 million checked below.
    const std::string longPath = "/www/" + std::string(3900, 'x') + ".html";
    // At 300 characters this referrer is beyond the 255 columns but far shorter than the longest,
    // so it shows that a row over the limit is neither cut nor padded.
    const std::string mid(300, 'm');
    for (int i = 0; i < 30000; ++i)
        program.AppendReference(zentrel::test::Numbered("r", i), "a.html");
    program.AppendReference("r", longPath);
    program.AppendReference("r", mid);
    const std::string report = ReportText(program);
    EXPECT_LT(report.size(), 30000u * 300);
    // The heading has 17 characters and its two line ends four more, hence 21 to reach the first
    // row.
    const std::string rows = report.substr(report.find("Reference Listing\r\n\r\n") + 21);
    // The six characters of a.html and 249 spaces make the 255 columns, followed by the tab and
    // the reference.
    const std::string shortRow = "a.html" + std::string(249, ' ') + "\tr0\r\n";
    EXPECT_EQ(rows.substr(0, shortRow.size()), shortRow);
    EXPECT_NE(rows.find("\r\n" + longPath + "\tr\r\n" + mid + "\tr\r\n"), std::string::npos);
}

/// Keeps the notices a save shows.
class KeptNotices : public platform::UserNotice {
public:
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    bool AskYesNo(const std::string&) override { return false; }
    std::vector<std::string> shown;
};

TEST_F(ReportTest, SaveReplacesOldContentAndPostsWritten) {
    const fs::path path = folder / "Zentrel.txt";
    // The unnamed stream closes at the end of this statement, so the old bytes are on disk before
    // the save begins. Any of them left behind would break the byte comparison.
    std::ofstream(path) << std::string(5000, 'x');
    results::testing::ServicesRecorder messages;
    KeptNotices notices;
    ASSERT_TRUE(results::SaveReport(program, path.string(), messages, notices));
    EXPECT_TRUE(notices.shown.empty());
    EXPECT_EQ(ReadBytes(path), ReportText(program));
    EXPECT_EQ(messages.messages, std::vector<std::string>{"File " + path.string() + " Written"});
}

TEST_F(ReportTest, FailedWriteThrowsAndSaveSaysSo) {
    // The folder named missing is not created, so opening the file fails with ENOENT, the error
    // whose text the notice must carry.
    const fs::path path = folder / "missing" / "Zentrel.txt";
    EXPECT_THROW(results::WriteReport(program, path, platform::Links::Follow), common::RunError);
    results::testing::ServicesRecorder messages;
    KeptNotices notices;
    // The same failure that leaves WriteReport as an exception comes back from SaveReport as false
    // with one notice, and no Written message is posted.
    EXPECT_FALSE(results::SaveReport(program, path.string(), messages, notices));
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(notices.shown,
              std::vector<std::string>{"Error: " + std::string(std::strerror(ENOENT)) + " (" +
                                       path.string() + ")"});
}

TEST_F(ReportTest, ThePrintFileReplacesALinkInsteadOfWritingThroughIt) {
    const fs::path precious = folder / "precious.txt";
    std::ofstream(precious) << "keep";
    // The link occupies the very path of the print file. Opening that path for writing in the
    // ordinary way would follow it and overwrite precious.txt.
    fs::create_symlink(precious, folder / "Zentrel.tmp");
    EXPECT_FALSE(results::PrintFileLines(program).empty());
    EXPECT_EQ(ReadBytes(precious), "keep");
    EXPECT_FALSE(fs::is_symlink(folder / "Zentrel.tmp"));
}

TEST_F(ReportTest, PrintWritesThePrintFileThroughTheSameWriter) {
    FillRun();
    const std::vector<std::string> lines = results::PrintFileLines(program);
    EXPECT_EQ(ReadBytes(folder / "Zentrel.tmp"), ReportText(program));
    // A fatal check, because indexing or calling back() on an empty vector is undefined.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Zentrel Version 3.5.0");
    // The returned lines carry no line ends, and the final CRLF of the report does not produce an
    // extra empty line.
    EXPECT_EQ(lines.back(), "Zentrel Finished");
}

}  // namespace
