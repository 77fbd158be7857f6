/*
 * Works out where the program keeps its data and where its read-only assets lie, from the
 * environment, the password database and the location of the running executable. DataFolderPath
 * only chooses the data folder; ResolveDataFolder takes that choice and creates it on disk.
 */
#include "DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "common/RunError.h"

namespace zentrel::settings {

namespace {

namespace fs = std::filesystem;

/// An environment value that names an absolute folder, else "".
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // A relative value counts as unset, since it would make the folder depend on the directory the
    // program was started in. An empty value fails the same test.
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

fs::path HomeFolder() {
    std::string home = AbsoluteEnv("HOME");
    if (home.empty()) {
        if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir) {
            home = entry->pw_dir;
        }
    }
    if (home.empty()) {
        throw common::RunError(common::errors::kPathNotFound,
                               "No home folder: set HOME or give --home DIR");
    }
    return home;
}

}  // namespace

fs::path DataFolderPath(const std::optional<fs::path>& home) {
    if (home) return fs::absolute(*home).lexically_normal();
    // HomeFolder is called only when this variable gives nothing, so a missing home folder is no
    // error while it is set.
    if (const std::string config = AbsoluteEnv("XDG_CONFIG_HOME"); !config.empty()) {
        return (fs::path(config) / "zentrel").lexically_normal();
    }
    return (HomeFolder() / ".config" / "zentrel").lexically_normal();
}

fs::path ResolveDataFolder(const std::optional<fs::path>& home) {
    fs::path folder = DataFolderPath(home);
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        const std::string reason = error ? error.message() : "not a folder";
        throw common::RunError(common::errors::kPathNotFound,
                               "Cannot create the data folder " + folder.string() + ": " + reason);
    }
    return folder;
}

fs::path ResolveAssetFolder() {
    std::error_code error;
    fs::path exeFolder = fs::read_symlink("/proc/self/exe", error).parent_path();
    if (error) return fs::current_path(error);
    // Installed layout first, then the build tree, then the program's own folder.
    for (const fs::path& candidate :
         {exeFolder / ".." / "share" / "zentrel", exeFolder / "assets", exeFolder}) {
        // lexically_normal folds the "..": an executable in /usr/bin gives /usr/share/zentrel.
        if (fs::is_directory(candidate, error)) return candidate.lexically_normal();
    }
    return exeFolder;
}

}  // namespace zentrel::settings
