#pragma once

namespace zentrel::common {

/// The application title: captions, message boxes, report and trace headers, scrambler key.
inline constexpr const char* kAppTitle = "Zentrel";
inline constexpr int kVersionMajor = 3;
inline constexpr int kVersionMinor = 5;
inline constexpr int kVersionRevision = 0;
/// "3.5.0"
inline constexpr const char* kVersionText = "3.5.0";

}  // namespace zentrel::common
