#pragma once

#include <exception>
#include <memory>
#include <string>

namespace zentrel::common {

/// A failure of the outside world: a number and a description, caught at the error traps.
/// The description is kept once, whole (what() stops at a NUL byte), and shared by copies, so
/// copying the failure cannot throw.
class RunError : public std::exception {
public:
    RunError(long number, std::string description)
        : m_number(number),
          m_description(std::make_shared<const std::string>(std::move(description))) {}
    long Number() const { return m_number; }
    const std::string& Description() const { return *m_description; }
    const char* what() const noexcept override { return m_description->c_str(); }

private:
    long m_number;
    std::shared_ptr<const std::string> m_description;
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
