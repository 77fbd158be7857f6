#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Program.h"

namespace zentrel::fuzz {

/// One piece of a fuzz input: the text of its header line after "@@ " (empty for the piece
/// before the first header) and the bytes up to the next header line.
struct FuzzPart {
    std::string_view header;
    std::string_view body;
};

/// Splits input at every line that begins with "@@ ", so one input can carry a page, the files
/// it names and the settings of the run. The first part is what precedes the first header.
std::vector<FuzzPart> SplitParts(std::string_view input);

/// The first word of a header ("list" of "list /www/") and the text after its blank.
std::string_view HeaderKind(std::string_view header);
std::string HeaderArgument(std::string_view header);

/// The lines of text, split at LF, each without its LF (a CR before it is kept).
std::vector<std::string> Lines(std::string_view text);

/// Applies every "KEY=VALUE" line of text as a user's setting would be applied, skipping the
/// keys in refused (those that would make the run leave the harness).
void ApplySettings(common::Program& program, std::string_view text,
                   const std::vector<std::string>& refused = {});

}  // namespace zentrel::fuzz
