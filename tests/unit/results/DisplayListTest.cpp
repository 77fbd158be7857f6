/*
 * Checks how one of the program's lists becomes the rows, headers and caption of the results view.
 * The display name selects the list, the mask filters by file type and the sort name chooses the
 * order, though some items ignore the mask or the sort. Show() passes the fixture's program and
 * two recorders to DisplayList, so a test fills the lists first, calls Show(), and then looks at
 * the result and at what the recorders noted. The recorders keep their entries from one call to
 * the next and must be cleared where a test compares them again.
 */
#include "results/DisplayList.h"

#include <gtest/gtest.h>

#include "Recorders.h"
#include "results/DisplayItems.h"
#include "support/CaseNames.h"

using namespace zentrel;
using results::DisplayList;
using results::DisplayResult;
using results::testing::ProgressRecorder;
using results::testing::ServicesRecorder;

namespace {

using Rows = std::vector<std::array<std::string, 2>>;

void Fill(common::StringList& list, std::initializer_list<const char*> entries) {
    for (const char* e : entries) list.Append(e);
}

class DisplayListTest : public ::testing::Test {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. If there is no
    // result, value_or hands back an empty one, so the caller's checks fail normally and do not
    // read an empty optional.
    DisplayResult Show(const std::string& display, const std::string& mask = "All Files",
                       const std::string& sort = "None") {
        auto result = DisplayList(program, display, mask, sort, progress, services);
        EXPECT_TRUE(result.has_value());
        return result.value_or(DisplayResult{});
    }
    static std::vector<std::string> Column1(const DisplayResult& r) {
        std::vector<std::string> texts;
        for (const auto& row : r.rows) texts.push_back(row[0]);
        return texts;
    }

    common::Program program;
    ProgressRecorder progress;
    ServicesRecorder services;
};

struct EmptyCase {
    const char* item;
    std::vector<std::string> headers;
    const char* caption;
};

// googletest finds this through the type's namespace and prints the item's name in place of the
// raw bytes of the struct.
void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.item; }

class EmptyListDisplay : public DisplayListTest, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyListDisplay, ShowsHeadersAndZeroCaption) {
    // With no entries each sort has to give the same empty view, so the sorted fills are also
    // tried with nothing to sort.
    for (const char* sort : {"None", "Name", "Path"}) {
        DisplayResult r = Show(GetParam().item, "All Files", sort);
        EXPECT_EQ(r.headers, GetParam().headers);
        EXPECT_TRUE(r.rows.empty());
        EXPECT_EQ(r.caption, GetParam().caption);
    }
    EXPECT_TRUE(services.listMaximum.empty());
}

INSTANTIATE_TEST_SUITE_P(
    AllItems, EmptyListDisplay,
    ::testing::Values(
        EmptyCase{"Host Directory List", {"Directories"}, "Host Directory Listing (0 Entries)"},
        EmptyCase{"Host File List", {"Files"}, "Host File Listing (0 Files)"},
        EmptyCase{
            "Host File References", {"Referenced In", "Reference"}, "Host References (0 Files)"},
        EmptyCase{"Unused Host Files", {"Unused Files"}, "Unused Host Files (0 Files)"},
        EmptyCase{
            "Invalid References", {"Referenced in", "Reference"}, "Invalid References (0 Files)"},
        EmptyCase{
            "Ignored References", {"Referenced in", "Reference"}, "Ignored References (0 Files)"},
        EmptyCase{"Duplicate Files", {"Duplicate Files"}, "Duplicate File Listing (0 Entries)"}),
    zentrel::test::PrintedName{});

TEST_F(DisplayListTest, UnknownItemLeavesTheViewAsItIs) {
    // Differs from "Host File List" only in the small "l": names must match exactly. An unknown
    // one gives an empty optional before any progress is reported.
    EXPECT_FALSE(DisplayList(program, "Host File list", "All Files", "None", progress, services));
    EXPECT_TRUE(progress.calls.empty());
}

// The byte form needs both GET_STATS and HaveStats, which are turned on one after the other here.
// With only the first set, the totals are not yet known and the plain caption stays.
TEST_F(DisplayListTest, ByteFormOnlyWithStatisticsOnAndComputed) {
    Fill(program.FileList, {"/www/a.html", "/www/b.gif"});
    program.state.TotalFileBytes = 1234567;
    program.state.TotalUnusedBytes = 0;

    EXPECT_EQ(Show("Host File List").caption, "Host File Listing (2 Files)");
    program.profile.GET_STATS = 1;
    EXPECT_EQ(Show("Host File List").caption, "Host File Listing (2 Files)");  // not computed
    program.state.HaveStats = true;
    EXPECT_EQ(Show("Host File List").caption, "Host File Listing (2 Files In 1,234,567 Bytes)");
    // A total of zero is formatted as an empty text, which leaves two spaces before "Bytes".
    EXPECT_EQ(Show("Unused Host Files").caption, "Unused Host Files (0 Files In  Bytes)");
    // Other items never take the byte form.
    EXPECT_EQ(Show("Duplicate Files").caption, "Duplicate File Listing (0 Entries)");
}

