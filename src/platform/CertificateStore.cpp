/*
 * Builds one OpenSSL store of trusted certificates and hands it to each TLS context that asks.
 * InstallStore makes the store on first use from caFile and the system's folder; AddBundle later
 * adds the bundle to that same store, so contexts already holding it see the additions. One mutex
 * guards the store, its failure text and the bundle flag.
 */
#include "CertificateStore.h"

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

namespace zentrel::platform {

SystemAuthorities CurlAuthorities() {
    SystemAuthorities system;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return system;
    char* bundle = nullptr;
    char* folder = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CAINFO, &bundle);
    curl_easy_getinfo(curl, CURLINFO_CAPATH, &folder);
    // A system without either trusts only what the user names.
    if (bundle != nullptr) system.bundle = bundle;
    if (folder != nullptr) system.folder = folder;
    curl_easy_cleanup(curl);
    return system;
}

CertificateStore::~CertificateStore() { X509_STORE_free(m_store); }

void CertificateStore::Install(CURL* curl) {
    curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
}

bool CertificateStore::InstallStore(SSL_CTX* context, std::string& refusal) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // A failure is remembered: later calls skip the reading and return the same reason.
    if (m_store == nullptr && m_failure.empty()) {
        X509_STORE* store = X509_STORE_new();
        if (store == nullptr) {
            m_failure = "the store of trusted certificates cannot be made";
        } else if (!m_caFile.empty() && X509_STORE_load_file(store, m_caFile.c_str()) != 1) {
            m_failure = "TLS_CA_FILE " + m_caFile + " cannot be read as a file of PEM certificates";
            X509_STORE_free(store);
        } else {
            if (!m_system.folder.empty()) X509_STORE_load_path(store, m_system.folder.c_str());
            // With no bundle named there is nothing left to read, so HasBundle is true from the
            // start.
            m_bundleRead = m_system.bundle.empty();
            m_store = store;
        }
    }
    // The context takes over one reference when the store is set; this extra one leaves ours for
    // the destructor to free.
    if (m_store == nullptr || X509_STORE_up_ref(m_store) != 1) {
        refusal = m_failure;
        return false;
    }
    SSL_CTX_set_cert_store(context, m_store);
    return true;
}

bool CertificateStore::HasBundle() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_bundleRead;
}

void CertificateStore::AddBundle() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Before InstallStore has made the store, this leaves the flag unset, so a later call can
    // still read the bundle.
    if (m_bundleRead || m_store == nullptr) return;
    X509_STORE_load_file(m_store, m_system.bundle.c_str());
    m_bundleRead = true;
}

}  // namespace zentrel::platform
