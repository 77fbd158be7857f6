#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CheckOptions.h"
#include "common/Program.h"
#include "results/Baseline.h"
#include "results/Findings.h"

namespace zentrel::cli {

/// A finished run's findings as the exit status and the CI formats count them.
struct JudgedFindings {
    std::vector<results::Finding> findings;
    /// Beside each finding: in the baseline.
    std::vector<bool> known;
    std::size_t knownCount = 0;
    /// Baseline entries that no finding matched.
    std::size_t gone = 0;
    bool baseline = false;
    /// New findings of a rule --fail-on names.
    std::size_t failing = 0;
};

/// Whether findings of rule make the exit status 1 (a missing anchor is an invalid reference too).
bool Fails(const CheckOptions& options, results::Rule rule);

/// Reads --baseline FILE; UsageError when it cannot be read or holds a line that is no entry.
std::optional<results::Baseline> LoadBaseline(const CheckOptions& options);

/// Collects the findings and judges each against the baseline and --fail-on.
JudgedFindings JudgeFindings(const common::Program& program, const CheckOptions& options,
                             std::optional<results::Baseline> baseline);

/// "; baseline: 3 known, 1 gone, 2 new" for the summary line; empty without a baseline.
std::string BaselineSummary(const JudgedFindings& judged);

/// Writes --write-baseline FILE; RunError when it cannot be written.
void WriteBaselineFile(const common::Program& program, const CheckOptions& options,
                       const JudgedFindings& judged);

}  // namespace zentrel::cli