// Groups are counted from the right: 1234567890 gives 890, 567, 234 and a short first group 1. The
// pair 999 and 1000 is the point where the first comma appears.
TEST(FormatByteTotal, GroupsInThreesAndDropsZero) {
    EXPECT_EQ(results::FormatByteTotal(0), "");
    EXPECT_EQ(results::FormatByteTotal(7), "7");
    EXPECT_EQ(results::FormatByteTotal(999), "999");
    EXPECT_EQ(results::FormatByteTotal(1000), "1,000");
    EXPECT_EQ(results::FormatByteTotal(123456), "123,456");
    EXPECT_EQ(results::FormatByteTotal(1234567890), "1,234,567,890");
}

TEST_F(DisplayListTest, MaskCountsOnlyShownRowsAndTestsTheReferenceColumn) {
    program.lstImageMask.Append("GIF");
    // Four entries, one of them empty: "All Files" shows three and "Image Files" one. "logo.Gif"
    // matches the mask entry "GIF", so letter case does not matter.
    Fill(program.FileList, {"/www/index.html", "/www/img/logo.Gif", "", "/www/README"});
    Fill(program.ReferenceListFrom, {"/www/index.html", "/www/logo.html", "", "/www/a.html"});
    Fill(program.ReferenceList, {"/www/img/logo.gif", "/www/logo.htm", "/www/x.gif", ""});

    DisplayResult files = Show("Host File List", "Image Files");
    EXPECT_EQ(Column1(files), std::vector<std::string>{"/www/img/logo.Gif"});
    EXPECT_EQ(files.caption, "Host File Listing (1 Files)");
    EXPECT_EQ(Show("Host File List").caption, "Host File Listing (3 Files)");  // empty skipped

    // Rows with an empty column are never shown; the mask looks at column 2 only.
    DisplayResult refs = Show("Host File References", "Image Files");
    // Only the first pair passes: the second refers to an .htm file, the third has no source page
    // and the fourth no reference.
    EXPECT_EQ(refs.rows, (Rows{{"/www/index.html", "/www/img/logo.gif"}}));
    EXPECT_EQ(refs.caption, "Host References (1 Files)");
    EXPECT_EQ(Show("Host File References").rows.size(), 2u);
}

// The folders have no extension that could match "HTML", so applying the mask hides them all. That
// happens only in the Name order; unsorted and by Path the mask is ignored and all three stay.
TEST_F(DisplayListTest, DirectoryListIsMaskedOnlyUnderName) {
    program.lstCodeMask.Append("HTML");
    Fill(program.DirectoryList, {"/www/", "/www/img/", "/www/docs/"});
    EXPECT_EQ(Show("Host Directory List", "Code Files", "None").rows.size(), 3u);
    EXPECT_EQ(Show("Host Directory List", "Code Files", "Path").rows.size(), 3u);
    DisplayResult byName = Show("Host Directory List", "Code Files", "Name");
    EXPECT_TRUE(byName.rows.empty());
    EXPECT_EQ(byName.caption, "Host Directory Listing (0 Entries)");
    EXPECT_EQ(Show("Host Directory List", "All Files", "Name").rows.size(), 3u);
}

TEST_F(DisplayListTest, SortOrders) {
    // By Name the keys are B.HTML, C.GIF, A.HTML and A.HTML. The two equal ones are entries three
    // and four, so four, in /www/d/, comes first. By Path, /www/ holds entries one and three, so
    // A.html comes before b.html.
    Fill(program.FileList, {"/www/b.html", "/www/img/C.gif", "/www/A.html", "/www/d/a.html"});
    // Names are upper-cased keys: equal keys come out in reverse list order.
    EXPECT_EQ(Column1(Show("Host File List", "All Files", "Name")),
              (std::vector<std::string>{"/www/d/a.html", "/www/A.html", "/www/b.html",
                                        "/www/img/C.gif"}));
    // Paths order by the directory part only; same directory reversed.
    EXPECT_EQ(Column1(Show("Host File List", "All Files", "Path")),
              (std::vector<std::string>{"/www/A.html", "/www/b.html", "/www/d/a.html",
                                        "/www/img/C.gif"}));

    // References order by the exact codes of the file names.
    Fill(program.ReferenceListFrom, {"p1", "p2", "p3"});
    Fill(program.ReferenceList, {"/www/b.html", "/z/a.html", "/www/A.html"});
    // Here the names are not upper-cased: "A" is 65, "a" is 97 and "b" is 98, which gives p3, p2,
    // p1.
    EXPECT_EQ(Show("Host File References", "All Files", "Name").rows,
              (Rows{{"p3", "/www/A.html"}, {"p2", "/z/a.html"}, {"p1", "/www/b.html"}}));
    // p1 and p3 share the directory /www/ and come out in reverse list order, p3 first; /z/
    // follows.
    EXPECT_EQ(Show("Host File References", "All Files", "Path").rows,
              (Rows{{"p3", "/www/A.html"}, {"p1", "/www/b.html"}, {"p2", "/z/a.html"}}));
}

