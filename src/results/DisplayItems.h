#pragma once

#include <array>
#include <string_view>

namespace zentrel::results {

/// The fixed items of cmbDisplay, in order.
inline constexpr std::array<std::string_view, 7> kDisplayItems = {
    "Host Directory List", "Host File List",     "Host File References", "Unused Host Files",
    "Invalid References",  "Ignored References", "Duplicate Files"};
/// The fixed items of cmbMask, in order.
inline constexpr std::array<std::string_view, 7> kMaskItems = {
    "All Files", "Code Files", "Image Files", "Multimedia",
    "Documents", "Archives",   "User Defined"};
/// The fixed items of cmbSort, in order.
inline constexpr std::array<std::string_view, 3> kSortItems = {"None", "Name", "Path"};

/// Tooltips of the three selectors.
inline constexpr std::string_view kDisplayTip = "Select Which List To Display";
inline constexpr std::string_view kMaskTip = "Specify The File Mask Criteria";
inline constexpr std::string_view kSortTip = "Specify The Sort Criteria";
/// Caption of Frame2 before the first display.
inline constexpr std::string_view kInitialCaption = "Display List";
/// Display name passed to ReportListMaximum when a shown list is truncated.
inline constexpr std::string_view kResultsListName = "Results List";

}  // namespace zentrel::results
