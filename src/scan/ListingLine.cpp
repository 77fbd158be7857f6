/*
 * Turns the bytes of a directory listing into entries with a kind and a name, plus a size, link
 * target and unique fact where the line gives them. The bytes are cut at line feeds into items, an
 * item loses its two-character line end, and the line is then tried as a machine listing, as a DOS
 * line and last as the Unix long format. Names from these formats pass one shared filter, and
 * Kind::None means that the line gave nothing to list. Separate helpers read a size from fixed
 * columns and write or find it in a size entry. No state is kept between calls.
 */
#include "ListingLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <unordered_set>

#include "common/NumberText.h"
#include "common/PathHelpers.h"

namespace zentrel::scan {

namespace {

using Kind = ListingEntry::Kind;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// The cast keeps a byte above 127 from reaching std::isdigit as a negative value, which would be
// undefined behaviour.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Start of the field after `fields` blank-separated fields, or npos when the line has fewer.
// The blanks before the first field are skipped; between fields every blank is.
std::size_t FieldStart(const std::string& line, int field) {
    std::size_t pos = 0;
    for (int i = 0;; ++i) {
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
        // Blanks at the end of the line start no further field: "a " has field 0 and no field 1.
        if (pos >= line.size()) return std::string::npos;
        if (i == field) return pos;
        while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    }
}

// The view points into line and must not outlive it. A missing field comes back empty, which the
// callers here treat as no match.
std::string_view Field(const std::string& line, int field) {
    const std::size_t start = FieldStart(line, field);
    if (start == std::string::npos) return {};
    std::size_t end = start;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    return std::string_view(line).substr(start, end - start);
}

std::optional<std::int64_t> WholeNumber(std::string_view text) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // std::from_chars stops at the first character that does not fit, so the end test is what
    // rejects "12KB"; a number beyond 64 bits is rejected through error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
    return number;
}

// "12-18-26" or "12-18-2026", then "07:45PM" or "19:45".
bool IsDosLine(const std::string& line) {
    const std::string_view date = Field(line, 0);
    const std::string_view time = Field(line, 1);
    // The length test has to come first: it guarantees that positions 2 and 5 exist.
    if ((date.size() != 8 && date.size() != 10) || date[2] != '-' || date[5] != '-') return false;
    // The colon must be at position 2, so the hour needs two digits: "07:45PM" passes and "7:45PM"
    // does not.
    return time.size() >= 5 && IsDigit(time[0]) && time[2] == ':';
}

ListingEntry Named(Kind kind, std::string name, std::optional<std::int64_t> size = {}) {
    // A listing names entries of one directory: "." and "..", or anything with a "/" in it,
    // would point elsewhere.
    if (kind == Kind::Directory && name.size() > 1 && name.back() == '/') name.pop_back();
    // A folder has lost one trailing slash by now, so "docs/" passes as "docs", while "/" alone
    // was left as it is and is rejected here.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return {};
    return {kind, std::move(name), size, {}, {}};
}

// "fact=value;fact=value; name" (RFC 3659); the facts end at the first "; ".
std::optional<ListingEntry> MachineEntry(const std::string& line) {
    const std::size_t end = line.find("; ");
    const std::size_t space = line.find(' ');
    // The first space must directly follow the semicolon that ends the facts. In
    // "type=file;size=12; a" they are at 18 and 17. A Unix line with "; " in its name has an
    // earlier space and is left to the other formats.
    if (end == std::string::npos || space != end + 1 || line.find('=') > end) return {};
    Kind kind = Kind::None;
    std::optional<std::int64_t> size;
    std::string target;
    std::string unique;
    std::size_t pos = 0;
    while (pos < end) {
        std::size_t stop = line.find(';', pos);
        if (stop == std::string::npos || stop > end) stop = end;
        const std::string fact = line.substr(pos, stop - pos);
        const std::size_t equals = fact.find('=');
        if (equals != std::string::npos) {
            // Key and value are compared in upper case, so "Type=Dir" matches too; the link target
            // and the unique fact are cut from the original text because their case matters.
            const std::string key = common::UpperCase(fact.substr(0, equals));
            const std::string value = common::UpperCase(fact.substr(equals + 1));
            if (key == "TYPE" && value == "DIR") kind = Kind::Directory;
            if (key == "TYPE" && value == "FILE") kind = Kind::File;
            if (key == "TYPE" && value == "CDIR") kind = Kind::ThisFolder;
            if (key == "TYPE" && value.find("LINK") != std::string::npos) {
                // "type=OS.unix=slink:/www": the target follows the colon.
                kind = Kind::Link;
                const std::size_t colon = fact.find(':', equals);
                if (colon != std::string::npos) target = fact.substr(colon + 1);
            }
            if (key == "SIZE") size = WholeNumber(fact.substr(equals + 1));
            if (key == "UNIQUE") unique = fact.substr(equals + 1);
        }
        pos = stop + 1;
    }
    // An empty entry, not an empty optional: the line is a machine line, so ReadListingLine must
    // not try the other formats on it.
    if (kind == Kind::None) return ListingEntry{};
    // Built without Named, which would reject the name ".".
    if (kind == Kind::ThisFolder) return ListingEntry{kind, ".", {}, {}, unique};
    // A file without a readable size gets 0, so it differs from a Unix line, whose missing size
    // tells the caller to read the columns.
    ListingEntry entry =
        Named(kind, line.substr(end + 2), kind == Kind::File ? size.value_or(0) : size);
    if (entry.kind == Kind::Link) entry.linkTarget = target;
    // Named may have rejected the name; such an entry stays wholly empty.
    if (entry.kind != Kind::None) entry.unique = unique;
    return entry;
}

ListingEntry DosEntry(const std::string& line) {
    const std::string_view third = Field(line, 2);
    // The name runs from the fourth field to the end of the line, so "my docs" keeps its inner
    // blank.
    const std::size_t nameStart = FieldStart(line, 3);
    if (nameStart == std::string::npos) return {};
    const std::string name = line.substr(nameStart);
    if (third == "<DIR>") return Named(Kind::Directory, name);
    const auto size = WholeNumber(third);
    // A third field that is neither "<DIR>" nor a whole number, such as "1,024", makes the line
    // name nothing.
    return size ? Named(Kind::File, name, size) : ListingEntry{};
}

bool IsTotalLine(const std::string& line) {
    // Exactly two fields are required, so a longer line that starts with "total" is still read as
    // an entry.
    return Field(line, 0) == "total" && FieldStart(line, 2) == std::string::npos &&
           WholeNumber(Field(line, 1)).has_value();
}

// The entries of the listing items in bytes; lines that cannot be read are left out, as the
// run leaves them out.
std::vector<ListingEntry> Entries(const std::string& bytes) {
    std::vector<ListingEntry> entries;
    for (const std::string& item : ListingItems(bytes)) {
        const std::optional<std::string> line = ListingItemLine(item);
        if (!line) continue;
        try {
            entries.push_back(ReadListingLine(*line));
        } catch (const std::exception&) {
            continue;
        }
    }
    return entries;
}

}  // namespace

