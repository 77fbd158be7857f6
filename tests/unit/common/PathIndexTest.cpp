#include <gtest/gtest.h>

#include <tuple>

#include "common/PathIndex.h"

namespace zentrel::common {
namespace {

StringList ListOf(const std::vector<std::string>& entries) {
    StringList list;
    for (const std::string& entry : entries) list.Append(entry);
    return list;
}

// Case-blind texts are equal, and hash alike, when they differ only in the case of ASCII
// letters, at every place of an eight-byte word and past it.
TEST(PathKeyRules, CaseBlindEqualityFoldsLettersOnly) {
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true},
        {"zoo.html", "Zoo.html", true},
        {"/www/a/z", "/WWW/A/Z", true},
        {"@[`{", "@[`{", true},
        {"@", "`", false},
        {"[", "{", false},
        {"^~", "~^", false},
        {"\xe4.html", "\xc4.html", false},
        {"a.html", "a.htm", false}};
    const PathKeyRules blind{true};
    const PathKeyRules exact{false};
    for (const auto& [a, b, equal] : cases) {
        EXPECT_EQ(blind(a, b), equal) << a << " " << b;
        if (equal) {
            EXPECT_EQ(blind(a), blind(b)) << a << " " << b;
        }
        EXPECT_EQ(exact(a, b), a == b) << a << " " << b;
    }
}

// Entries indexed one by one and in bulk, exactly and without regard to case, with enough of
// them for the bulk indexing to fetch slots ahead and the table to grow on the way.
TEST(PathIndex, BulkIndexingFindsWhatOneByOneFinds) {
    std::vector<std::string> entries;
    for (int i = 0; i < 3000; ++i) {
        entries.push_back("/www/dir" + std::to_string(i % 37) + "/file" + std::to_string(i) +
                          (i % 3 == 0 ? ".HTML" : ".html"));
        if (i % 7 == 0) entries.push_back(entries.back());
        if (i % 11 == 0)
            entries.push_back("/WWW/DIR" + std::to_string(i % 37) + "/FILE" + std::to_string(i) +
                              ".html");
    }
    const StringList list = ListOf(entries);
    for (const bool ignoreCase : {false, true}) {
        PathIndex oneByOne(list, ignoreCase);
        std::vector<std::size_t> notAdded;
        for (std::size_t i = 0; i < list.Count(); ++i) {
            if (!oneByOne.Add(i)) notAdded.push_back(i);
        }
        // The bulk index takes the list in two runs, as folder listings come.
        StringList growing;
        PathIndex bulk(growing, ignoreCase);
        const std::size_t half = list.Count() / 2;
        for (std::size_t i = 0; i < half; ++i) growing.Append(list[i]);
        std::vector<std::size_t> bulkNotAdded = bulk.AddFrom(0);
        for (std::size_t i = half; i < list.Count(); ++i) growing.Append(list[i]);
        for (const std::size_t i : bulk.AddFrom(half)) bulkNotAdded.push_back(i);
        EXPECT_TRUE(bulk.AddFrom(growing.Count()).empty());
        EXPECT_EQ(bulkNotAdded, notAdded);
        EXPECT_FALSE(notAdded.empty());
        for (std::size_t i = 0; i < list.Count(); ++i) {
            ASSERT_EQ(bulk.Find(list[i]), oneByOne.Find(list[i])) << list[i];
            ASSERT_LE(bulk.Find(list[i]), static_cast<long>(i));
        }
        EXPECT_EQ(bulk.Find("/www/nowhere.html"), -1);
    }
}

TEST(PathIndex, BulkIndexingFromTheMiddleKeepsTheFirstOfEqualEntries) {
    const StringList list = ListOf({"/a.html", "/B.html", "/b.html", "/A.HTML", "/c.html"});
    PathIndex index(list, true);
    EXPECT_TRUE(index.Add(0));
    EXPECT_TRUE(index.Add(1));
    EXPECT_EQ(index.AddFrom(2), (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(index.Find("/A.html"), 0);
    EXPECT_EQ(index.Find("/b.HTML"), 1);
    EXPECT_EQ(index.Find("/C.html"), 4);
}

}  // namespace
}  // namespace zentrel::common
