#pragma once

#include <cstdint>
#include <string>

namespace zentrel::platform {

/// True when text holds CR, LF or NUL: such a value would end an FTP command early.
bool HasLineBreak(const std::string& text);

/// The ftp:// address of a host path. curl turns "%2F" into the leading "/" of an absolute
/// host path; every other byte outside the unreserved set is percent-encoded.
std::string FtpUrl(const std::string& host, std::uint16_t port, const std::string& hostPath);

/// A final reply line: three digits and a blank (a "257-" line continues the reply).
bool IsFinalReply(const std::string& line);

/// True when a reply line announces a refusal (4xx or 5xx).
bool IsRefusal(const std::string& line);

/// True when a FEAT reply line offers MLST, and so MLSD (RFC 3659).
bool OffersMlsd(const std::string& featLine);

}  // namespace zentrel::platform
