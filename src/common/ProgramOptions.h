#pragma once

#include <cstdint>
#include <string>

namespace zentrel::common {

/// Default of LIST_MAXIMUM, the size at which a result list ends the run: a guard against a
/// runaway run, above the lists of any site of a few million files and references (ten million
/// references take about 1.8 GB, ten million files about 6.3 GB).
inline constexpr std::int32_t kDefaultListMaximum = 10'000'000;
/// The smallest LIST_MAXIMUM the settings take.
inline constexpr std::int32_t kLowestListMaximum = 31000;
/// Default of TRANSFER_MAXIMUM: the most bytes one listing or file of the host may bring.
inline constexpr std::int64_t kDefaultTransferMaximum = 64LL * 1024 * 1024;
/// The smallest TRANSFER_MAXIMUM: a page or listing of a few KiB must always fit.
inline constexpr std::int64_t kLowestTransferMaximum = std::int64_t{64} * 1024;
/// Default and highest value of URL_PARALLEL: web addresses asked at once.
inline constexpr std::int16_t kDefaultUrlParallel = 8;
inline constexpr std::int16_t kMaximumUrlParallel = 64;
/// Default of LOW_SPEED_BYTES: a host transfer that moves fewer bytes in 30 s has stalled.
inline constexpr std::int32_t kDefaultLowSpeedBytes = 1024;
/// Default and highest value of FTP_CONNECTIONS: connections to the host during a run.
inline constexpr std::int16_t kDefaultFtpConnections = 4;
inline constexpr std::int16_t kMaximumFtpConnections = 16;
/// Default and highest value of WEB_CONNECTIONS: requests to the site's server at once.
inline constexpr std::int16_t kDefaultWebConnections = 8;
inline constexpr std::int16_t kMaximumWebConnections = 64;

/// The settings of Zentrel.ini. On/off values are 16-bit, 1 for on.
struct ProgramOptions {
    std::int16_t SAVE_DIRECTORY = 1;
    std::int16_t SAVE_FILE = 1;
    std::int16_t SAVE_MESSAGES = 0;
    std::int16_t SAVE_REFERENCES = 1;
    std::int16_t SAVE_UNUSED = 1;
    std::int16_t SAVE_INVALID = 1;
    std::int16_t SAVE_IGNORED = 1;
    std::int16_t SAVE_DUPLICATE = 1;
    std::int16_t TRACE_WINDOW = 0;
    std::int16_t SOUND = 0;
    std::int16_t CHECK_VERSION = 0;
    std::int16_t LOG_FILE = 0;
    std::int16_t DEBUG = 0;
    /// Shared with the site profile: a loaded profile replaces it.
    std::int16_t IGNORE_VALUE = 1;
    std::int16_t IGNORECASE = 1;
    /// Size at which a result list ends the run (at least kLowestListMaximum).
    std::int32_t LIST_MAXIMUM = kDefaultListMaximum;
    /// Most bytes one listing or file of the host may bring; a hostile host sending without
    /// end has the transfer cut off there.
    std::int64_t TRANSFER_MAXIMUM = kDefaultTransferMaximum;
    /// 1: a reference page.html#name must name an anchor of that page.
    std::int16_t CHECK_FRAGMENTS = 0;
    /// Web addresses asked at once by the URL check (1 to 64).
    std::int16_t URL_PARALLEL = kDefaultUrlParallel;
    /// Threads that read pages ahead of the crawl: 0 one per core, 1 the serial run.
    std::int16_t JOBS = 0;
    /// Connections to the host during a remote run (1 to 16), one login each: they list
    /// folders and fetch pages ahead of the scan; 1 is a single connection.
    std::int16_t FTP_CONNECTIONS = kDefaultFtpConnections;
    /// Fewest bytes a host listing or file must move in each 30 s; a slower host has stalled
    /// and ends the run.
    std::int32_t LOW_SPEED_BYTES = kDefaultLowSpeedBytes;
    /// The user's display masks as typed, comma-separated.
    std::string FileMaskText;
    /// A PEM file of certificates trusted besides the system's (FTPS).
    std::string TLS_CA_FILE;
    /// SHA-256 fingerprints of host certificates trusted as they are (FTPS), separated by
    /// blanks or ";".
    std::string TLS_FINGERPRINTS;
    /// The private key file for SFTP logins (else the password, or the user's own keys).
    std::string SSH_KEY_FILE;
    /// Web mode: requests to the site's server at once (1 to 64), over kept-alive connections
    /// or the streams of one HTTP/2 connection.
    std::int16_t WEB_CONNECTIONS = kDefaultWebConnections;
    /// Web mode: 1 keeps the crawl out of what the site's robots.txt disallows for Zentrel.
    std::int16_t WEB_ROBOTS = 1;
    /// Web mode: the site's files beside the live site, a local folder or the name of a
    /// stored profile; empty for none.
    std::string WEB_FILES;
};

}  // namespace zentrel::common
