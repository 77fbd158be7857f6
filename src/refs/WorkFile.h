#pragma once

#include <filesystem>
#include <string>

namespace zentrel::refs {

/// The whole content of file as bytes; a file that cannot be opened or read raises RunError.
std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace zentrel::refs
