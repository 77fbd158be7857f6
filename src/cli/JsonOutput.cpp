/*
 * Writes a finished run as one JSON object, streaming it member by member through a BlockWriter.
 * WriteJson walks a single table of lists twice, first for their contents and then for their
 * counts. JsonWriter::String sends text through AppendJsonString and, when that had to replace
 * bytes, notes the exact bytes in hex. NameBytes writes those notes out, so it has to come after
 * the last string of the document.
 */
#include "JsonOutput.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "common/NumberText.h"
#include "common/Utf8Text.h"
#include "results/BlockWriter.h"
#include "scan/ListingLine.h"

namespace zentrel::cli {

namespace {

// Gives two lowercase digits per byte, high half first: the bytes 0x63 0xE9 become "63e9".
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and index outside the digit
        // table without this cast.
        const auto c = static_cast<unsigned char>(ch);
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0F];
    }
    return hex;
}

/// value as printf's "%.0f" writes it.
std::string_view Number(double value, std::array<char, 400>& buffer) {
    // The largest double has 309 digits before the point, so 400 characters hold any finite value
    // and its sign, and the conversion does not run out of room.
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed, 0);
    return {buffer.data(), static_cast<std::size_t>(end.ptr - buffer.data())};
}

/// A file's size as Number(LeadingNumber(field)) writes it: a plain count of up to 15 digits
/// (the list pads it with zeros), which a double holds exactly, is written without the zeros.
std::string_view SizeNumber(std::string_view field, std::array<char, 400>& buffer) {
    // A field of blanks alone gives npos, which min turns into the field's length; digits is then
    // empty and LeadingNumber decides.
    const std::size_t start = std::min(field.find_first_not_of(" \t"), field.size());
    std::string_view digits = field.substr(start);
    // Anything but a short run of plain digits, such as a number with text behind it, takes the
    // slower way through a double.
    if (digits.empty() || digits.size() > 15 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return Number(common::LeadingNumber(field), buffer);
    }
    // At least one digit stays: "0001234" becomes "1234" and "000" becomes "0". The result points
    // into field here and into buffer above, so it has to be used before either changes.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return digits;
}

/// Writes the document as it is built and keeps the exact bytes of every string that is not
/// UTF-8, for "name_bytes": under the name of its array, its index there and the bytes in hex.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& stream) : m_out(stream) {}

    results::BlockWriter& Out() { return m_out; }

    /// One string of the array named array, at index.
    void String(std::string_view array, std::size_t index, std::string_view text) {
        if (AppendJsonString(m_out.Block(), text)) return;
        // A new group starts only when the array name differs from the last one, so all strings of
        // an array must be written in one go; otherwise its name would appear twice as a key. The
        // names are kept as views and must outlive the writer, as the literals in WriteJson do.
        if (m_bytes.empty() || m_bytes.back().first != array) m_bytes.push_back({array, {}});
        m_bytes.back().second.emplace_back(index, Hex(text));
    }

    void Strings(std::string_view array, const std::vector<std::string>& entries) {
        m_out << '[';
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i > 0) m_out.Block() += ',';
            String(array, i, entries[i]);
            m_out.Spill();
        }
        m_out << ']';
    }

    /// "name_bytes": {"FileList": {"3": "6361...", ...}, ...}; {} when every string was UTF-8.
    void NameBytes() {
        m_out << "\"name_bytes\": {";
        for (std::size_t a = 0; a < m_bytes.size(); ++a) {
            // The array names go out unescaped, which holds as long as they are plain literals
            // without quotes or backslashes.
            m_out << (a > 0 ? ",\n    \"" : "\n    \"") << m_bytes[a].first << "\": {";
            const auto& entries = m_bytes[a].second;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                m_out << (i > 0 ? ", \"" : "\"") << std::to_string(entries[i].first) << "\": \""
                      << entries[i].second << '"';
            }
            m_out << '}';
        }
        m_out << (m_bytes.empty() ? "}" : "\n  }");
    }

private:
    results::BlockWriter m_out;
    std::vector<std::pair<std::string_view, std::vector<std::pair<std::size_t, std::string>>>>
        m_bytes;
};

/// Beside each entry of list: why it is invalid or ignored where the run knows (a web
/// address's status or error, a missing anchor, a path outside the checked folder), else null.
void WriteReasons(JsonWriter& json, std::string_view array, const common::StringList& list,
                  const std::unordered_map<std::string, std::string>& reasons) {
    results::BlockWriter& out = json.Out();
    out << '[';
    const auto& entries = list.Items();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) out.Block() += ',';
        // Looked up by the entry's text, so a reference listed twice shows the same reason both
        // times.
        const auto reason = reasons.find(entries[i]);
        if (reason == reasons.end()) {
            out.Block() += "null";
        } else {
            // The index counts the nulls too: in [null, "x"] the text has index 1, and its bytes
            // would be noted under that number.
            json.String(array, i, reason->second);
        }
        out.Spill();
    }
    out << ']';
}

