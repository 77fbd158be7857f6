// The FTP component against a host on 127.0.0.1 that answers with the input: replies of any
// shape to any command, and listings and files as the data connection brings them.
//
// The first part lists what to do, a line each: "list DIR", "get PATH" or "isdir PATH".
// "@@ reply CMD" is the host's reply to the command CMD (the greeting for CMD "GREETING");
// "@@ data CMD" is what the data connection of LIST, MLSD, NLST or RETR brings. Commands the
// input leaves out get a plain, willing reply.

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzParts.h"
#include "LoopbackServer.h"
#include "common/RunError.h"
#include "platform/CurlFtp.h"

namespace {

using namespace zentrel;

struct Script {
    std::map<std::string, std::string> replies;
    std::map<std::string, std::string> data;
};

std::string Reply(const Script& script, const std::string& command, const std::string& plain) {
    const auto found = script.replies.find(command);
    if (found == script.replies.end()) return plain;
    std::string reply;
    for (const std::string& line : fuzz::Lines(found->second)) reply += line + "\r\n";
    return reply.empty() ? plain : reply;
}

/// One control connection: the dialogue, with a data listener opened for each EPSV or PASV.
void Converse(const Script& script, int control) {
    fuzz::WriteAll(control, Reply(script, "GREETING", "220 ready\r\n"));
    int dataListener = -1;
    for (int turn = 0; turn < 64; ++turn) {
        const std::string line = fuzz::ReadUntil(control, "\r\n", 300);
        if (line.empty()) break;
        std::string command = line.substr(0, line.find_first_of(" \r\n"));
        std::transform(command.begin(), command.end(), command.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        const bool transfer =
            command == "LIST" || command == "MLSD" || command == "NLST" || command == "RETR";
        if (command == "EPSV" || command == "PASV") {
            if (dataListener >= 0) close(dataListener);
            std::uint16_t port = 0;
            dataListener = fuzz::ListenOnLoopback(port);
            const std::string plain =
                command == "EPSV" ? "229 Entering (|||" + std::to_string(port) + "|)\r\n"
                                  : "227 Entering (127,0,0,1," + std::to_string(port / 256) + "," +
                                        std::to_string(port % 256) + ")\r\n";
            fuzz::WriteAll(control, Reply(script, command, plain));
        } else if (transfer) {
            fuzz::WriteAll(control, "150 here it comes\r\n");
            const int data = dataListener < 0 ? -1 : fuzz::AcceptWithin(dataListener, 500);
            if (data >= 0) {
                const auto bytes = script.data.find(command);
                if (bytes != script.data.end()) fuzz::WriteAll(data, bytes->second);
                close(data);
            }
            fuzz::WriteAll(control, Reply(script, command, "226 done\r\n"));
        } else if (command == "QUIT") {
            fuzz::WriteAll(control, Reply(script, command, "221 bye\r\n"));
            break;
        } else {
            const std::string plain = command == "USER"   ? "331 password\r\n"
                                      : command == "PASS" ? "230 in\r\n"
                                      : command == "PWD"  ? "257 \"/\"\r\n"
                                      : command == "SIZE" ? "550 no size\r\n"
                                                          : "200 ok\r\n";
            fuzz::WriteAll(control, Reply(script, command, plain));
        }
    }
    if (dataListener >= 0) close(dataListener);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::SplitParts({reinterpret_cast<const char*>(data), size});
    Script script;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view kind = fuzz::HeaderKind(parts[i].header);
        const std::string command = fuzz::HeaderArgument(parts[i].header);
        if (kind == "reply") script.replies[command] = std::string(parts[i].body);
        if (kind == "data") script.data[command] = std::string(parts[i].body);
    }
    fuzz::LoopbackServer host([&](int socket) { Converse(script, socket); });
    platform::FtpLimits limits;
    limits.connectSeconds = 2;
    limits.responseSeconds = 2;
    limits.lowSpeedSeconds = 2;
    limits.maxLineBytes = 1024;
    platform::CurlFtp ftp(limits);
    ftp.SetFtpHost("127.0.0.1");
    ftp.SetFtpPort(static_cast<std::int16_t>(host.Port()));
    ftp.SetFtpUser("me");
    ftp.SetFtpPassword("secret");
    ftp.SetTransferMaximum(64 * 1024);
    try {
        ftp.FtpConnect();
        int steps = 0;
        for (const std::string& line : fuzz::Lines(parts.front().body)) {
            if (++steps > 8) break;
            const std::string argument = line.substr(std::min(line.find(' '), line.size()));
            const std::string path = argument.empty() ? "/" : argument.substr(1);
            try {
                if (line.rfind("list", 0) == 0)
                    ftp.FtpList(path);
                else if (line.rfind("get", 0) == 0)
                    ftp.FtpGetBytes(path);
                else if (line.rfind("isdir", 0) == 0)
                    ftp.FtpIsDirectory(path);
            } catch (const common::RunError&) {
                if (ftp.FtpConnected() != 1) break;
            }
        }
        ftp.FtpDisconnect();
    } catch (const common::RunError&) {
    }
    return 0;
}
