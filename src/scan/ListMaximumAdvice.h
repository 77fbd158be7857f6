#pragma once

#include <cstdint>
#include <string>

#include "common/Program.h"
#include "platform/RunView.h"

namespace zentrel::scan {

/// What to tell a user whose run stopped at the list maximum.
struct ListMaximumAdvice {
    /// The list that reached the maximum first.
    std::string listName;
    /// A LIST_MAXIMUM that lets the run over this site finish.
    std::int64_t enough = 0;
};

/// A LIST_MAXIMUM enough for the site of a run that stopped at the list maximum: the largest
/// list that the run fills, projected from how much of the site it had listed and scanned, with
/// room to spare, rounded up to two significant digits.
std::int64_t EnoughListMaximum(const common::Program& program,
                               const platform::RunProgress& progress,
                               std::size_t directoriesToList);

}  // namespace zentrel::scan
