#include "VeryQuickSort.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace zentrel::results {

void VeryQuickSort(common::StringList& tempList, common::StringList& tempListCount,
                   platform::ProgressView& progress) {
    std::vector<std::string>& keys = tempList.Items();
    std::vector<std::string>& companions = tempListCount.Items();
    if (keys.empty()) return;
    progress.InitializeThinking("Sorting");

    // The insertion sort puts each key before every equal key that precedes it; a stable
    // sort of the reversed order gives that same order in O(n log n).
    const std::size_t count = keys.size();
    std::vector<std::size_t> order(count);
    std::iota(order.rbegin(), order.rend(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    std::vector<std::string> sortedKeys;
    std::vector<std::string> sortedCompanions;
    sortedKeys.reserve(count);
    sortedCompanions.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) progress.UpdateThinking(static_cast<int>(i), static_cast<int>(count));
        sortedKeys.push_back(std::move(keys[order[i]]));
        sortedCompanions.push_back(order[i] < companions.size() ? std::move(companions[order[i]])
                                                                : std::string());
    }
    keys = std::move(sortedKeys);
    companions = std::move(sortedCompanions);
    progress.RemoveThinking();
}

}  // namespace zentrel::results
