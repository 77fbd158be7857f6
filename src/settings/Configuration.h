#pragma once

#include <string>

#include "common/Program.h"
#include "platform/MessageSink.h"
#include "platform/UserNotice.h"

namespace zentrel::settings {

/// Gives ProgramOptions, the eight default setting lists and the profile numbers their defaults.
void SetDefaults(common::Program& program);
/// Reads Zentrel.ini from the data folder; rewrites it after a reset or a read error.
void ReadConfigurations(common::Program& program, platform::MessageSink& messages,
                        platform::UserNotice& notice);
/// Reads the text of a settings file into program, record by record. False, with nothing read,
/// when its first line is not this version's; RunError when the text ends early or a value does
/// not fit, keeping what was read.
bool ReadSettingsText(common::Program& program, std::string text);
/// Writes Zentrel.ini (to a temporary file renamed over the old one); a failure posts
/// "Error #" number " : " description. A value that SettingsRefusal refuses is posted instead,
/// and nothing is written. Rebuilds lstFileMasks from FileMaskText first.
void SaveConfigurations(common::Program& program, platform::MessageSink& messages);
/// The "Error: " message that refuses saving the settings as they stand in memory (a list entry
/// or text setting holding a comma or a line break, which it names), or "" when Zentrel.ini can
/// store them all. lstFileMasks is read as it is.
std::string SettingsRefusal(const common::Program& program);
/// lstFileMasks from FileMaskText: its comma-separated entries upper-cased, without the
/// blanks and tabs around them.
void SplitFileMasks(common::Program& program);
/// FileMaskText from lstFileMasks.
void JoinFileMasks(common::Program& program);

}  // namespace zentrel::settings
