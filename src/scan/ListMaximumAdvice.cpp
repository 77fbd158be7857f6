#include "ListMaximumAdvice.h"

#include <algorithm>
#include <limits>

#include "common/PathHelpers.h"

namespace zentrel::scan {

namespace {

/// Half as much again: a projection from part of a site is no upper bound.
constexpr double kRoom = 1.5;

/// value rounded up to its two leading digits (1,234,567 -> 1,300,000).
std::int64_t RoundUp(double value) {
    std::int64_t unit = 1;
    while (value / static_cast<double>(unit) > 99.0) unit *= 10;
    const auto units = static_cast<std::int64_t>(value / static_cast<double>(unit));
    const std::int64_t rounded = units * unit;
    return static_cast<double>(rounded) < value ? rounded + unit : rounded;
}

}  // namespace

std::int64_t EnoughListMaximum(const common::Program& program,
                               const platform::RunProgress& progress,
                               std::size_t directoriesToList) {
    // The folders listed so far against those known: the listing's share of the site.
    const double listed = static_cast<double>(std::max<std::size_t>(progress.directoriesListed, 1));
    const double folders = std::max(listed, static_cast<double>(directoriesToList));
    const double listing = folders / listed;
    std::size_t pages = 0;
    for (const std::string& file : program.FileList.Items()) {
        if (common::IsHtmlFile(file, program.lstCheckHTML)) ++pages;
    }
    // The pages scanned against those the whole listing would hold: the crawl's share.
    const double scanned = static_cast<double>(std::max<std::size_t>(progress.pagesScanned, 1));
    const double crawl = std::max(1.0, static_cast<double>(pages) * listing / scanned);
    const double listedLists =
        static_cast<double>(std::max(program.FileList.Count(), program.DirectoryList.Count()));
    const double crawledLists = static_cast<double>(
        std::max({program.ReferenceCount(), program.IgnoredReferences.Count(),
                  program.InvalidReferences.Count(), program.GetFileList.Count()}));
    const double projected = std::max(listedLists * listing, crawledLists * listing * crawl);
    const double largest = std::max(listedLists, crawledLists);
    const double enough = std::max(projected * kRoom, largest + 1);
    constexpr auto kHighest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    return enough >= kHighest ? std::numeric_limits<std::int32_t>::max() : RoundUp(enough);
}

}  // namespace zentrel::scan
