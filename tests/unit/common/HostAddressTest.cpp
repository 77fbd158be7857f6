/*
 * Checks how a typed host name is split into protocol, host and port. ParseHostName takes the
 * protocol from the scheme, EffectivePort turns the port stored in a profile into the one to
 * connect to, HostNameWith reverses the parsing, and SplitHostPort cuts a port off the end while
 * leaving the scheme in place.
 */
#include "common/HostAddress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include "support/CaseNames.h"

namespace zentrel::common {
namespace {

struct HostCase {
    const char* hostName;
    Protocol protocol;
    const char* host;
    std::int16_t profilePort;
    std::uint16_t port;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// HostCase.
void PrintTo(const HostCase& c, std::ostream* os) {
    *os << c.hostName << " port " << c.profilePort;
}

class HostAddressTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostAddressTest, SchemePicksProtocolAndDefaultPort) {
    const HostCase& c = GetParam();
    const HostAddress address = ParseHostName(c.hostName);
    EXPECT_EQ(address.protocol, c.protocol);
    EXPECT_EQ(address.host, c.host);
    EXPECT_EQ(EffectivePort(address.protocol, c.profilePort), c.port);
}

// A stored 21 gives way to the default of the scheme, 990 for ftps and 22 for sftp, while 2222 is
// kept. The stored port is a signed 16-bit number, so -19275 stands for -19275 + 65536 = 46261.
INSTANTIATE_TEST_SUITE_P(
    Schemes, HostAddressTest,
    ::testing::Values(
        HostCase{"ftp.example.com", Protocol::Ftp, "ftp.example.com", 21, 21},
        HostCase{"FTP://ftp.example.com", Protocol::Ftp, "ftp.example.com", 21, 21},
        HostCase{"ftpes://ftp.example.com", Protocol::FtpesExplicitTls, "ftp.example.com", 21, 21},
        HostCase{"ftps://ftp.example.com", Protocol::FtpsImplicitTls, "ftp.example.com", 21, 990},
        HostCase{"sftp://example.com/", Protocol::Sftp, "example.com", 21, 22},
        HostCase{"sftp://example.com", Protocol::Sftp, "example.com", 2222, 2222},
        // Ports above 32767 are stored with the sign bit.
        HostCase{"ftps://10.0.0.1", Protocol::FtpsImplicitTls, "10.0.0.1", -19275, 46261},
        HostCase{"", Protocol::Ftp, "", 21, 21}),
    zentrel::test::PrintedName{});

TEST(HostAddress, HostNameWithPutsTheSchemeBack) {
    for (Protocol p :
         {Protocol::Ftp, Protocol::FtpesExplicitTls, Protocol::FtpsImplicitTls, Protocol::Sftp}) {
        const HostAddress address = ParseHostName(HostNameWith(p, "h.example"));
        EXPECT_EQ(address.protocol, p);
        EXPECT_EQ(address.host, "h.example");
    }
}

TEST(HostAddress, SplitHostPortTakesAPortAfterTheHost) {
    struct Case {
        const char* hostName;
        const char* host;
        std::optional<std::uint16_t> port;
    };
    // A bare "::1" has no port although it contains colons; an IPv6 address needs brackets before
    // a port can follow. The slash after a port is dropped together with it.
    for (const Case& c :
         {Case{"ftp.example.com", "ftp.example.com", {}},
          Case{"ftp.example.com:2121", "ftp.example.com", 2121},
          Case{"ftps://10.0.0.1:46261/", "ftps://10.0.0.1", 46261}, Case{"[::1]:990", "[::1]", 990},
          Case{"::1", "::1", {}}, Case{"sftp://example.com", "sftp://example.com", {}}}) {
        const auto split = SplitHostPort(c.hostName);
        ASSERT_TRUE(split) << c.hostName;
        EXPECT_EQ(split->hostName, c.host);
        EXPECT_EQ(split->port, c.port) << c.hostName;
    }
    // A port must be a number from 1 to 65535 and needs a host before it; otherwise the result is
    // empty.
    for (const char* wrong : {"host:ftp", "host:0", "host:65536", ":21", "host:"})
        EXPECT_FALSE(SplitHostPort(wrong)) << wrong;
}

}  // namespace
}  // namespace zentrel::common
