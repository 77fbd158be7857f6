#pragma once

#include <sys/types.h>
#include <filesystem>
#include <string>

#include "common/RunError.h"

namespace zentrel::settings {

/// The RunError of a failed system call on a file (errno value), with the number and the
/// description that the program shows for it.
common::RunError FileError(int errnum);
/// The whole content of a file; RunError when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);
/// Writes content to a new file in the same folder and renames it over path, so a failure
/// leaves the previous file whole. mode: permission of a new file (before the umask).
/// RunError on failure.
void ReplaceFile(const std::filesystem::path& path, const std::string& content, mode_t mode);

}  // namespace zentrel::settings
