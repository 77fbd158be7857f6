/*
 * Checks that ReferencePairIndex gives the same answers as a plain search while the two lists it
 * indexes are appended to, compacted and cut. Lists keeps the entries, the pages they come from
 * and the index together. The long test walks the lists with a read and a write position, reports
 * each change to the index, and compares Contains with the linear search in Walked after each
 * step.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/ReferencePairIndex.h"

using namespace zentrel::common;

namespace {

/// The reference lists as the crawl keeps them: pairs appended, and a walk that drops some,
/// moving the kept ones down over the gap, then cuts the gap out.
struct Lists {
    StringList entries;
    StringList froms;
    // Members are initialised in the order of declaration, so the index has to come after the two
    // lists it is given.
    ReferencePairIndex index{entries, froms};

    void Append(const std::string& entry, const std::string& from) {
        entries.Append(entry);
        froms.Append(from);
        // The pair is appended to both lists first, so that the position handed to the index is
        // already filled.
        index.Add(entries.Count() - 1, ReferencePairIndex::PairHash(entry, from));
    }
    bool Contains(const std::string& entry, const std::string& from) const {
        return index.Contains(entry, from, ReferencePairIndex::PairHash(entry, from));
    }
    /// The walk's view: the first write positions and those from read on.
    bool Walked(const std::string& entry, const std::string& from, std::size_t write,
                std::size_t read) const {
        for (std::size_t i = 0; i < entries.Count(); ++i) {
            // Positions from write up to read form the gap: those entries were dropped or already
            // moved down. When write equals read there is no gap.
            if (i >= write && i < read) continue;
            if (entries[i] == entry && froms[i] == from) return true;
        }
        return false;
    }
};

}  // namespace

TEST(ReferencePairIndex, FindsExactPairsOnly) {
    Lists lists;
    lists.Append("a.html", "index.html");
    lists.Append("b.html", "index.html");
    lists.Append("a.html", "b.html");
    EXPECT_TRUE(lists.Contains("a.html", "index.html"));
    EXPECT_TRUE(lists.Contains("a.html", "b.html"));
    // Both texts occur in the lists, but not together at one position.
    EXPECT_FALSE(lists.Contains("b.html", "b.html"));
    EXPECT_FALSE(lists.Contains("A.html", "index.html"));
    lists.index.Clear();
    EXPECT_FALSE(lists.Contains("a.html", "index.html"));
}

TEST(ReferencePairIndex, FollowsAWalkThatDropsAndAppends) {
    // The fixed seed repeats the same sequence of steps in each run, so a failure can be
    // reproduced.
    std::mt19937 random(7);
    Lists lists;
    const auto name = [&](int range) { return std::to_string(random() % range) + ".html"; };
    // At most 40 * 8 = 320 different pairs exist, so 300 draws already contain duplicates;
    // dropping one copy must not hide another.
    for (int i = 0; i < 300; ++i) lists.Append(name(40), name(8));
    std::size_t read = 0;
    std::size_t write = 0;
    // These refer to the vectors themselves rather than to their elements, so they stay valid when
    // Append makes a vector grow.
    auto& entries = lists.entries.Items();
    auto& froms = lists.froms.Items();
    // A walk stopped early cuts its gap out of the middle of the lists.
    while (read < entries.size() && read < 600) {
        const int step = static_cast<int>(random() % 4);
        if (step == 0) {
            // A dropped pair is removed from the index but stays in the lists, inside the gap,
            // until a later pair overwrites it or the cut removes it.
            lists.index.Remove(read++);
        } else {
            // Until the first drop both positions are equal, and there is nothing to copy or to
            // move.
            if (write != read) {
                entries[write] = entries[read];
                froms[write] = froms[read];
                lists.index.Move(read, write);
            }
            ++read;
            ++write;
        }
        // Filing a page appends pairs, duplicates among them, and the table grows.
        if (step == 3 && entries.size() < 2000) {
            for (int k = 0; k < 3; ++k) lists.Append(name(40), name(8));
        }
        for (int k = 0; k < 5; ++k) {
            const std::string entry = name(40);
            const std::string from = name(8);
            ASSERT_EQ(lists.Contains(entry, from), lists.Walked(entry, from, write, read))
                << entry << " from " << from;
        }
    }
    // Entries must remain behind the gap, or the cut would merely shorten the lists instead of
    // shifting their tail.
    ASSERT_LT(read, entries.size());
    const auto cut = [&](std::vector<std::string>& items) {
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(write),
                    items.begin() + static_cast<std::ptrdiff_t>(read));
    };
    cut(entries);
    cut(froms);
    // Erase gets the bounds of the range just cut from both lists, since the pairs behind it now
    // stand read - write places lower.
    lists.index.Erase(write, read);
    // An append after the cut shows that new positions and the shifted ones agree.
    lists.Append("new.html", "0.html");
    for (int e = 0; e < 40; ++e) {
        for (int f = 0; f < 8; ++f) {
            const std::string entry = std::to_string(e) + ".html";
            const std::string from = std::to_string(f) + ".html";
            // With write and read both 0 nothing is skipped, so the full lists are searched for
            // each of the 320 possible pairs.
            EXPECT_EQ(lists.Contains(entry, from), lists.Walked(entry, from, 0, 0));
        }
    }
    EXPECT_TRUE(lists.Contains("new.html", "0.html"));
}
