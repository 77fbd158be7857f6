#include "JsonOutput.h"

#include <cstdio>
#include <utility>

namespace zentrel::cli {

namespace {

/// Length of the valid UTF-8 sequence at text[i], or 0 when the bytes there are not one.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

void AppendList(std::string& out, const std::vector<std::string>& entries) {
    out += '[';
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out += ',';
        out += JsonString(entries[i]);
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
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20 || c == 0x7F) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out += static_cast<char>(c);
            }
            ++i;
        } else if (const std::size_t length = Utf8Length(text, i); length > 0) {
            out.append(text, i, length);
            i += length;
        } else {
            // Latin-1: the code point equals the byte.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
            ++i;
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
