// The run's store of trusted certificates against a real FTPS server: the system's bundle file
// is read only when a chain needs it, and a chain it completes is trusted as before.

#include "platform/CertificateStore.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/CurlSupport.h"
#include "platform/TlsVerifier.h"
#include "support/CaseNames.h"
#include "support/Servers.h"
#include "support/TempFolder.h"

namespace zentrel::platform {
namespace {

using testsupport::TestCertificates;

// One arrangement of trusted certificates, with the expected verdict on the server and whether the
// bundle should have been read.
struct StoreCase {
    const char* name;
    // TLS_CA_FILE and the system's bundle, as files of the test certificates ("" for none).
    const char* caFile;
    const char* bundle;
    bool trusted;
    bool bundleRead;
};

// An empty name stays an empty path, which stands for no file; joining it to the folder would name
// the folder itself.
std::string Certificates(const char* file) {
    return *file == '\0' ? "" : (TestCertificates() / file).string();
}

class CertificateStoreTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(CertificateStoreTest, TheBundleIsReadOnlyForAChainThatNeedsIt) {
    const StoreCase& c = GetParam();
    testsupport::TempFolder root;
    testsupport::FtpServerOptions options;
    options.root = root.Path();
    options.tls = "explicit";
    const testsupport::FtpServer server(options);
    EnsureCurlInitialised();
    // The test keeps its own share of the store, so it can ask HasBundle after the connection is
    // over.
    auto store = std::make_shared<CertificateStore>(Certificates(c.caFile),
                                                    SystemAuthorities{Certificates(c.bundle), ""});
    TlsVerifier verifier;
    verifier.Configure("127.0.0.1", store, "");
    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    const std::string url = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/";
    const std::string login = options.user + ":" + options.password;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERPWD, login.c_str());
    // TLS is required for the control and the data connection; curl fails rather than going on in
    // plain text.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // No listing is fetched: the handshake and the login are enough to judge the chain.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    // The verifier has to be installed before the transfer starts, because the chain is judged
    // during the handshake.
    verifier.Install(curl);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    EXPECT_EQ(result == CURLE_OK, c.trusted) << curl_easy_strerror(result);
    // HasBundle tells that the bundle was consulted, not that it held anything: the case without a
    // bundle expects true as well.
    EXPECT_EQ(store->HasBundle(), c.bundleRead);
    if (!c.trusted) {
        EXPECT_NE(verifier.Refusal().find("issued by an authority this system does not trust"),
                  std::string::npos)
            << verifier.Refusal();
    }
}

// In the first case the chain is complete from TLS_CA_FILE, so the bundle stays unread. In the
// others the verifier has to turn to the bundle, and trust depends on whether the authority is in
// it.
INSTANTIATE_TEST_SUITE_P(
    Stores, CertificateStoreTest,
    ::testing::Values(StoreCase{"authority in TLS_CA_FILE", "ca.pem", "self.pem", true, false},
                      StoreCase{"authority in the bundle", "", "ca.pem", true, true},
                      StoreCase{"authority nowhere", "", "self.pem", false, true},
                      StoreCase{"no bundle", "", "", false, true}),
    [](const auto& info) { return test::CaseName(info.param.name); });

}  // namespace
}  // namespace zentrel::platform
