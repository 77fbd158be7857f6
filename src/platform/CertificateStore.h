#pragma once

#include <curl/curl.h>
#include <openssl/types.h>

#include <mutex>
#include <string>
#include <utility>

namespace zentrel::platform {

/// Where the system keeps the authorities it trusts.
struct SystemAuthorities {
    /// A file of PEM certificates, read whole.
    std::string bundle;
    /// A folder of certificates under their hashed names, read as a chain needs them.
    std::string folder;
};

/// libcurl's authorities, the ones it would trust itself.
SystemAuthorities CurlAuthorities();

/// The certificates one run trusts, read once and shared by every TLS connection of the run:
/// reading the system's bundle for each data connection cost more CPU than the transfer.
/// The system's folder of authorities is looked up by name as needed; its bundle file, which
/// takes tens of milliseconds to read, only once a chain fails without it.
/// TLS sessions are not shared: each connection keeps its own, so that its data connections
/// resume the session of their own control connection, as vsftpd's require_ssl_reuse demands.
class CertificateStore {
public:
    /// caFile: the further trusted certificates (TLS_CA_FILE), empty for none.
    explicit CertificateStore(std::string caFile, SystemAuthorities system = CurlAuthorities())
        : m_caFile(std::move(caFile)), m_system(std::move(system)) {}
    ~CertificateStore();
    CertificateStore(const CertificateStore&) = delete;
    CertificateStore& operator=(const CertificateStore&) = delete;

    /// Makes curl read no certificates of its own for this handle: InstallStore gives them.
    static void Install(CURL* curl);
    /// Puts the certificates into a connection's TLS context: the system's authorities and
    /// caFile, read on first use. False, with the reason in refusal, when caFile cannot be
    /// read.
    bool InstallStore(SSL_CTX* context, std::string& refusal);
    /// Whether the system's bundle file has been read into the store (or there is none).
    bool HasBundle();
    /// Reads the system's bundle file into the store, once.
    void AddBundle();

private:
    std::string m_caFile;
    std::mutex m_mutex;
    X509_STORE* m_store = nullptr;
    std::string m_failure;
    SystemAuthorities m_system;
    bool m_bundleRead = false;
};

}  // namespace zentrel::platform
