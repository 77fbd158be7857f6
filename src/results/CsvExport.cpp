/*
 * Writes result lists as CSV: WriteCsvList picks one or two columns and passes the header and
 * every entry through WriteCsvRecord, which alone decides on quoting.
 */
#include "CsvExport.h"

namespace zentrel::results {

void WriteCsvRecord(std::ostream& out, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) out << ',';
        first = false;
        // A field without special characters, an empty one included, goes out bare; a"b goes out
        // as "a""b".
        if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
            out << field;
            continue;
        }
        out << '"';
        for (const char c : field) {
            if (c == '"') out << '"';
            out << c;
        }
        out << '"';
    }
    out << "\r\n";
}

void WriteCsvList(std::ostream& out, const common::Program& program, const ResultList& list) {
    const common::StringList& first = program.*list.first;
    if (!list.TwoColumns()) {
        WriteCsvRecord(out, {list.header1});
        for (const std::string& entry : first.Items()) WriteCsvRecord(out, {entry});
        return;
    }
    const common::StringList& second = program.*list.second;
    WriteCsvRecord(out, {list.header1, list.header2});
    // The first list sets the number of records, so a shorter second list leaves empty second
    // fields.
    for (std::size_t i = 0; i < first.Count(); ++i) {
        WriteCsvRecord(out, {first[i], i < second.Count() ? std::string_view(second[i]) : ""});
    }
}

}  // namespace zentrel::results
