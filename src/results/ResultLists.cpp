/*
 * Composes list captions, including byte totals with thousands separators.
 */
#include "ResultLists.h"

#include <cmath>
#include <cstdio>

namespace zentrel::results {

std::string ListCaption(const common::Program& program, const ResultList& list, std::size_t count) {
    std::string caption = std::string(list.captionPrefix) + std::to_string(count);
    if (list.bytes != nullptr && program.profile.GET_STATS != 0 && program.state.HaveStats) {
        return caption + " Files In " + FormatByteTotal(program.state.*list.bytes) + " Bytes)";
    }
    return caption + std::string(list.captionSuffix);
}

std::string FormatByteTotal(double bytes) {
    const double rounded = std::round(bytes);
    // Totals below 0.5 give an empty string, and the negated test catches NaN as well.
    if (!(rounded >= 1)) return std::string();
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    const std::string digits = buffer;
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets them before
        // the 2 and the 5, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace zentrel::results
