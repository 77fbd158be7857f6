#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/Program.h"

namespace zentrel::results {

/// One of the seven result lists: how the view, the report and the exports name and show it.
struct ResultList {
    /// The cmbDisplay item, e.g. "Host File References".
    std::string_view item;
    /// A short name for file names and ids, e.g. "references".
    std::string_view name;
    /// Column headers; the second is empty for a one-column list.
    std::string_view header1;
    std::string_view header2;
    /// The first column's list (the From list of a two-column list) and the second's.
    common::StringList common::Program::*first;
    common::StringList common::Program::*second;
    /// Caption "prefix count suffix"; with statistics, bytes gives the " Files In " form.
    std::string_view captionPrefix;
    std::string_view captionSuffix;
    double common::RunState::*bytes;

    bool TwoColumns() const { return second != nullptr; }
};

using common::Program;
using common::RunState;

/// The seven lists in the order of cmbDisplay.
inline constexpr std::array<ResultList, 7> kResultLists = {{
    {"Host Directory List", "directories", "Directories", "", &Program::DirectoryList, nullptr,
     "Host Directory Listing (", " Entries)", nullptr},
    {"Host File List", "files", "Files", "", &Program::FileList, nullptr, "Host File Listing (",
     " Files)", &RunState::TotalFileBytes},
    {"Host File References", "references", "Referenced In", "Reference",
     &Program::ReferenceListFrom, &Program::ReferenceList, "Host References (", " Files)", nullptr},
    {"Unused Host Files", "unused", "Unused Files", "", &Program::UnusedList, nullptr,
     "Unused Host Files (", " Files)", &RunState::TotalUnusedBytes},
    {"Invalid References", "invalid", "Referenced in", "Reference", &Program::InvalidReferencesFrom,
     &Program::InvalidReferences, "Invalid References (", " Files)", nullptr},
    {"Ignored References", "ignored", "Referenced in", "Reference", &Program::IgnoredReferencesFrom,
     &Program::IgnoredReferences, "Ignored References (", " Files)", nullptr},
    {"Duplicate Files", "duplicates", "Duplicate Files", "", &Program::DuplicateList, nullptr,
     "Duplicate File Listing (", " Entries)", nullptr},
}};

/// The caption of a list for count rows, e.g. "Host File Listing (340 Files In 1,234,567
/// Bytes)": the byte form when GET_STATS is on and statistics were computed.
std::string ListCaption(const common::Program& program, const ResultList& list, std::size_t count);

/// A byte total in the pattern "###,###,###": digits grouped in threes by ",", no leading
/// zeros, empty for zero.
std::string FormatByteTotal(double bytes);

}  // namespace zentrel::results
