#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "FileDescriptor.h"

namespace zentrel::platform {

/// The native path of a local path in backslash or slash form; "" is the working folder.
std::filesystem::path NativePath(const std::string& path);

/// Whether a symbolic link at the last name of a path is followed or refused.
enum class Links { Follow, Refuse };

/// Opens a regular file for reading. A FIFO or device is refused without waiting on it, as is a
/// link when links is Refuse. RunError on failure.
FileDescriptor OpenRegularFile(const std::filesystem::path& path, Links links = Links::Follow);
/// The whole content of a regular file as bytes (see OpenRegularFile); RunError on failure.
std::string ReadWholeFile(const std::filesystem::path& path, Links links = Links::Follow);
/// The same into bytes, reusing its room: only room beyond what it held before is cleared
/// before the read, so a buffer kept from page to page is read into as it is. What bytes
/// holds after a failure is unspecified.
void ReadWholeFile(const std::filesystem::path& path, std::string& bytes,
                   Links links = Links::Follow);

/// Creates or empties path as a regular file for writing, never through a symbolic link and
/// never waiting on a FIFO. RunError on failure.
FileDescriptor CreateRegularFile(const std::filesystem::path& path, mode_t mode = 0666);
/// Appends bytes to the regular file path, created when missing; a FIFO or device there is
/// refused without waiting on it. RunError on failure.
void AppendToFile(const std::filesystem::path& path, std::string_view bytes);
/// Writes all of bytes to fd; false with errno set when it cannot.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace zentrel::platform
