/*
 * Checks that VeryQuickSort orders keys by byte value, moves a companion list along with them, and
 * reports its progress. Small cases fix the exact results, including the reversal of equal keys
 * and the calls made for one key and for none. A randomized test then compares it with a plain
 * insertion sort, which serves as the reference for both lists.
 */
#include "results/VeryQuickSort.h"

#include <gtest/gtest.h>

#include <random>

#include "Recorders.h"

using namespace zentrel;
using results::testing::ProgressRecorder;

namespace {

common::StringList List(const std::vector<std::string>& entries) {
    common::StringList list;
    for (const auto& e : entries) list.Append(e);
    return list;
}

/// The insertion sort as the program describes it, to compare the fast sort against.
void InsertionSort(std::vector<std::string>& keys, std::vector<std::string>& companions) {
    // Both vectors must have the same length, since each step moves a key and its companion
    // together.
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const std::string key = keys[i];
        const std::string companion = companions[i];
        // The scan also passes keys equal to the new one, so a later duplicate lands in front of
        // earlier ones: X with 001 and X with 002 end as 002, 001.
        std::size_t j = i;
        while (j > 0 && keys[j - 1] >= key) --j;
        for (std::size_t k = i; k > j; --k) {
            keys[k] = keys[k - 1];
            companions[k] = companions[k - 1];
        }
        keys[j] = key;
        companions[j] = companion;
    }
}

TEST(VeryQuickSort, ByteOrderUpperCaseFirst) {
    auto keys = List({"b", "A", "a", "B"});
    auto companions = List({"000", "001", "002", "003"});
    ProgressRecorder progress;
    results::VeryQuickSort(keys, companions, progress);
    EXPECT_EQ(keys.Items(), (std::vector<std::string>{"A", "B", "a", "b"}));
    // The companions show where each key started: A was at 1, B at 3, a at 2 and b at 0. Four keys
    // give three progress updates.
    EXPECT_EQ(companions.Items(), (std::vector<std::string>{"001", "003", "002", "000"}));
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"Init Sorting", "Update 1/4", "Update 2/4",
                                                        "Update 3/4", "Remove"}));
}

TEST(VeryQuickSort, EqualKeysEndReversed) {
    auto keys = List({"X", "X"});
    auto companions = List({"001", "002"});
    ProgressRecorder progress;
    results::VeryQuickSort(keys, companions, progress);
    EXPECT_EQ(companions.Items(), (std::vector<std::string>{"002", "001"}));
}

TEST(VeryQuickSort, SingleAndEmpty) {
    ProgressRecorder progress;
    auto one = List({"k"});
    auto oneCompanion = List({"000"});
    results::VeryQuickSort(one, oneCompanion, progress);
    EXPECT_EQ(one.Items(), std::vector<std::string>{"k"});
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"Init Sorting", "Remove"}));

    progress.calls.clear();
    common::StringList empty, emptyCompanion;
    results::VeryQuickSort(empty, emptyCompanion, progress);
    // One key still opens and removes the progress display; an empty list makes no call at all.
    EXPECT_TRUE(progress.calls.empty());
}

TEST(VeryQuickSort, SameOrderAsTheInsertionSort) {
    // The fixed seed makes every run repeat the same keys with a given standard library.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, 5);
    // The byte \xe9 is negative where char is signed, but std::string compares bytes as unsigned,
    // so it must sort after the letters.
    const char alphabet[] = {'a', 'B', 'b', '\xe9', '/', 'A'};
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> keys, companions;
        for (int i = 0; i < 200; ++i) {
            std::string key;
            // Gives keys of one to three characters from six symbols, short enough that duplicates
            // are common among 200 of them.
            for (int n = pick(random) % 3; n >= 0; --n) key += alphabet[pick(random)];
            keys.push_back(key);
            companions.push_back(std::to_string(i));
        }
        // The copies are taken first because InsertionSort changes its vectors in place.
        auto fastKeys = List(keys);
        auto fastCompanions = List(companions);
        ProgressRecorder progress;
        results::VeryQuickSort(fastKeys, fastCompanions, progress);
        InsertionSort(keys, companions);
        ASSERT_EQ(fastKeys.Items(), keys);
        // Each companion is unique, so this also catches equal keys that come out in a different
        // order, which comparing the keys alone would miss.
        ASSERT_EQ(fastCompanions.Items(), companions);
    }
}

}  // namespace
