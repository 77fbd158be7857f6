#pragma once

#include <optional>
#include <string>

#include "common/Program.h"

namespace zentrel::cli {

/// Makes a local START_PATH one the run can start from: a file: address becomes its path, a
/// relative path is taken from the working directory, and a folder means its index page.
/// Returns why there is no readable start page ("the path: the reason"), or nullopt.
/// UsageError for a file: address on another host. Remote start paths are left alone.
std::optional<std::string> ResolveStartPage(common::Program& program);

/// The local path of a file: address (file:/path, file:///path or file://localhost/path,
/// percent escapes decoded); text itself otherwise. UsageError naming any other host.
std::string FileUrlPath(const std::string& text);

}  // namespace zentrel::cli
