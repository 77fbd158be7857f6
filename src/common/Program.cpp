/*
 * Appends to or empties the two parallel reference lists together with their pair index.
 */
#include "Program.h"

namespace zentrel::common {

void Program::AppendReference(const std::string& entry, const std::string& from) {
    ReferenceList.Append(entry);
    ReferenceListFrom.Append(from);
    // Comes last, once both lists hold the new position.
    referencePairs.Add(ReferenceList.Count() - 1);
}

void Program::ClearReferences() {
    ReferenceList.Clear();
    ReferenceListFrom.Clear();
    referencePairs.Clear();
    referenceGap = 0;
}

}  // namespace zentrel::common
