/*
 * Writes the findings of a run in three forms for CI jobs: a Markdown summary, a SARIF log and
 * GitHub workflow commands. The writers go through the findings with ForNew, which leaves out
 * those the baseline knows, and ask Fails whether a rule counts for the exit status. FindingFile
 * and FindingMessage give SARIF and GitHub the same place and wording, and each form has its own
 * escaping, applied to the finding's text just before it is written.
 */
#include "CiFormats.h"

#include <cstdio>
#include <string_view>

#include "JsonOutput.h"
#include "common/Version.h"
#include "results/Findings.h"

namespace zentrel::cli {

namespace {

using results::Finding;
using results::Rule;

// The order of the Markdown sections and of the SARIF rule list. A rule left out here would get no
// Markdown section, though its findings would still count in the heading.
constexpr Rule kRules[] = {Rule::Invalid, Rule::Fragment, Rule::Unused, Rule::Duplicate};

// The switch has no default, so a compiler can warn when a new rule lacks a case; the return after
// it covers every path.
const char* RuleTitle(Rule rule) {
    switch (rule) {
        case Rule::Invalid:
            return "Invalid references";
        case Rule::Fragment:
            return "Missing anchors";
        case Rule::Unused:
            return "Unused files";
        case Rule::Duplicate:
            break;
    }
    return "Duplicate files";
}

/// The file a finding is shown in: the referring page of a reference, else the file itself.
const std::string& FindingFile(const Finding& finding) {
    // "(base file)" is a marker and not a path, so the target is shown instead. The result refers
    // into finding and is valid only as long as finding is.
    return finding.from.empty() || finding.from == "(base file)" ? finding.target : finding.from;
}

std::string FindingMessage(const Finding& finding) {
    std::string text;
    switch (finding.rule) {
        case Rule::Invalid:
            text = "Invalid reference " + finding.target;
            break;
        case Rule::Fragment:
            text = "Missing anchor: " + finding.target;
            break;
        case Rule::Unused:
            // Unused and duplicate files return at once, so a reason is appended to references
            // only, as in "Invalid reference a.png (reason)".
            return "Unused file " + finding.target;
        case Rule::Duplicate:
            return "Duplicate file " + finding.target;
    }
    if (!finding.reason.empty()) text += " (" + finding.reason + ")";
    return text;
}

/// The findings to show: every one not in the baseline.
template <typename Each>
void ForNew(const JudgedFindings& judged, Each each) {
    for (std::size_t i = 0; i < judged.findings.size(); ++i) {
        // known runs parallel to findings: entry i tells whether finding i is in the baseline, so
        // the two must keep the same order and length.
        if (!judged.known[i]) each(judged.findings[i]);
    }
}

// A bare '|' would end the cell and a line break the row, so the first is escaped and the second
// becomes a space. "a|b_c" comes out as "a\|b\_c".
std::string MarkdownCell(std::string_view text) {
    std::string cell;
    for (const char c : text) {
        if (c == '|' || c == '\\' || c == '`' || c == '*' || c == '_' || c == '<' || c == '[') {
            cell += '\\';
            cell += c;
        } else if (c == '\n' || c == '\r' || c == '\t') {
            cell += ' ';
        } else {
            cell += c;
        }
    }
    return cell;
}

/// A relative path as a URI reference: every byte but the unreserved ones and "/" escaped.
std::string UriPath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri;
    for (const char ch : path) {
        // Without the cast a byte above 0x7F could be negative and index kHex out of range. A
        // space (0x20) gives "%20", and the UTF-8 bytes C3 A9 give "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0x0F];
        }
    }
    return uri;
}

