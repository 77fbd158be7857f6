// TLS_FINGERPRINTS entries: bare fingerprints trust a certificate at every host, entries with
// "@host" at that host only; pinning replaces what the list held for that host.
#include <gtest/gtest.h>

#include "platform/HostTrust.h"

namespace zentrel::platform {
namespace {

// Written with colons and capitals, while some lists below spell the same print as abcdef01, so a
// match there also shows that colons and letter case do not count.
constexpr const char* kPrint = "AB:CD:EF:01";

struct ListedCase {
    const char* name;
    const char* list;
    const char* host;
    bool listed;
};

void PrintTo(const ListedCase& c, std::ostream* os) { *os << c.name; }

class FingerprintListedTest : public ::testing::TestWithParam<ListedCase> {};

TEST_P(FingerprintListedTest, MatchesByHost) {
    const ListedCase& c = GetParam();
    EXPECT_EQ(FingerprintListed(c.list, c.host, kPrint), c.listed) << c.list;
}

// One list separates its entries with a space, another with a semicolon. In the IPv6 case print
// and host both contain colons, so it is the "@" that has to divide them.
INSTANTIATE_TEST_SUITE_P(
    Lists, FingerprintListedTest,
    ::testing::Values(
        ListedCase{"BareAtAnyHost", "11:22 abcdef01", "ftp.example", true},
        ListedCase{"BoundToItsHost", "AB:CD:EF:01@ftp.example", "ftp.example", true},
        ListedCase{"HostInAnyCase", "abcdef01@FTP.Example", "ftp.example", true},
        ListedCase{"BoundToAnotherHost", "AB:CD:EF:01@other.example", "ftp.example", false},
        ListedCase{"OtherPrintForTheHost", "11:22@ftp.example;AB:CD:EF:01@x", "ftp.example", false},
        ListedCase{"AnEmptyPrintBeforeTheHost", "@ftp.example", "ftp.example", false},
        ListedCase{"Ipv6Host", "AB:CD:EF:01@::1", "::1", true}),
    [](const ::testing::TestParamInfo<ListedCase>& info) { return std::string(info.param.name); });

TEST(PinFingerprintTest, ReplacesThePinsOfThatHostOnly) {
    const std::string list = "11:22 33:44@ftp.example;55:66@other.example";
    // The given host differs in letter case from the listed one, yet 33:44 goes. The bare 11:22
    // and the entry of the other host stay, the semicolon comes out as a space, and the new entry
    // is appended with the host spelled as given.
    const std::string pinned = PinFingerprint(list, "FTP.example", kPrint);
    EXPECT_EQ(pinned, std::string("11:22 55:66@other.example ") + kPrint + "@FTP.example");
    EXPECT_TRUE(FingerprintListed(pinned, "ftp.example", kPrint));
    EXPECT_FALSE(FingerprintListed(pinned, "ftp.example", "33:44"));
    EXPECT_FALSE(FingerprintListed(pinned, "other.example", kPrint));
    EXPECT_TRUE(HostPinned(pinned, "ftp.example"));
    // A bare print is accepted at the host but does not make the host pinned.
    EXPECT_FALSE(HostPinned("11:22", "ftp.example"));
    // An empty list yields the entry alone, with no separator in front.
    EXPECT_EQ(PinFingerprint("", "h", kPrint), std::string(kPrint) + "@h");
}

}  // namespace
}  // namespace zentrel::platform
