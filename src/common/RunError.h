#pragma once

#include <stdexcept>
#include <string>

namespace zentrel::common {

/// A failure of the outside world: a number and a description, caught at the error traps.
class RunError : public std::runtime_error {
public:
    RunError(long number, std::string description)
        : std::runtime_error(description),
          m_number(number),
          m_description(std::move(description)) {}
    long Number() const { return m_number; }
    const std::string& Description() const { return m_description; }

private:
    long m_number;
    std::string m_description;
};

/// Numbers of the failures the program raises itself.
namespace errors {
inline constexpr long kOverflow = 6;
inline constexpr long kOutOfMemory = 7;
inline constexpr long kInternalError = 51;
inline constexpr long kFileNotFound = 53;
inline constexpr long kBadFileMode = 54;
inline constexpr long kDiskFull = 61;
inline constexpr long kInputPastEnd = 62;
inline constexpr long kPathNotFound = 76;
inline constexpr long kPermissionDenied = 70;
inline constexpr long kFileIo = 75;
inline constexpr long kInvalidArgument = 5;
}  // namespace errors

}  // namespace zentrel::common