// Lets AppendJsonString be used inside a stream expression. Callers write no quotes around the
// result.
std::string Json(std::string_view text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

/// A workflow command's value: %, CR and LF escaped, in a property also ":" and ",".
std::string CommandText(std::string_view text, bool property) {
    std::string out;
    for (const char c : text) {
        // '%' has to be escaped as well, or a literal "%0A" in a name would be read back as a line
        // break; it becomes "%250A".
        if (c == '%') {
            out += "%25";
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            out += "%0A";
        } else if (property && c == ':') {
            out += "%3A";
        } else if (property && c == ',') {
            out += "%2C";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void WriteMarkdown(std::ostream& out, const common::Program& program, const CheckOptions& options,
                   const JudgedFindings& judged) {
    // The heading counts new findings only, while the table gives the run's totals, known ones
    // included.
    out << "## Zentrel: " << judged.findings.size() - judged.knownCount << " new findings\n\n"
        << "| Files | References | Invalid | Unused | Ignored | Duplicates |\n"
        << "|---:|---:|---:|---:|---:|---:|\n"
        << "| " << program.FileList.Count() << " | " << program.ReferenceCount() << " | "
        << program.InvalidReferences.Count() << " | " << program.UnusedList.Count() << " | "
        << program.IgnoredReferences.Count() << " | " << program.DuplicateList.Count() << " |\n";
    if (judged.baseline) {
        out << "\nBaseline: " << judged.knownCount << " known findings seen, " << judged.gone
            << " baseline entries gone.\n";
    }
    for (const Rule rule : kRules) {
        std::size_t count = 0;
        // Counted in a pass of its own, because the section heading with the number comes before
        // the rows and a rule without new findings gets no section.
        ForNew(judged, [&](const Finding& finding) { count += finding.rule == rule ? 1 : 0; });
        if (count == 0) continue;
        const bool reference = rule == Rule::Invalid || rule == Rule::Fragment;
        out << "\n### " << RuleTitle(rule) << " (" << count << ")"
            << (Fails(options, rule) ? "" : ", not counted by --fail-on") << "\n\n"
            << (reference ? "| Reference | Page | Reason |\n|---|---|---|\n" : "| File |\n|---|\n");
        ForNew(judged, [&](const Finding& finding) {
            if (finding.rule != rule) return;
            if (!reference) {
                out << "| " << MarkdownCell(finding.target) << " |\n";
                return;
            }
            out << "| " << MarkdownCell(finding.target) << " | " << MarkdownCell(finding.from)
                << " | " << MarkdownCell(finding.reason) << " |\n";
        });
    }
}

void WriteSarif(std::ostream& out, const CheckOptions& options, const JudgedFindings& judged) {
    out << "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
        << "  \"version\": \"2.1.0\",\n  \"runs\": [{\n    \"tool\": {\"driver\": {"
        << "\"name\": \"zentrel-cli\", \"version\": " << Json(common::kVersionText)
        << ", \"rules\": [";
    // The four rules are listed even when they have no result. Their ids come from RuleName, as
    // each ruleId below does, so the two match.
    for (std::size_t i = 0; i < std::size(kRules); ++i) {
        out << (i > 0 ? ", " : "") << "{\"id\": \"" << results::RuleName(kRules[i])
            << "\", \"shortDescription\": {\"text\": \"" << RuleTitle(kRules[i]) << "\"}}";
    }
    out << "]}},\n    \"results\": [";
    bool first = true;
    ForNew(judged, [&](const Finding& finding) {
        out << (first ? "\n      " : ",\n      ") << "{\"ruleId\": \""
            << results::RuleName(finding.rule) << "\", \"level\": \""
            << (Fails(options, finding.rule) ? "error" : "warning")
            << "\", \"message\": {\"text\": " << Json(FindingMessage(finding))
            << "}, \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": "
            << Json(UriPath(FindingFile(finding))) << "}}}]}";
        first = false;
    });
    // first is still true when nothing was written, which closes the list as "[]"; otherwise the
    // bracket goes on its own line.
    out << (first ? "]\n  }]\n}\n" : "\n    ]\n  }]\n}\n");
}

void WriteGithub(std::ostream& out, const CheckOptions& options, const JudgedFindings& judged) {
    ForNew(judged, [&](const Finding& finding) {
        // The file is a property, where ':' and ',' act as separators and are escaped; the message
        // after the second "::" keeps them readable.
        out << "::" << (Fails(options, finding.rule) ? "error" : "warning")
            << " file=" << CommandText(FindingFile(finding), true);
        out << ",title=" << CommandText(RuleTitle(finding.rule), true)
            << "::" << CommandText(FindingMessage(finding), false) << '\n';
    });
}

}  // namespace zentrel::cli
