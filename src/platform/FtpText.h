#pragma once

#include <cstdint>
#include <string>

#include "common/HostAddress.h"

namespace zentrel::platform {

/// True when text holds CR, LF or NUL: such a value would end an FTP command early.
bool HasLineBreak(const std::string& text);

/// The address of a host path in the protocol's scheme (ftp://, ftps://). curl turns "%2F" into
/// the leading "/" of an absolute host path. Every other byte outside the unreserved set is
/// percent-encoded.
std::string FtpUrl(common::Protocol protocol, const std::string& host, std::uint16_t port,
                   const std::string& hostPath);
/// The URL scheme of a protocol, also its name for CURLOPT_PROTOCOLS_STR.
const char* UrlScheme(common::Protocol protocol);

/// A final reply line: three digits and a blank (a "257-" line continues the reply).
bool IsFinalReply(const std::string& line);

/// True when a reply line announces a refusal (4xx or 5xx).
bool IsRefusal(const std::string& line);

/// True when a FEAT reply line offers AUTH TLS (RFC 4217).
bool OffersTls(const std::string& featLine);

/// True when a FEAT reply line offers MLST, and so MLSD (RFC 3659).
bool OffersMlsd(const std::string& featLine);

/// True when a line of the Unix long format names the file or link name itself: what some
/// hosts (pyftpdlib) answer to a listing of a file's path with a trailing "/".
bool ListsFileItself(const std::string& line, const std::string& name);

}  // namespace zentrel::platform
