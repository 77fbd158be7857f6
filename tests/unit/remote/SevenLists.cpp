/*
 * Reduces a run to seven sorted lists of strings, so that two runs of one folder can be compared
 * with a single ==. Each entry first loses the site folder's path, then the list is sorted, which
 * removes the order of discovery but keeps repeated entries.
 */
#include "SevenLists.h"

#include <algorithm>
#include <ostream>

namespace zentrel::remote_test {

namespace {

std::string Strip(const std::string& entry, const std::string& prefix) {
    return entry.rfind(prefix, 0) == 0 ? entry.substr(prefix.size()) : entry;
}

std::vector<std::string> Sorted(const common::StringList& list, const std::string& prefix) {
    std::vector<std::string> entries;
    for (const auto& entry : list.Items()) entries.push_back(Strip(entry, prefix));
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Joined before sorting, because the two lists match by index; from needs at least as many entries
// as list.
std::vector<std::string> Pairs(const common::StringList& list, const common::StringList& from,
                               const std::string& prefix) {
    std::vector<std::string> pairs;
    for (std::size_t i = 0; i < list.Count(); ++i)
        pairs.push_back(Strip(list[i], prefix) + " <- " + Strip(from.At(i), prefix));
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

}  // namespace

// The files come from FileList, so sizes play no part in the comparison.
SevenLists::SevenLists(const common::Program& p, const std::string& siteFolder)
    : directories(Sorted(p.DirectoryList, siteFolder)),
      files(Sorted(p.FileList, siteFolder)),
      references(Pairs(p.ReferenceList, p.ReferenceListFrom, siteFolder)),
      unused(Sorted(p.UnusedList, siteFolder)),
      invalid(Pairs(p.InvalidReferences, p.InvalidReferencesFrom, siteFolder)),
      ignored(Pairs(p.IgnoredReferences, p.IgnoredReferencesFrom, siteFolder)),
      duplicates(Sorted(p.DuplicateList, siteFolder)) {}

// GoogleTest calls this when a comparison fails, printing one line per list, in place of raw
// bytes.
void PrintTo(const SevenLists& lists, std::ostream* os) {
    const auto print = [os](const char* name, const std::vector<std::string>& entries) {
        *os << name << ":";
        for (const auto& entry : entries) *os << " " << entry;
        *os << "\n";
    };
    print("directories", lists.directories);
    print("files", lists.files);
    print("references", lists.references);
    print("unused", lists.unused);
    print("invalid", lists.invalid);
    print("ignored", lists.ignored);
    print("duplicates", lists.duplicates);
}

}  // namespace zentrel::remote_test
