#include "JsonOutput.h"

#include <cstdio>
#include <utility>

#include "common/Utf8Text.h"

namespace zentrel::cli {

namespace {

void AppendList(std::string& out, const std::vector<std::string>& entries) {
    out += '[';
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += ',';
        out += JsonString(entries[i]);
    }
    out += ']';
}

/// Beside each invalid reference: why it is invalid where the run knows (a web address's
/// status or error, a missing anchor), else null.
void AppendReasons(std::string& out, const common::Program& program) {
    out += '[';
    const auto& entries = program.InvalidReferences.Items();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += ',';
        const auto reason = program.InvalidReasons.find(entries[i]);
        out += reason == program.InvalidReasons.end() ? "null" : JsonString(reason->second);
    }
    out += ']';
}

std::string Number(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : common::AsUtf8(text)) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

std::string JsonResults(const common::Program& program, scan::RunOutcome outcome,
                        const std::vector<std::string>& messages) {
    const std::pair<const char*, const common::StringList*> lists[] = {
        {"DirectoryList", &program.DirectoryList},
        {"FileList", &program.FileList},
        {"FileSizes", &program.FileSizes},
        {"ReferenceList", &program.ReferenceList},
        {"ReferenceListFrom", &program.ReferenceListFrom},
        {"InvalidReferences", &program.InvalidReferences},
        {"InvalidReferencesFrom", &program.InvalidReferencesFrom},
        {"IgnoredReferences", &program.IgnoredReferences},
        {"IgnoredReferencesFrom", &program.IgnoredReferencesFrom},
        {"UnusedList", &program.UnusedList},
        {"DuplicateList", &program.DuplicateList},
    };
    std::string out = "{\n  \"outcome\": ";
    out += JsonString(scan::OutcomeName(outcome));
    out += ",\n  \"messages\": ";
    AppendList(out, messages);
    out += ",\n  \"lists\": {";
    bool first = true;
    for (const auto& [name, list] : lists) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += JsonString(name) + ": ";
        AppendList(out, list->Items());
        if (list == &program.InvalidReferencesFrom) {
            out += ",\n    \"InvalidReferencesReason\": ";
            AppendReasons(out, program);
        }
    }
    out += "\n  },\n  \"totals\": {";
    for (const auto& [name, list] : lists) {
        out += "\n    " + JsonString(name) + ": " + std::to_string(list->Count()) + ",";
    }
    const bool stats = program.profile.GET_STATS != 0 && program.state.HaveStats;
    out += "\n    \"TotalFileBytes\": " + (stats ? Number(program.state.TotalFileBytes) : "null");
    out +=
        ",\n    \"TotalUnusedBytes\": " + (stats ? Number(program.state.TotalUnusedBytes) : "null");
    out += "\n  }\n}\n";
    return out;
}

}  // namespace zentrel::cli
