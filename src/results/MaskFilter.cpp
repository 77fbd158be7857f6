/*
 * Decides whether a file name belongs to a mask group by looking up its extension in the matching
 * mask list of the program.
 */
#include "MaskFilter.h"

#include <algorithm>

#include "refs/PathParser.h"

namespace zentrel::results {

bool CheckFileMask(const common::Program& program, const std::string& maskText,
                   const std::string& name) {
    refs::PathParser parser;
    parser.FileSpec(name);
    const std::string& extension = parser.FileExtension();

    // This returns before any list is consulted, so names without an extension pass as well.
    if (maskText == "All Files") return true;
    if (maskText == "Code Files") return subCheckMask(program.lstCodeMask, extension);
    if (maskText == "Image Files") return subCheckMask(program.lstImageMask, extension);
    if (maskText == "Multimedia") return subCheckMask(program.lstMultimediaMask, extension);
    if (maskText == "Documents") return subCheckMask(program.lstDocumentMask, extension);
    if (maskText == "Archives") return subCheckMask(program.lstArchiveMask, extension);
    if (maskText == "User Defined") {
        // A user mask may be typed with or without its leading dot.
        return subCheckMask(program.lstFileMasks, "." + extension) ||
               subCheckMask(program.lstFileMasks, extension);
    }
    return false;
}

bool subCheckMask(const common::StringList& listref, const std::string& postfix) {
    // The comparison is case-sensitive, hence callers upper-case the name first; an entry such as
    // "txt" would not match "TXT".
    return std::ranges::find(listref.Items(), postfix) != listref.Items().end();
}

}  // namespace zentrel::results
