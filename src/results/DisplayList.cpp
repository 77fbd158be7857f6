#include "DisplayList.h"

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

void BuildList(FillContext& ctx, const StringList& list, bool useMask) {
    const std::size_t count = list.Count();
    const std::size_t maximum = ctx.program.ListMaximum();
    ctx.progress.InitializeThinking("Building List");
    for (std::size_t i = 0; i < count && i < maximum; ++i) {
        ctx.progress.UpdateThinking(static_cast<int>(i), static_cast<int>(count));
        const std::string& s = list[i];
        if (s.empty()) continue;
        if (!useMask || PassesMask(ctx, s)) ctx.result.rows.push_back({s, std::string()});
    }
    if (count >= maximum) ctx.services.ReportListMaximum(std::string(kResultsListName));
    ctx.progress.RemoveThinking();
}

void BuildPairList(FillContext& ctx, const StringList& from, const StringList& refs) {
    const std::size_t count = from.Count();
    const std::size_t maximum = ctx.program.ListMaximum();
    ctx.progress.InitializeThinking("Building List");
    for (std::size_t i = 0; i < count && i < maximum; ++i) {
        ctx.progress.UpdateThinking(static_cast<int>(i), static_cast<int>(count));
        const std::string& a = from[i];
        const std::string& b = i < refs.Count() ? refs[i] : std::string();
        if (a.empty() || b.empty()) continue;
        if (PassesMask(ctx, b)) ctx.result.rows.push_back({a, b});
    }
    if (count >= maximum) ctx.services.ReportListMaximum(std::string(kResultsListName));
    ctx.progress.RemoveThinking();
}

void BuildSortedList(FillContext& ctx, const StringList& list, bool useMask) {
    StringList keys;
    StringList positions;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        if (ctx.sortText == "Name") {
            // The name order filters by the mask group even where the list ignores masks.
            std::string name = common::UpperCase(FileNameOf(list[i]));
            if (!CheckFileMask(ctx.program, ctx.maskText, name)) continue;
            keys.Append(std::move(name));
        } else if (ctx.sortText == "Path") {
            keys.Append(FilePathOf(list[i]));
        } else {
            break;
        }
        positions.Append(PositionText(i));
    }
    VeryQuickSort(keys, positions, ctx.progress);
    for (const std::string& position : positions.Items()) {
        const std::string& e = list[std::stoul(position)];
        if (e.empty()) continue;
        if (!useMask || PassesMask(ctx, e)) ctx.result.rows.push_back({e, std::string()});
    }
}

void BuildSortedPairList(FillContext& ctx, const StringList& from, const StringList& refs) {
    StringList keys;
    StringList positions;
    for (std::size_t i = 0; i < refs.Count(); ++i) {
        if (ctx.sortText == "Name") {
            keys.Append(FileNameOf(refs[i]));
        } else if (ctx.sortText == "Path") {
            keys.Append(FilePathOf(refs[i]));
        } else {
            break;
        }
        positions.Append(PositionText(i));
    }
    VeryQuickSort(keys, positions, ctx.progress);
    for (const std::string& position : positions.Items()) {
        const std::size_t idx = std::stoul(position);
        if (idx >= from.Count()) continue;
        const std::string& a = from[idx];
        const std::string& b = refs[idx];
        if (a.empty() || b.empty()) continue;
        if (PassesMask(ctx, b)) ctx.result.rows.push_back({a, b});
    }
}

}  // namespace

std::optional<DisplayResult> DisplayList(const common::Program& program,
                                         const std::string& displayText,
                                         const std::string& maskText, const std::string& sortText,
                                         platform::ProgressView& progress,
                                         platform::RunServices& services) {
    DisplayResult result;
    FillContext ctx{program, maskText, sortText, progress, services, result};
    const bool sorted = sortText != "None";

    auto oneColumn = [&](const StringList& list, const char* header, bool useMask) {
        result.headers = {header};
        if (sorted) {
            BuildSortedList(ctx, list, useMask);
        } else {
            BuildList(ctx, list, useMask);
        }
    };

    if (displayText == kDisplayItems[0]) {
        oneColumn(program.DirectoryList, "Directories", false);
        result.caption = ListCaption(program, kResultLists[0], result.rows.size());
    } else if (displayText == kDisplayItems[1]) {
        oneColumn(program.FileList, "Files", true);
        result.caption = ListCaption(program, kResultLists[1], result.rows.size());
    } else if (displayText == kDisplayItems[2]) {
        result.headers = {"Referenced In", "Reference"};
        if (sorted) {
            BuildSortedPairList(ctx, program.ReferenceListFrom, program.ReferenceList);
        } else {
            BuildPairList(ctx, program.ReferenceListFrom, program.ReferenceList);
        }
        result.caption = ListCaption(program, kResultLists[2], result.rows.size());
    } else if (displayText == kDisplayItems[3]) {
        oneColumn(program.UnusedList, "Unused Files", true);
        result.caption = ListCaption(program, kResultLists[3], result.rows.size());
    } else if (displayText == kDisplayItems[4]) {
        result.headers = {"Referenced in", "Reference"};
        BuildPairList(ctx, program.InvalidReferencesFrom, program.InvalidReferences);
        result.caption = ListCaption(program, kResultLists[4], result.rows.size());
    } else if (displayText == kDisplayItems[5]) {
        result.headers = {"Referenced in", "Reference"};
        BuildPairList(ctx, program.IgnoredReferencesFrom, program.IgnoredReferences);
        result.caption = ListCaption(program, kResultLists[5], result.rows.size());
    } else if (displayText == kDisplayItems[6]) {
        result.headers = {"Duplicate Files"};
        BuildList(ctx, program.DuplicateList, true);
        result.caption = ListCaption(program, kResultLists[6], result.rows.size());
    } else {
        return std::nullopt;
    }
    return result;
}

}  // namespace zentrel::results
