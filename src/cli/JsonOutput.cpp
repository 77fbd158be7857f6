#include "JsonOutput.h"

#include <cstdio>
#include <unordered_map>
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

/// Beside each entry of list: why it is invalid or ignored where the run knows (a web
/// address's status or error, a missing anchor, a path outside the checked folder), else null.
void WriteReasons(results::BlockWriter& out, const common::StringList& list,
                  const std::unordered_map<std::string, std::string>& reasons) {
    out << '[';
    const auto& entries = list.Items();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out.Block() += ',';
        const auto reason = reasons.find(entries[i]);
        if (reason == reasons.end()) {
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
            WriteReasons(out, program.InvalidReferences, program.InvalidReasons);
        } else if (list == &program.IgnoredReferencesFrom) {
            out << ",\n    \"IgnoredReferencesReason\": ";
            WriteReasons(out, program.IgnoredReferences, program.IgnoredReasons);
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
    out << ",\n    \"RootReferencesNotFollowed\": "
        << std::to_string(program.state.RootReferencesNotFollowed);
    out << ",\n    \"OutsideReferences\": " << std::to_string(program.state.OutsideReferences);
    out << "\n  }\n}\n";
}

}  // namespace zentrel::cli
