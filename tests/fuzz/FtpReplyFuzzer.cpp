// FTP replies and the addresses built from host paths: each line of the input is read as a reply
// line (the login directory picked out of it) and used as a host path.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/HostAddress.h"
#include "platform/FtpText.h"
#include "platform/LineAssembler.h"
#include "scan/HostTrace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zentrel;
    platform::LineAssembler lines;
    const auto readLine = [](const std::string& line) {
        platform::IsFinalReply(line);
        platform::IsRefusal(line);
        platform::OffersTls(line);
        platform::OffersMlsd(line);
        std::string directory;
        if (scan::QuotedDirectory(line, directory)) scan::JoinHostPath(directory, "www/index.html");
        if (platform::HasLineBreak(line)) return;
        for (const common::Protocol protocol :
             {common::Protocol::Ftp, common::Protocol::FtpesExplicitTls,
              common::Protocol::FtpsImplicitTls}) {
            // An address never carries a byte that would end a command early.
            const std::string url = platform::FtpUrl(protocol, "ftp.example.com", 21, line);
            if (platform::HasLineBreak(url) || url.find(' ') != std::string::npos) std::abort();
        }
    };
    lines.Feed({reinterpret_cast<const char*>(data), size}, readLine);
    lines.Flush(readLine);
    return 0;
}
