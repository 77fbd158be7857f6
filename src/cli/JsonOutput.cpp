#include "JsonOutput.h"

#include <cstdio>
#include <utility>

#include "common/Utf8Text.h"
#include "results/BlockWriter.h"

namespace zentrel::cli {

namespace {

/// Appends text as a JSON string literal, quotes included.
void AppendJsonString(std::string& out, const std::string& text) {
    // Names are nearly always plain ASCII: only the others are converted first.
    bool ascii = true;
    for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    const std::string converted = ascii ? std::string() : common::AsUtf8(text);
    out += '"';
    for (const char ch : ascii ? text : converted) {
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
}

void WriteList(results::BlockWriter& out, const std::vector<std::string>& entries) {
    out << '[';
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out.Block() += ',';
        AppendJsonString(out.Block(), entries[i]);
        out.Spill();
    }
    out << ']';
}

/// Beside each invalid reference: why it is invalid where the run knows (a web address's
/// status or error, a missing anchor), else null.
void WriteReasons(results::BlockWriter& out, const common::Program& program) {
    out << '[';
    const auto& entries = program.InvalidReferences.Items();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out.Block() += ',';
        const auto reason = program.InvalidReasons.find(entries[i]);
        if (reason == program.InvalidReasons.end()) {
            out.Block() += "null";
        } else {
            AppendJsonString(out.Block(), reason->second);
        }
        out.Spill();
    }
    out << ']';
}

std::string Number(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

void WriteJson(std::ostream& stream, const common::Program& program, scan::RunOutcome outcome,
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
        {"ScriptNamedFiles", &program.ScriptNamedFiles},
        {"DuplicateList", &program.DuplicateList},
    };
    results::BlockWriter out(stream);
    out << "{\n  \"outcome\": " << JsonString(scan::OutcomeName(outcome));
    out << ",\n  \"messages\": ";
    WriteList(out, messages);
    out << ",\n  \"lists\": {";
    bool first = true;
    for (const auto& [name, list] : lists) {
        out << (first ? "\n    " : ",\n    ") << JsonString(name) << ": ";
        first = false;
        WriteList(out, list->Items());
        if (list == &program.InvalidReferencesFrom) {
            out << ",\n    \"InvalidReferencesReason\": ";
            WriteReasons(out, program);
        }
    }
    out << "\n  },\n  \"totals\": {";
    for (const auto& [name, list] : lists) {
        out << "\n    " << JsonString(name) << ": " << std::to_string(list->Count()) << ",";
    }
    const bool stats = program.profile.GET_STATS != 0 && program.state.HaveStats;
    out << "\n    \"TotalFileBytes\": " << (stats ? Number(program.state.TotalFileBytes) : "null");
    out << ",\n    \"TotalUnusedBytes\": "
        << (stats ? Number(program.state.TotalUnusedBytes) : "null");
    out << "\n  }\n}\n";
}

}  // namespace zentrel::cli
