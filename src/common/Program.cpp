/*
 * Fills and empties the two reference lists together with their pair index, so one position means
 * the same pair in all three.
 */
#include "Program.h"

namespace zentrel::common {

void Program::AppendReference(std::string_view entry, std::string_view from, std::uint32_t hash) {
    ReferenceList.Append(std::string(entry));
    ReferenceListFrom.Append(std::string(from));
    referencePairs.Add(ReferenceList.Count() - 1, hash);
}

void Program::ClearReferences() {
    ReferenceList.Clear();
    ReferenceListFrom.Clear();
    referencePairs.Clear();
    referenceGap = 0;
}

}  // namespace zentrel::common