/// Each file's path and its size in bytes, as two members rather than the list's glued form.
void WriteFileSizes(JsonWriter& json, const common::Program& program) {
    results::BlockWriter& out = json.Out();
    out << '[';
    const auto& entries = program.FileSizes.Items();
    std::array<char, 400> digits;
    static const std::string kNoPath;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Sizes and paths are paired by position; a size beyond the end of FileList is written
        // with an empty path.
        const std::string& path = i < program.FileList.Count() ? program.FileList[i] : kNoPath;
        out.Block() += i > 0 ? ",{\"path\": " : "{\"path\": ";
        // A path that is not UTF-8 is noted under "FileSizes" as well as "FileList", so each array
        // can be restored by itself.
        json.String("FileSizes", i, path);
        out.Block() += ", \"size\": ";
        out.Block() += SizeNumber(scan::SizeField(entries[i], path), digits);
        out.Block() += '}';
        out.Spill();
    }
    out << ']';
}

}  // namespace

bool AppendJsonString(std::string& out, std::string_view text) {
    static constexpr common::PlainBytes kPlain("\"\\");
    bool exact = true;
    out += '"';
    for (std::size_t i = 0;;) {
        // Text up to end is copied in one piece, and the branches below deal with the single byte
        // at end before the loop goes on behind it. For a"b that is a, then an escaped quote, then
        // b.
        const std::size_t end = kPlain.RunEnd(text, i);
        out.append(text.data() + i, end - i);
        if (end == text.size()) break;
        const auto c = static_cast<unsigned char>(text[end]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += text[end];
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            // One replacement for each byte, so two stray bytes give two of them; the false result
            // tells JsonWriter::String to keep the original.
            out += "\\ufffd";
            exact = false;
        }
        i = end + 1;
    }
    out += '"';
    return exact;
}

void WriteJson(std::ostream& stream, const common::Program& program, scan::RunOutcome outcome,
               const std::vector<std::string>& messages) {
    // The order here is the order of the members in both "lists" and "totals". The two reason
    // arrays are not in the table and so get no total.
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
    JsonWriter json(stream);
    results::BlockWriter& out = json.Out();
    out << "{\n  \"outcome\": \"" << scan::OutcomeName(outcome) << '"';
    out << ",\n  \"messages\": ";
    json.Strings("messages", messages);
    out << ",\n  \"lists\": {";
    bool first = true;
    for (const auto& [name, list] : lists) {
        out << (first ? "\n    \"" : ",\n    \"") << name << "\": ";
        first = false;
        // Lists are told apart by address, so renaming a member in the table does not change how
        // it is written.
        if (list == &program.FileSizes) {
            WriteFileSizes(json, program);
        } else {
            json.Strings(name, list->Items());
        }
        // The reasons follow right after the From list, which puts the three arrays that share an
        // index next to each other.
        if (list == &program.InvalidReferencesFrom) {
            out << ",\n    \"InvalidReferencesReason\": ";
            WriteReasons(json, "InvalidReferencesReason", program.InvalidReferences,
                         program.InvalidReasons);
        } else if (list == &program.IgnoredReferencesFrom) {
            out << ",\n    \"IgnoredReferencesReason\": ";
            WriteReasons(json, "IgnoredReferencesReason", program.IgnoredReferences,
                         program.IgnoredReasons);
        }
    }
    out << "\n  },\n  \"totals\": {";
    for (const auto& [name, list] : lists) {
        // The comma can follow every count because "TotalFileBytes" comes after the last one.
        out << "\n    \"" << name << "\": " << std::to_string(list->Count()) << ",";
    }
    // Without statistics the byte totals are null, which a reader can tell from a real total of 0.
    const bool stats = program.profile.GET_STATS != 0 && program.state.HaveStats;
    std::array<char, 400> digits;
    // Both totals share one buffer; the first is handed to out before the second overwrites it.
    out << "\n    \"TotalFileBytes\": "
        << (stats ? Number(program.state.TotalFileBytes, digits) : "null");
    out << ",\n    \"TotalUnusedBytes\": "
        << (stats ? Number(program.state.TotalUnusedBytes, digits) : "null");
    out << ",\n    \"RootReferencesNotFollowed\": "
        << std::to_string(program.state.RootReferencesNotFollowed);
    out << ",\n    \"OutsideReferences\": " << std::to_string(program.state.OutsideReferences);
    out << "\n  },\n  ";
    json.NameBytes();
    out << "\n}\n";
}

}  // namespace zentrel::cli
