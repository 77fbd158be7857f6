#pragma once

#include <curl/curl.h>
#include <openssl/obj_mac.h>
#include <openssl/types.h>

#include <memory>
#include <optional>
#include <string>

#include "CertificateStore.h"
#include "HostTrust.h"

namespace zentrel::platform {

/// Checks the host's certificate on every TLS connection of an FTPS session: the chain against
/// the system's certificate authorities and TLS_CA_FILE, the name against the host, or the
/// certificate's fingerprint against TLS_FINGERPRINTS. A refusal keeps the reason.
/// The key exchange group the host chose on the first connection is offered first on the
/// next ones, so that a data connection's handshake needs no second hello and no second key.
class TlsVerifier {
public:
    /// Sets the host and the trust of the next connections: the run's certificates and the
    /// pinned fingerprints.
    void Configure(const std::string& host, std::shared_ptr<CertificateStore> store,
                   const std::string& fingerprints);
    /// Installs the check and the run's certificates on a curl handle (OpenSSL builds of libcurl).
    void Install(CURL* curl);
    /// Forgets the last refusal.
    void Reset() {
        m_refusal.clear();
        m_refused.reset();
    }
    /// Why the last connection was refused, or empty.
    const std::string& Refusal() const { return m_refusal; }
    /// The certificate the last connection refused, if it refused one.
    const std::optional<HostCertificate>& Refused() const { return m_refused; }

private:
    static CURLcode SslContext(CURL* curl, void* sslContext, void* self);
    static int Verify(X509_STORE_CTX* store, void* self);
    /// A chain that failed: 1 when its certificate is pinned, else 0 with the refusal kept.
    int Refuse(X509_STORE_CTX* store);
    static void HandshakeInfo(const SSL* ssl, int where, int);

    std::string m_host;
    std::shared_ptr<CertificateStore> m_store;
    std::string m_fingerprints;
    std::string m_refusal;
    std::optional<HostCertificate> m_refused;
    // The key exchange group the host chose in this session's first handshake.
    int m_group = NID_undef;
};

}  // namespace zentrel::platform