ListingEntry ReadListingLine(const std::string& line) {
    if (FieldStart(line, 0) == std::string::npos || IsTotalLine(line)) return {};
    // The stricter formats go first because the Unix branch takes nearly any line: "12-18-26
    // 07:45PM <DIR> docs" would end there as a file named "docs".
    if (auto machine = MachineEntry(line)) return *machine;
    if (IsDosLine(line)) return DosEntry(line);
    std::optional<std::string> name = ListingName(line);
    if (!name) return {};
    // The blank-line test above guarantees that line[0] exists.
    switch (line[0]) {
        case 'd':
            return Named(Kind::Directory, *name);
        case 'l': {
            // "name -> target": the link's own name, and where it points.
            const std::size_t arrow = name->find(" -> ");
            if (arrow == std::string::npos) return Named(Kind::Link, *name);
            ListingEntry link = Named(Kind::Link, name->substr(0, arrow));
            // Only the link's name goes through the filter; the target may hold slashes, as in
            // "www -> /srv/www".
            if (link.kind == Kind::Link) link.linkTarget = name->substr(arrow + 4);
            return link;
        }
        default:
            return Named(Kind::File, *name);
    }
}

std::string UniqueFact(const std::string& facts) {
    // MLST names a path, which an entry of a listing may not hold: the facts are read with a
    // name of one folder's entry in its place.
    const std::size_t end = facts.find("; ");
    if (end == std::string::npos) return {};
    // "type=dir;unique=801e33; /www" is read as "type=dir;unique=801e33; x". With the path left
    // in, Named would reject the entry and the fact would be lost.
    const std::optional<ListingEntry> entry = MachineEntry(facts.substr(0, end + 2) + "x");
    return entry ? entry->unique : std::string();
}

