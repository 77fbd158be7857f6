/*
 * Stores, finds, lists and deletes site profiles, each a text file of records in the data folder.
 * Saving checks the name and every text value, builds the whole text in memory and then replaces
 * the file in one step; reading takes the values back by position into the Program passed in. Both
 * walk ProfileFields, so its order is the file format. The password takes its own path through
 * Cipher in both directions. Saving, deleting and listing share one rule for which files count as
 * profiles.
 */
#include "Profiles.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "Cipher.h"
#include "RecordReader.h"
#include "SettingFields.h"
#include "common/PathHelpers.h"
#include "common/Version.h"
#include "platform/FileErrors.h"
#include "platform/FileWriter.h"
#include "platform/FolderListing.h"

namespace zentrel::settings {

namespace {

constexpr const char* kExtension = ".pro";
/// Profile files hold the FTP password: owner read and write only.
constexpr mode_t kProfileMode = 0600;

/// Shows the refusal of an unusable name; true when the name may be used.
bool AcceptName(const std::string& name, platform::UserNotice& notice) {
    const std::string problem = ProfileNameProblem(name);
    if (problem.empty()) return true;
    notice.ShowMessage("Error: " + problem);
    return false;
}

/// The files of the data folder (regular files and links to them); none when it cannot be read.
std::vector<platform::LocalFile> DataFiles(const common::Program& program) {
    const std::string folder = program.dataFolder.string();
    try {
        return platform::ListFolder(platform::OpenFolder(folder, folder), folder).files;
    } catch (const common::RunError&) {
        return {};
    }
}

}  // namespace

std::string ProfileNameProblem(const std::string& name) {
    if (name.empty()) return "A profile name cannot be empty";
    // The explicit length of 3 keeps the NUL byte in the search set; built from the bare literal,
    // the string would end before it.
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos || name == "." ||
        name == "..") {
        return "A profile name cannot contain \"/\", \"\\\" or a NUL byte, nor be \".\" or \"..\"";
    }
    return {};
}

bool IsProfileFile(const std::string& file) {
    // More than four characters are required, so a file called just ".pro" has no name in front of
    // the extension and is no profile.
    return file.size() > 4 && common::UpperCase(file.substr(file.size() - 4)) == ".PRO";
}

std::filesystem::path ProfilePath(const common::Program& program, const std::string& name) {
    // The name is not checked here. SaveProfile and DeleteProfile check it first, because a name
    // that begins with "/" would replace the data folder in the joined path instead of extending
    // it.
    std::filesystem::path exact = program.dataFolder / (name + kExtension);
    std::error_code error;
    if (std::filesystem::exists(exact, error)) return exact;
    // A file listed under this name with its extension in other letters (Big.PRO) is the one.
    for (const platform::LocalFile& file : DataFiles(program)) {
        // For the name Big, the file Big.PRO matches: 7 - 4 is 3 and the first three bytes agree.
        // Only the extension is compared without regard to case, so big.PRO is another profile.
        if (IsProfileFile(file.name) && file.name.size() - 4 == name.size() &&
            file.name.compare(0, name.size(), name) == 0) {
            return program.dataFolder / file.name;
        }
    }
    // Nothing exists under this name yet, so a first save creates the file with the lower-case
    // extension.
    return exact;
}

void ReadProfileText(common::Program& program, std::string text) {
    RecordReader reader(std::move(text));
    // Values are assigned by position and the key in front of "=" is not compared, so a record
    // added, dropped or moved in ProfileFields shifts the meaning of existing files. Each field is
    // stored as soon as it is read, which is why a failure halfway leaves the earlier ones
    // changed.
    for (const SettingField& field : ProfileFields()) {
        if (field.IsPassword()) {
            const std::string scrambled = reader.ReadSettingText();
            // An empty record stands for no password, matching what EncryptPassword writes for
            // one, so the cipher is not run on it.
            if (scrambled.empty()) {
                program.profile.USER_PASSWORD.clear();
            } else {
                DecryptPassword(program, scrambled);
            }
        } else if (std::string* value = field.Text(program)) {
            *value = reader.ReadSettingText();
        } else {
            *field.Number(program) = reader.ReadSettingValue();
        }
    }
}

