/*
 * Files the same sequence of entry and page pairs twice, once with holding switched off and once
 * with it on, and expects equal lists in both cases once Restore has run. File plays the caller's
 * part, asking Holds first and then either handing the pair to Add or appending it to both lists.
 * The last test covers what is held, and how Drop and Start forget it.
 */
#include <gtest/gtest.h>

#include "common/HeldTopics.h"
#include "support/CaseNames.h"

namespace zentrel::common {
namespace {

using Strings = std::vector<std::string>;

struct Filing {
    std::string entry;
    std::string from;
};

void PrintTo(const Filing& f, std::ostream* os) { *os << f.entry << " from " << f.from; }

/// Files every entry as the crawl does, holding what may be held.
void File(HeldTopics& held, StringList& entries, StringList& froms,
          const std::vector<Filing>& filings) {
    for (const Filing& filing : filings) {
        if (held.Holds(filing.entry)) {
            // The position passed is the length of the list at that moment, so Restore knows where
            // the entry belongs. With "#a" and "#b" held and "mailto:x" appended between them,
            // "#a" gets 0 and "#b" gets 1.
            held.Add(entries.Count(), filing.entry, filing.from);
        } else {
            entries.Append(filing.entry);
            froms.Append(filing.from);
        }
    }
}

class HeldTopicsTest : public ::testing::TestWithParam<std::vector<Filing>> {};

TEST_P(HeldTopicsTest, RestoredListsAreTheListsFiledInOrder) {
    StringList expectedEntries, expectedFroms;
    HeldTopics notHolding;
    // With holding off, File appends directly, which makes these lists the reference for the
    // second run.
    notHolding.Start(false);
    File(notHolding, expectedEntries, expectedFroms, GetParam());
    EXPECT_EQ(notHolding.Count(), 0u);

    HeldTopics held;
    held.Start(true);
    StringList entries, froms;
    File(held, entries, froms, GetParam());
    held.Restore(entries, froms);
    EXPECT_EQ(entries.Items(), expectedEntries.Items());
    EXPECT_EQ(froms.Items(), expectedFroms.Items());
    EXPECT_EQ(held.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Interleavings, HeldTopicsTest,
    ::testing::Values(
        std::vector<Filing>{}, std::vector<Filing>{{"#a", "p"}, {"#b", "p"}},
        std::vector<Filing>{{"#a", "p"}, {"mailto:x", "p"}, {"#b", "p"}, {"#b", "q"}},
        std::vector<Filing>{
            {"mailto:x", "p"}, {"#", "p"}, {"#a", "q"}, {"#a", "p"}, {"http://h/", "q"}},
        std::vector<Filing>{
            {"x", "p"},
            {"y", "p"},
            {"#long-anchor-name-past-any-small-buffer", "/a/folder/of/some/depth/page.html"}}),
    zentrel::test::PrintedName{});

TEST(HeldTopics, HoldsOnlyTopicsAndOnlyWhileHolding) {
    HeldTopics held;
    EXPECT_FALSE(held.Holds("#a"));
    held.Start(true);
    EXPECT_TRUE(held.Holds("#a"));
    EXPECT_FALSE(held.Holds(""));
    EXPECT_FALSE(held.Holds("a#b"));
    held.Add(0, "#a", "p");
    // Dropping forgets them; a new run starts empty.
    held.Drop();
    StringList entries, froms;
    entries.Append("kept");
    froms.Append("p");
    held.Restore(entries, froms);
    EXPECT_EQ(entries.Items(), Strings{"kept"});
    held.Add(1, "#b", "p");
    // Start must also clear what is still held: "#b" was added just before and was neither
    // restored nor dropped.
    held.Start(false);
    EXPECT_EQ(held.Count(), 0u);
}

}  // namespace
}  // namespace zentrel::common
