#pragma once

#include <cstdint>
#include <string>

namespace zentrel::common {

/// The settings of one site profile (.pro file), in file order.
/// IGNORE_VALUE is not here: it is stored once, in ProgramOptions.
struct SiteProfile {
    std::string HOST_NAME;
    std::string USER_NAME;
    std::string START_PATH;
    std::string ACCOUNT_NAME;
    std::string USER_PASSWORD;
    std::int16_t GET_STATS = 0;
    std::int16_t CHECK_DUPES = 0;
    std::int16_t IGNORE_TOPICS = 0;
    std::int16_t IGNORE_CGI = 0;
    std::int16_t CHECK_URL = 0;
    std::int16_t MAX_LEVELS = 0;
    std::int16_t START_COL = 0;
    std::int16_t END_COL = 0;
    std::int16_t HOST_PORT = 0;
    std::int16_t DISABLE_PASV = 0;
    std::int16_t UPPER_LEVELS = 0;
    /// A new profile follows root-relative references, which today's sites use throughout.
    std::int16_t ROOT_LEVEL = 1;
    std::string HOST_ALIAS;

    /// Local mode: the start path holds a "\\", or there is no host (a native path).
    bool LocalMode() const {
        return START_PATH.find('\\') != std::string::npos || HOST_NAME.empty();
    }
};

}  // namespace zentrel::common
