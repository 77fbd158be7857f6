#include "DisplayList.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "DisplayItems.h"
#include "MaskFilter.h"
#include "ResultLists.h"
#include "VeryQuickSort.h"
#include "common/PathHelpers.h"
#include "refs/PathParser.h"

namespace zentrel::results {

namespace {

using common::StringList;

/// What a fill needs besides its lists: the program, the selector texts and the services.
struct FillContext {
    const common::Program& program;
    const std::string& maskText;
    const std::string& sortText;
    platform::ProgressView& progress;
    platform::RunServices& services;
    DisplayResult& result;
};

std::string FileNameOf(const std::string& entry) {
    refs::PathParser parser;
    parser.FileSpec(entry);
    return parser.FileName();
}

std::string FilePathOf(const std::string& entry) {
    refs::PathParser parser;
    parser.FileSpec(entry);
    return parser.FilePath();
}

bool PassesMask(const FillContext& ctx, const std::string& entry) {
    return CheckFileMask(ctx.program, ctx.maskText, common::UpperCase(FileNameOf(entry)));
}

/// Source position in the companion format "000".
std::string PositionText(std::size_t i) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%03zu", i);
    return buffer;
}

/// One shown list: its entries and, for the two-column lists, the referring pages shown
/// before them.
struct ShownList {
    const StringList& entries;
    const StringList* from;
    bool useMask;
};

/// Appends the row at position i when its texts are present and pass the mask.
void AddRow(FillContext& ctx, const ShownList& list, std::size_t i) {
    static const std::string kNone;
    if (list.from != nullptr && i >= list.from->Count()) return;
    const std::string& entry = i < list.entries.Count() ? list.entries[i] : kNone;
    const std::string& from = list.from != nullptr ? (*list.from)[i] : kNone;
    if (entry.empty() || (list.from != nullptr && from.empty())) return;
    if (list.useMask && !PassesMask(ctx, entry)) return;
    if (list.from != nullptr) {
        ctx.result.rows.push_back({from, entry});
    } else {
        ctx.result.rows.push_back({entry, std::string()});
    }
}

/// The rows in the list's own order, at most ListMaximum positions.
void BuildRowsAsHeld(FillContext& ctx, const ShownList& list) {
    const std::size_t count = list.from != nullptr ? list.from->Count() : list.entries.Count();
    const std::size_t maximum = ctx.program.ListMaximum();
    ctx.progress.InitializeThinking("Building List");
    for (std::size_t i = 0; i < count && i < maximum; ++i) {
        ctx.progress.UpdateThinking(static_cast<int>(i), static_cast<int>(count));
        AddRow(ctx, list, i);
    }
    if (count >= maximum) ctx.services.ReportListMaximum(std::string(kResultsListName));
    ctx.progress.RemoveThinking();
}

/// The rows in the order of their entries' file names or paths.
void BuildSortedRows(FillContext& ctx, const ShownList& list) {
    StringList keys;
    StringList positions;
    for (std::size_t i = 0; i < list.entries.Count(); ++i) {
        if (ctx.sortText == "Name") {
            std::string name = FileNameOf(list.entries[i]);
            if (list.from == nullptr) {
                // One-column lists sort upper-cased names and keep only the mask group's,
                // even where the list itself ignores masks.
                name = common::UpperCase(name);
                if (!CheckFileMask(ctx.program, ctx.maskText, name)) continue;
            }
            keys.Append(std::move(name));
        } else if (ctx.sortText == "Path") {
            keys.Append(FilePathOf(list.entries[i]));
        } else {
            break;
        }
        positions.Append(PositionText(i));
    }
    VeryQuickSort(keys, positions, ctx.progress);
    for (const std::string& position : positions.Items()) AddRow(ctx, list, std::stoul(position));
}

}  // namespace

std::optional<DisplayResult> DisplayList(const common::Program& program,
                                         const std::string& displayText,
                                         const std::string& maskText, const std::string& sortText,
                                         platform::ProgressView& progress,
                                         platform::RunServices& services) {
    const auto* const item = std::ranges::find(kDisplayItems, displayText);
    if (item == kDisplayItems.end()) return std::nullopt;
    const auto index = static_cast<std::size_t>(item - kDisplayItems.begin());

    /// The shown list of each display item, its headers and whether it can be sorted.
    struct Choice {
        ShownList list;
        std::vector<std::string> headers;
        bool sortable;
    };
    const std::array<Choice, kDisplayItems.size()> choices = {{
        {{program.DirectoryList, nullptr, false}, {"Directories"}, true},
        {{program.FileList, nullptr, true}, {"Files"}, true},
        {{program.ReferenceList, &program.ReferenceListFrom, true},
         {"Referenced In", "Reference"},
         true},
        {{program.UnusedList, nullptr, true}, {"Unused Files"}, true},
        {{program.InvalidReferences, &program.InvalidReferencesFrom, true},
         {"Referenced in", "Reference"},
         false},
        {{program.IgnoredReferences, &program.IgnoredReferencesFrom, true},
         {"Referenced in", "Reference"},
         false},
        {{program.DuplicateList, nullptr, true}, {"Duplicate Files"}, false},
    }};
    const Choice& choice = choices[index];

    DisplayResult result;
    FillContext ctx{program, maskText, sortText, progress, services, result};
    result.headers = choice.headers;
    result.sortable = choice.sortable;
    if (choice.sortable && sortText != "None") {
        BuildSortedRows(ctx, choice.list);
    } else {
        BuildRowsAsHeld(ctx, choice.list);
    }
    result.caption = ListCaption(program, kResultLists[index], result.rows.size());
    return result;
}

}  // namespace zentrel::results
