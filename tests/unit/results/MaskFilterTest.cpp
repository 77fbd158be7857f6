/*
 * Checks which file names pass a mask group chosen by its text, and how a single extension is
 * compared with a list. Each table row goes to one parameterised test, whose fixture first fills
 * the mask lists of a fresh Program, so a row's expected result depends on the entries appended
 * there. The other tests build their own lists to settle empty lists, names without a dot and
 * letter case.
 */
#include "results/MaskFilter.h"

#include <gtest/gtest.h>
#include "support/CaseNames.h"

using namespace zentrel;
using results::CheckFileMask;

namespace {

struct MaskCase {
    const char* mask;
    const char* name;
    bool expected;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of MaskCase.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.mask << " on " << c.name; }

class MaskFilter : public ::testing::TestWithParam<MaskCase> {
protected:
    void SetUp() override {
        program.lstCodeMask.Append("HTML");
        program.lstCodeMask.Append("JS");
        program.lstImageMask.Append("GIF");
        program.lstMultimediaMask.Append("MP3");
        program.lstDocumentMask.Append("PDF");
        program.lstArchiveMask.Append("GZ");
        // The user list mixes both spellings on purpose: NOTES.TXT has to match the entry without
        // a dot and LOGO.GIF the one with it.
        program.lstFileMasks.Append("TXT");
        program.lstFileMasks.Append(".GIF");
    }
    common::Program program;
};

TEST_P(MaskFilter, Matches) {
    const MaskCase& c = GetParam();
    EXPECT_EQ(CheckFileMask(program, c.mask, c.name), c.expected) << c.mask << " " << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, MaskFilter,
    ::testing::Values(
        MaskCase{"All Files", "README", true}, MaskCase{"All Files", "X.ANY", true},
        MaskCase{"All Files", "", true}, MaskCase{"Code Files", "INDEX.HTML", true},
        MaskCase{"Code Files", "INDEX.HTM", false},
        MaskCase{"Code Files", "index.html", false},  // caller upper-cases
        MaskCase{"Image Files", "LOGO.GIF", true}, MaskCase{"Image Files", "LOGO.GIF.BAK", false},
        MaskCase{"Multimedia", "A.MP3", true}, MaskCase{"Documents", "A.PDF", true},
        MaskCase{"Archives", "ARCHIVE.TAR.GZ", true}, MaskCase{"Archives", "README", false},
        // User masks with and without their dot.
        MaskCase{"User Defined", "NOTES.TXT", true}, MaskCase{"User Defined", "LOGO.GIF", true},
        MaskCase{"User Defined", "README", false}, MaskCase{"User Defined", "FILE.", false},
        // Unknown texts match nothing, compared exactly.
        MaskCase{"all files", "A.GIF", false}, MaskCase{"", "A.GIF", false}),
    zentrel::test::PrintedName{});

TEST(MaskFilterUser, NameWithoutDotNeedsTheDotEntry) {
    common::Program program;
    EXPECT_FALSE(CheckFileMask(program, "User Defined", "README"));
    EXPECT_FALSE(CheckFileMask(program, "Image Files", "LOGO.GIF"));  // empty list
    // A name with no dot and a name ending in its dot both match this entry. Without it README
    // failed just above, and FILE. fails in the table.
    program.lstFileMasks.Append(".");
    EXPECT_TRUE(CheckFileMask(program, "User Defined", "README"));
    EXPECT_TRUE(CheckFileMask(program, "User Defined", "FILE."));
}

TEST(SubCheckMask, ExactCaseSensitiveEquality) {
    common::StringList list;
    list.Append("GIF");
    list.Append("JPG");
    EXPECT_TRUE(results::subCheckMask(list, "JPG"));
    EXPECT_FALSE(results::subCheckMask(list, "jpg"));
    // GI is the start of the entry GIF, so a prefix comparison would wrongly accept it.
    EXPECT_FALSE(results::subCheckMask(list, "GI"));
    EXPECT_FALSE(results::subCheckMask(common::StringList{}, ""));
}

}  // namespace
