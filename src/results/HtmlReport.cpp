/*
 * Writes a finished run as a single HTML page: totals, settings, one filterable and sortable table
 * for each result list, then the messages. WriteHtmlReport fixes the order of the parts and
 * streams them straight to out, reading the program without changing it. Run data reaches the page
 * through HtmlText, mostly by way of Cell, which adds the tag and, where needed, the original
 * bytes. The tables work without the script; it finds them by the class names that WriteList gives
 * them, so the markup, the style and the script have to change together.
 */
#include "HtmlReport.h"

#include <cstdio>

#include "ResultLists.h"
#include "common/Utf8Text.h"
#include "common/Version.h"
#include "settings/SettingFields.h"

namespace zentrel::results {

namespace {

// Embedded so that the page needs no separate style sheet. The raw string keeps the backslashes of
// \25B2 and \25BC for CSS, which draws them as the up and down arrows of the sorted column. The
// aria-sort values they depend on are set by the script, and the bytes class comes from Cell.
constexpr const char* kStyle = R"(<style>
body { font: 14px/1.4 system-ui, sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.4em; } h2 { font-size: 1.1em; margin-top: 1.6em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #ccc; padding: 2px 8px; text-align: left; vertical-align: top; }
table.rows { width: 100%; }
table.rows th { cursor: pointer; background: #f2f2f2; user-select: none; }
th[aria-sort=ascending]::after { content: " \25B2"; }
th[aria-sort=descending]::after { content: " \25BC"; }
td { font-family: ui-monospace, monospace; word-break: break-all; }
.bytes { text-decoration: underline dotted; }
input.filter { margin: 0 0 0.4em; width: 30em; max-width: 100%; }
</style>
)";

// Filtering hides the rows that lack the text; a click on a header sorts by that column, a
// second click reverses. Plain code-point order keeps the page fast on 31,000 rows.
constexpr const char* kScript = R"(<script>
document.querySelectorAll("section.list").forEach(function (section) {
  var table = section.querySelector("table.rows");
  var body = table.tBodies[0];
  var input = section.querySelector("input.filter");
  var shown = section.querySelector(".shown");
  input.addEventListener("input", function () {
    var needle = input.value.toLowerCase();
    var count = 0;
    Array.prototype.forEach.call(body.rows, function (row) {
      var hit = row.textContent.toLowerCase().indexOf(needle) >= 0;
      row.hidden = !hit;
      if (hit) count++;
    });
    shown.textContent = count;
  });
  var headers = table.tHead.rows[0].cells;
  Array.prototype.forEach.call(headers, function (header, column) {
    header.addEventListener("click", function () {
      var ascending = header.getAttribute("aria-sort") !== "ascending";
      Array.prototype.forEach.call(headers, function (h) { h.removeAttribute("aria-sort"); });
      header.setAttribute("aria-sort", ascending ? "ascending" : "descending");
      var rows = Array.prototype.slice.call(body.rows);
      rows.sort(function (a, b) {
        var x = a.cells[column].textContent, y = b.cells[column].textContent;
        return (x < y ? -1 : x > y ? 1 : 0) * (ascending ? 1 : -1);
      });
      var ordered = document.createDocumentFragment();
      rows.forEach(function (row) { ordered.appendChild(row); });
      body.appendChild(ordered);
    });
  });
});
</script>
)";

/// Whether HtmlText shows text as it is: UTF-8 without control bytes.
bool ShownExactly(const std::string& text) {
    static constexpr common::PlainBytes kShown("");
    return kShown.RunEnd(text, 0) == text.size();
}

/// A cell or item; one whose text is not shown as it is carries its exact bytes in hex.
void Cell(std::ostream& out, const char* tag, const std::string& text) {
    out << '<' << tag;
    // HtmlText can turn different bytes into the same visible text, so the attribute keeps what
    // the cell alone would lose.
    if (!ShownExactly(text)) {
        out << " class=\"bytes\" data-bytes=\"";
        for (const char ch : text) {
            char hex[3];
            // The cast stops a negative char from being widened with its sign: byte 0xE9 gives
            // "e9", not the start of "ffffffe9". Two digits and the terminator fill the buffer
            // exactly.
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(ch));
            out << hex;
        }
        out << '"';
    }
    out << '>' << HtmlText(text) << "</" << tag << '>';
}

void WriteSettings(std::ostream& out, const common::Program& program, std::string_view outcome) {
    out << "<h2>Settings</h2>\n<table id=\"settings\">\n<tr>";
    Cell(out, "th", "Outcome");
    Cell(out, "td", std::string(outcome));
    out << "</tr>\n";
    for (const settings::SettingField& field : settings::ProfileFields()) {
        // Password fields are left out by their kind, so a new password setting stays off the page
        // only if its field reports itself as one.
        if (field.IsPassword()) continue;
        out << "<tr>";
        Cell(out, "th", field.key);
        Cell(out, "td", field.Value(program));
        out << "</tr>\n";
    }
    out << "</table>\n";
}

std::size_t RowCount(const common::Program& program, const ResultList& list) {
    // The first column decides the number of rows, in the totals as well as in WriteList, so the
    // two agree for two-column lists too.
    return (program.*list.first).Count();
}

void WriteTotals(std::ostream& out, const common::Program& program) {
    out << "<h2>Totals</h2>\n<table id=\"totals\">\n";
    for (const ResultList& list : kResultLists) {
        out << "<tr>";
        Cell(out, "th", std::string(list.item));
        out << "<td>" << RowCount(program, list) << "</td>";
        Cell(out, "td", ListCaption(program, list, RowCount(program, list)));
        out << "</tr>\n";
    }
    out << "</table>\n";
}

// Writes every entry of the list, with no mask and no maximum applied, so the caption gets the
// full count. Filtering in the browser only hides rows; they all remain in the page.
void WriteList(std::ostream& out, const common::Program& program, const ResultList& list) {
    const common::StringList& first = program.*list.first;
    const std::size_t count = first.Count();
    out << "<section class=\"list\" id=\"" << list.name << "\">\n";
    Cell(out, "h2", ListCaption(program, list, count));
    // The span starts at the full count and is the one number the script rewrites while filtering;
    // the total after "of" stays fixed.
    out << "<p><input type=\"search\" class=\"filter\" placeholder=\"Filter\" aria-label=\"Filter "
        << list.item << "\"> <span class=\"shown\">" << count << "</span> of " << count
        << " shown</p>\n<table class=\"rows\"><thead><tr>";
    Cell(out, "th", std::string(list.header1));
    if (list.TwoColumns()) Cell(out, "th", std::string(list.header2));
    out << "</tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < count; ++i) {
        out << "<tr>";
        Cell(out, "td", first[i]);
        if (list.TwoColumns()) {
            const common::StringList& second = program.*list.second;
            // A missing second text still gets an empty cell, because sorting reads the cell at
            // the clicked column from every row.
            Cell(out, "td", i < second.Count() ? second[i] : std::string());
        }
        out << "</tr>\n";
    }
    out << "</tbody></table>\n</section>\n";
}

}  // namespace