void ReadProfile(common::Program& program, const std::filesystem::path& path) {
    try {
        ReadProfileText(program, platform::ReadWholeFile(path));
    } catch (const common::RunError&) {
        // Reading ends silently; the settings read so far keep their new values.
    }
}

bool SaveProfile(const common::Program& program, const std::string& name,
                 platform::UserNotice& notice) {
    if (name.empty()) return false;
    // Refused before anything is written: the file on disk keeps its last good content.
    if (const std::string refusal = ProfileRefusal(program, name); !refusal.empty()) {
        notice.ShowMessage(refusal);
        return false;
    }
    std::string out;
    for (const SettingField& field : ProfileFields()) {
        out += field.Record();
        out += field.IsPassword() ? EncryptPassword(program) : field.Value(program);
        out += "\r\n";
    }
    const std::filesystem::path path = ProfilePath(program, name);
    try {
        platform::ReplaceFile(path, out, kProfileMode);
    } catch (const common::RunError& error) {
        notice.ShowMessage("Error: " + error.Description() + " (" + path.string() + ")");
        return false;
    }
    return true;
}

std::string ProfileRefusal(const common::Program& program, const std::string& name) {
    if (const std::string problem = ProfileNameProblem(name); !problem.empty()) {
        return "Error: " + problem;
    }
    for (const SettingField& field : ProfileFields()) {
        const std::string* text = field.Text(program);
        // The password is exempt because its plain text never reaches the file; SaveProfile writes
        // the scrambled form.
        if (text == nullptr || field.IsPassword()) continue;
        if (const std::string problem = UnstorableValue(field.key, *text); !problem.empty()) {
            std::string message = "Error: " + problem;
            message += ", which a profile file cannot store; the profile ";
            message += name;
            message += " was not saved";
            return message;
        }
    }
    return {};
}

bool DeleteProfile(const common::Program& program, const std::string& name,
                   platform::UserNotice& notice) {
    // An empty name fails without a message, while any other unusable name is explained to the
    // user by AcceptName.
    if (name.empty() || !AcceptName(name, notice)) return false;
    if (::unlink(ProfilePath(program, name).c_str()) != 0) {
        notice.ShowMessage("Error: " + platform::FileError(errno).Description());
        return false;
    }
    return true;
}

std::vector<std::string> LoadProfileList(const common::Program& program) {
    std::vector<std::string> names;
    for (const platform::LocalFile& file : DataFiles(program)) {
        if (IsProfileFile(file.name)) names.push_back(file.name.substr(0, file.name.size() - 4));
    }
    // Byte order keeps the list the same on every run. Big.pro and Big.PRO are one name,
    // listed once; ProfilePath picks Big.pro.
    std::sort(names.begin(), names.end());
    // std::unique drops only neighbouring repeats, so it relies on the sort above.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string EncryptPassword(const common::Program& program) {
    if (program.profile.USER_PASSWORD.empty()) return {};
    Cipher cipher;
    // DecryptPassword uses the same key, so a changed kAppTitle would no longer match the
    // passwords already stored in profiles.
    cipher.KeyString(common::kAppTitle);
    cipher.Text(program.profile.USER_PASSWORD);
    cipher.DoXor();
    cipher.Stretch();
    return cipher.Text();
}

void DecryptPassword(common::Program& program, const std::string& encryptedPassword) {
    Cipher cipher;
    cipher.KeyString(common::kAppTitle);
    cipher.Text(encryptedPassword);
    // The steps of EncryptPassword run backwards: Shrink reverses Stretch first, then DoXor with
    // the same key restores the text.
    cipher.Shrink();
    cipher.DoXor();
    // Assigned last, so a RunError raised by an earlier step leaves the previous password in
    // place.
    program.profile.USER_PASSWORD = cipher.Text();
}

}  // namespace zentrel::settings
