#pragma once

#include <curl/curl.h>
#include <openssl/types.h>

#include <mutex>
#include <string>
#include <utility>

namespace zentrel::platform {

/// The certificates one run trusts, read once and shared by every TLS connection of the run:
/// reading the system's bundle for each data connection cost more CPU than the transfer.
/// TLS sessions are not shared: each connection keeps its own, so that its data connections
/// resume the session of their own control connection, as vsftpd's require_ssl_reuse demands.
class CertificateStore {
public:
    /// caFile: the further trusted certificates (TLS_CA_FILE), empty for none.
    explicit CertificateStore(std::string caFile) : m_caFile(std::move(caFile)) {}
    ~CertificateStore();
    CertificateStore(const CertificateStore&) = delete;
    CertificateStore& operator=(const CertificateStore&) = delete;

    /// Makes curl read no certificates of its own for this handle: InstallStore gives them.
    static void Install(CURL* curl);
    /// Puts the certificates into a connection's TLS context: the system's authorities and
    /// caFile, read on first use. False, with the reason in refusal, when caFile cannot be
    /// read.
    bool InstallStore(SSL_CTX* context, std::string& refusal);

private:
    std::string m_caFile;
    std::mutex m_mutex;
    X509_STORE* m_store = nullptr;
    std::string m_failure;
};

}  // namespace zentrel::platform