// Copies runs of plain bytes whole and replaces the single byte that ends each run. The single
// quote is not among the replaced characters, so the result suits element text and attributes in
// double quotes, not attributes in single quotes.
std::string HtmlText(const std::string& text) {
    static constexpr common::PlainBytes kPlain("&<>\"");
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0;;) {
        const std::size_t end = kPlain.RunEnd(text, i);
        out.append(text, i, end - i);
        // Tested before text[end] is read: a run that reaches the end leaves no byte to replace.
        // Empty text leaves here too.
        if (end == text.size()) break;
        const auto c = static_cast<unsigned char>(text[end]);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Control bytes are spelled out as visible text, so 0x01 becomes the four
                // characters \x01.
                if (c < 0x20 || c == 0x7F) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\x%02x", c);
                    out += escape;
                } else {
                    // These three bytes are U+FFFD in UTF-8, the replacement character. One is
                    // written for each byte that stops a run here, which keeps the output in line
                    // with the charset the page declares.
                    out += "\xef\xbf\xbd";
                }
        }
        i = end + 1;
    }
    return out;
}

void WriteHtmlReport(std::ostream& out, const common::Program& program,
                     const std::vector<std::string>& messages, std::string_view outcome) {
    const std::string title = std::string(common::kAppTitle) + " Version " + common::kVersionText;
    // The charset is declared ahead of the title, so it is known before any text from the run is
    // parsed.
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << HtmlText(title + ": " + program.profile.START_PATH) << "</title>\n"
        << kStyle << "</head>\n<body>\n";
    Cell(out, "h1", title);
    out << "<p>Results For " << HtmlText(program.profile.HOST_NAME) << "<br>Start URL "
        << HtmlText(program.profile.START_PATH) << "</p>\n";
    WriteTotals(out, program);
    WriteSettings(out, program, outcome);
    for (const ResultList& list : kResultLists) WriteList(out, program, list);
    out << "<h2>Messages</h2>\n<ol id=\"messages\">\n";
    for (const std::string& message : messages) {
        Cell(out, "li", message);
        out << '\n';
    }
    // The script comes last because it looks up the sections as soon as it runs; placed in the
    // head, it would find none.
    out << "</ol>\n" << kScript << "</body>\n</html>\n";
}

}  // namespace zentrel::results
