/*
 * Sorts the findings of a finished run into known, failing and other new ones, and reads and
 * writes the baseline that decides what is known. LoadBaseline turns reading errors into usage
 * errors, JudgeFindings uses up the loaded baseline, and its result feeds the summary text and the
 * new baseline file.
 */
#include "RunFindings.h"

#include <algorithm>
#include <stdexcept>

#include "CliSupport.h"
#include "common/RunError.h"
#include "platform/FileWriter.h"
#include "refs/SiteRoot.h"

namespace zentrel::cli {

bool Fails(const CheckOptions& options, results::Rule rule) {
    const auto& names = options.failOn;
    if (std::find(names.begin(), names.end(), rule) != names.end()) return true;
    // Naming Invalid covers Fragment too, but not the other way round.
    return rule == results::Rule::Fragment &&
           std::find(names.begin(), names.end(), results::Rule::Invalid) != names.end();
}

std::optional<results::Baseline> LoadBaseline(const CheckOptions& options) {
    if (!options.baseline) return std::nullopt;
    try {
        return results::Baseline::Read(*options.baseline);
    } catch (const common::RunError& error) {
        throw UsageError("cannot read the baseline " + *options.baseline + ": " +
                         error.Description());
    } catch (const std::invalid_argument& error) {
        throw UsageError(error.what());
    }
}

JudgedFindings JudgeFindings(const common::Program& program, const CheckOptions& options,
                             std::optional<results::Baseline> baseline) {
    JudgedFindings judged;
    judged.findings = results::CollectFindings(program);
    judged.known.assign(judged.findings.size(), false);
    judged.baseline = baseline.has_value();
    const std::string root = refs::StartDirectory(program);
    for (std::size_t i = 0; i < judged.findings.size(); ++i) {
        const results::Finding& finding = judged.findings[i];
        // Known is asked first, so a finding in the baseline never counts as failing, whatever
        // --fail-on names. Of 5 findings with 3 known and one new one of a named rule, failing is
        // 1.
        if (baseline && baseline->Knows(finding, root)) {
            judged.known[i] = true;
            ++judged.knownCount;
        } else if (Fails(options, finding.rule)) {
            ++judged.failing;
        }
    }
    // Asked after the loop, once every finding has been looked up.
    if (baseline) judged.gone = baseline->Unseen();
    return judged;
}

std::string BaselineSummary(const JudgedFindings& judged) {
    if (!judged.baseline) return {};
    return "; baseline: " + std::to_string(judged.knownCount) + " known, " +
           std::to_string(judged.gone) + " gone, " +
           std::to_string(judged.findings.size() - judged.knownCount) + " new";
}

void WriteBaselineFile(const common::Program& program, const CheckOptions& options,
                       const JudgedFindings& judged) {
    // Call this only when options.writeBaseline is set, as it is dereferenced without a test.
    platform::FileWriter file(*options.writeBaseline, platform::Links::Follow);
    // Known and new findings are both written; entries that are gone are not carried over.
    results::Baseline::Write(file.Stream(), judged.findings, refs::StartDirectory(program));
    file.Close();
}

}  // namespace zentrel::cli
