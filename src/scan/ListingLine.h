#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentrel::scan {

/// What one listing line names.
struct ListingEntry {
    /// ThisFolder: the listed folder itself (MLSD's "type=cdir"), named ".".
    enum class Kind { None, Directory, File, Link, ThisFolder };
    Kind kind = Kind::None;
    std::string name;
    /// The size the line gives; for the Unix long format the caller reads the size columns.
    std::optional<std::int64_t> size;
    /// For a link of the Unix long format ("name -> target"): where it points.
    std::string linkTarget;
    /// What the host calls the file or folder the entry is (MLSD's "unique" fact): two entries
    /// with the same one are one file or folder under two names. Empty when the line says not.
    std::string unique;
};

/// Reads one listing line without its line end: a machine listing line of MLSD
/// ("type=file;size=12; name"), a DOS line ("12-18-26  07:45PM  <DIR>  docs") or a line of the
/// Unix long format (type character first, d directory, l link, else a file). Blank lines, the
/// "total N" header, the entries "." and "..", names that hold a "/" and lines that name
/// nothing give Kind::None; MLSD's "type=cdir" line gives Kind::ThisFolder.
ListingEntry ReadListingLine(const std::string& line);

/// The "unique" fact of an MLST fact line ("type=dir;unique=801e33; /www"); empty when it has
/// none.
std::string UniqueFact(const std::string& facts);

/// True when the listing items in bytes name one file or folder twice by its unique fact and
/// mark no name a link: a host whose MLSD follows links without saying so, where only LIST
/// tells which name is the link.
bool HidesALink(const std::string& bytes);
/// The names that the listing items in bytes show as links.
std::vector<std::string> LinkNames(const std::string& bytes);

/// The line of a listing item (a DirItem with its two-character line end) without the line
/// end; nothing for an item that names nothing: two characters or fewer, or a leading ".".
std::optional<std::string> ListingItemLine(const std::string& item);

/// The listing items of a listing's bytes (DirItem items one after the other), each with its
/// line end.
std::vector<std::string> ListingItems(const std::string& bytes);

/// The name in a listing line without its line end: in the Unix long format (nine or more
/// blank-separated fields) everything after the eighth field and the one blank after it
/// (a name's own leading blanks are kept); otherwise the text after the last space.
/// Nothing for a line without a space.
std::optional<std::string> ListingName(const std::string& line);

/// The size field of a listing line: the number in the columns startCol up to (not including)
/// endCol, read as Val reads it and rounded; 0 when the columns lie beyond the line or make no
/// sense.
std::int64_t SizeFromListing(const std::string& line, int startCol, int endCol);

/// A size entry's digits: the size with leading zeros to nine digits (more for a larger size).
std::string SizeDigits(std::int64_t size);
/// The size field of a FileSizes entry: all that follows the path of its file, which the
/// FileList entry at the same index gives. A size of ten digits or more is read whole.
std::string_view SizeField(const std::string& sizeEntry, const std::string& path);

}  // namespace zentrel::scan