bool HidesALink(const std::string& bytes) {
    std::unordered_set<std::string> uniques;
    bool repeated = false;
    for (const ListingEntry& entry : Entries(bytes)) {
        if (entry.kind == Kind::Link) return false;
        // Entries without the fact must be skipped, or two empty strings would count as a repeat.
        if (entry.kind == Kind::ThisFolder || entry.unique.empty()) continue;
        // No early return on a repeat: a link marked further down still has to turn the answer to
        // false.
        if (!uniques.insert(entry.unique).second) repeated = true;
    }
    return repeated;
}

std::vector<std::string> LinkNames(const std::string& bytes) {
    std::vector<std::string> names;
    for (const ListingEntry& entry : Entries(bytes))
        if (entry.kind == Kind::Link) names.push_back(entry.name);
    return names;
}

std::optional<std::string> ListingItemLine(const std::string& item) {
    // The length test also keeps the subtraction below from wrapping around.
    if (item.size() <= 2 || item[0] == '.') return {};
    return item.substr(0, item.size() - 2);
}

std::vector<std::string> ListingItems(const std::string& bytes) {
    // An item's line holds no line feed: the component splits the listing there.
    std::vector<std::string> items;
    // Text after the last line feed forms no item: "a\r\nb" gives "a\r\n" alone.
    for (std::size_t start = 0, end = 0; (end = bytes.find('\n', start)) != std::string::npos;
         start = end + 1)
        items.push_back(bytes.substr(start, end + 1 - start));
    return items;
}

std::optional<std::string> ListingName(const std::string& line) {
    const std::size_t ninth = FieldStart(line, 8);
    if (ninth != std::string::npos) {
        // The date field ends the eighth field; one blank separates it from the name.
        std::size_t start = FieldStart(line, 7);
        while (start < line.size() && !IsBlank(line[start])) ++start;
        // A ninth field exists, so the loop stopped at a blank and start + 1 is within the line.
        return line.substr(start + 1);
    }
    const std::size_t space = line.rfind(' ');
    if (space == std::string::npos) return std::nullopt;
    // A line that ends with a space gives an empty name here, which Named turns into Kind::None.
    return line.substr(space + 1);
}

std::int64_t SizeFromListing(const std::string& line, int startCol, int endCol) {
    if (startCol < 1 || endCol <= startCol) return 0;
    // Columns count from 1 and endCol is exclusive: 30 and 42 read 12 characters from offset 29,
    // fewer if the line ends sooner.
    const auto start = static_cast<std::size_t>(startCol - 1);
    if (start >= line.size()) return 0;
    const double value =
        common::RoundHalfEven(common::LeadingNumber(line.substr(start, endCol - startCol)));
    // Sizes beyond 32 bits are kept so that the file stays listed with a size entry.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18) return 0;
    // The limit of 9.0e18 lies below the largest 64-bit integer, about 9.22e18, so this conversion
    // cannot overflow.
    return static_cast<std::int64_t>(value);
}

std::string SizeDigits(std::int64_t size) {
    std::string digits = std::to_string(size < 0 ? -size : size);
    // Zeros are added before the sign, so 1234 gives "000001234" and -45 gives "-000000045".
    if (digits.size() < 9) digits.insert(0, 9 - digits.size(), '0');
    return size < 0 ? "-" + digits : digits;
}

std::string_view SizeField(const std::string& sizeEntry, const std::string& path) {
    // The clamp keeps substr from throwing when the entry is shorter than the path. Path
    // "/www/a.htm" and entry "/www/a.htm000001234" give "000001234", a view into sizeEntry.
    return std::string_view(sizeEntry).substr(std::min(path.size(), sizeEntry.size()));
}

}  // namespace zentrel::scan
