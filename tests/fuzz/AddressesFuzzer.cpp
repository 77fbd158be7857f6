// The readers of addresses a user or a profile gives: HOST_NAME with its scheme and port, the
// pinned fingerprints and a file:// start path. The first byte chooses the reader.

#include <cstddef>
#include <cstdint>
#include <string>

#include "CliSupport.h"
#include "StartPage.h"
#include "common/HostAddress.h"
#include "platform/HostTrust.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentrel;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            common::ParseHostName(text);
            common::SplitHostPort(text);
            break;
        case 1: {
            // The list and the fingerprint are the two halves, split at the first line break.
            const std::size_t split = text.find('\n');
            const std::string list = text.substr(0, split);
            const std::string fingerprint =
                split == std::string::npos ? "" : text.substr(split + 1);
            platform::FingerprintListed(list, "127.0.0.1", fingerprint);
            platform::FingerprintListed(platform::PinFingerprint(list, "ftp.example", fingerprint),
                                        "FTP.example", fingerprint);
            break;
        }
        default:
            // An address on another host is the user's mistake, told as such.
            try {
                cli::FileUrlPath(text);
            } catch (const cli::UsageError&) {
            }
            break;
    }
    return 0;
}