TEST_F(DisplayListTest, SortHasNoEffectOnTheUnsortedItems) {
    Fill(program.InvalidReferencesFrom, {"/www/z.html", "/www/a.html"});
    Fill(program.InvalidReferences, {"/www/b.gif", "/a/a.gif"});
    Fill(program.IgnoredReferencesFrom, {"/www/z.html", "/www/a.html"});
    Fill(program.IgnoredReferences, {"mailto:x@y.z", "http://a.example/"});
    // Both files have the same name, so a Name sort would reverse them and a Path sort would put
    // /www/a/ first. Unchanged rows therefore show that neither took place.
    Fill(program.DuplicateList, {"/www/z/x.gif", "/www/a/x.gif"});
    for (const char* item : {"Invalid References", "Ignored References", "Duplicate Files"}) {
        const Rows unsorted = Show(item).rows;
        EXPECT_EQ(unsorted.size(), 2u) << item;
        EXPECT_EQ(Show(item, "All Files", "Name").rows, unsorted) << item;
        EXPECT_EQ(Show(item, "All Files", "Path").rows, unsorted) << item;
    }
}

TEST_F(DisplayListTest, ProgressOfUnsortedAndSortedFills) {
    Fill(program.FileList, {"/b", "/a"});
    Show("Host File List");
    // The unsorted fill reports each entry from 0, while the sorted fill below reports only 1 of 2
    // for the same list.
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"Init Building List", "Update 0/2",
                                                        "Update 1/2", "Remove"}));
    progress.calls.clear();
    Show("Host File List", "All Files", "Name");
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"Init Sorting", "Update 1/2", "Remove"}));
}

TEST_F(DisplayListTest, ListMaximumCapsUnsortedFillsAndWarns) {
    program.options.LIST_MAXIMUM = common::kLowestListMaximum;
    // Read back through ListMaximum(), so the counts below follow the limit the program really
    // applies.
    const std::size_t maximum = program.ListMaximum();
    // One entry short of the limit, the largest list that gives no warning.
    for (std::size_t i = 0; i < maximum - 1; ++i)
        program.DuplicateList.Append("/f" + std::to_string(i));
    Show("Duplicate Files");
    EXPECT_TRUE(services.listMaximum.empty());

    // Exactly at the limit every row is still shown, but the warning already comes. The next entry
    // is the first to be cut off.
    program.DuplicateList.Append("/last");
    DisplayResult atMaximum = Show("Duplicate Files");
    EXPECT_EQ(atMaximum.rows.size(), maximum);
    EXPECT_EQ(services.listMaximum, std::vector<std::string>{"Results List"});

    program.DuplicateList.Append("/over");
    EXPECT_EQ(Show("Duplicate Files").rows.size(), maximum);
    EXPECT_EQ(atMaximum.caption,
              "Duplicate File Listing (" + std::to_string(maximum) + " Entries)");

    // The pair fill tests the From list's count; the sorted fill has no cap of its own.
    for (const auto& entry : program.DuplicateList.Items()) program.AppendReference(entry, "/p");
    // Cleared so that the single warning expected next can only come from the reference list,
    // which now holds one pair more than the limit.
    services.listMaximum.clear();
    EXPECT_EQ(Show("Host File References").rows.size(), maximum);
    EXPECT_EQ(services.listMaximum, std::vector<std::string>{"Results List"});
    for (const auto& entry : program.DuplicateList.Items()) program.FileList.Append(entry);
    // The same number of entries passes uncut when sorted, so all maximum + 1 rows appear.
    EXPECT_EQ(Show("Host File List", "All Files", "Path").rows.size(), maximum + 1);

    // A raised maximum moves the cap.
    services.listMaximum.clear();
    // Ten above the old limit leaves room for all maximum + 1 entries, so nothing is cut and no
    // warning comes.
    program.options.LIST_MAXIMUM = static_cast<std::int32_t>(maximum + 10);
    EXPECT_EQ(Show("Duplicate Files").rows.size(), maximum + 1);
    EXPECT_TRUE(services.listMaximum.empty());
}

}  // namespace
