#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/Program.h"
#include "platform/UserNotice.h"

namespace zentrel::settings {

/// Why name cannot be a profile name (it is empty, or it would leave the data folder), or "".
std::string ProfileNameProblem(const std::string& name);
/// True for a file name that makes a profile: a name followed by ".pro" in any letter case.
bool IsProfileFile(const std::string& fileName);
/// The profile file of a name: data folder / (name + ".pro"), or the existing file of that name
/// whose extension is ".pro" in other letters, so the file that is listed is the one opened,
/// saved and deleted.
std::filesystem::path ProfilePath(const common::Program& program, const std::string& name);
/// Reads a profile file into SiteProfile (and IGNORE_VALUE) by position; stops silently at
/// the first failure, keeping what was read.
void ReadProfile(common::Program& program, const std::filesystem::path& path);
/// Reads the text of a profile file into SiteProfile (and IGNORE_VALUE) by position; RunError at
/// the first failure, keeping what was read.
void ReadProfileText(common::Program& program, std::string text);
/// Writes SiteProfile as profile name; on failure shows "Error: " description " (" path ")".
/// What ProfileRefusal refuses is shown instead, and nothing is written. True when written.
bool SaveProfile(const common::Program& program, const std::string& name,
                 platform::UserNotice& notice);
/// The "Error: " message that refuses saving SiteProfile as profile name (a name that would
/// leave the data folder; a text value holding a comma or a line break, which it names), or ""
/// when the profile can be saved.
std::string ProfileRefusal(const common::Program& program, const std::string& name);
/// Deletes the profile file of name; on failure shows "Error: " description. True when deleted.
bool DeleteProfile(const common::Program& program, const std::string& name,
                   platform::UserNotice& notice);
/// Names of the *.pro files of the data folder (case ignored), in folder-listing order.
std::vector<std::string> LoadProfileList(const common::Program& program);
/// Scrambled form of USER_PASSWORD, "" when empty.
std::string EncryptPassword(const common::Program& program);
/// Unscrambles into USER_PASSWORD; RunError when the text cannot be unscrambled.
void DecryptPassword(common::Program& program, const std::string& encryptedPassword);

}  // namespace zentrel::settings
