#pragma once

#include <string>
#include <vector>

#include "common/Program.h"

namespace zentrel::settings {

/// A setting stored as a keyed record after IGNORECASE in Zentrel.ini. Each is written only
/// when it differs from its default, so files without it (and older files) keep the default.
struct TrailingSetting {
    const char* key;
    /// Sets the value from text as a user writes it; an error text when it is not valid.
    std::string (*apply)(common::Program& program, const std::string& value);
    /// Sets the value from its record as settings files are read: a number outside its range
    /// gives the nearest end of it; RunError when a 32-bit number does not fit.
    void (*read)(common::Program& program, const std::string& value);
    /// The value as written to the file.
    std::string (*text)(const common::Program& program);
    bool (*isDefault)(const common::Program& program);
    /// The values apply takes, for help texts: "1 to 64", "text".
    std::string (*range)();
};

/// LIST_MAXIMUM, TRANSFER_MAXIMUM, CHECK_FRAGMENTS, URL_PARALLEL, JOBS, FTP_CONNECTIONS,
/// TLS_CA_FILE, TLS_FINGERPRINTS, SSH_KEY_FILE, LOW_SPEED_BYTES, WEB_CONNECTIONS, WEB_ROBOTS
/// and WEB_FILES, in file order.
const std::vector<TrailingSetting>& TrailingSettings();

}  // namespace zentrel::settings
