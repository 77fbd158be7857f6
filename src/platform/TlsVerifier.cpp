/*
 * Decides whether a TLS connection made through libcurl may go on. Install hooks SslContext into
 * the curl handle, and SslContext in turn hooks Verify and HandshakeInfo into each new OpenSSL
 * context. Verify checks chain and name together, tries once more with the system bundle if that
 * was not loaded yet, and leaves what still fails to Refuse, which accepts a listed fingerprint or
 * records the refusal. HandshakeInfo remembers the negotiated group for later contexts. Configure
 * must come before the first connection, because the callbacks use its host and store.
 */
#include "TlsVerifier.h"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <ctime>
#include <utility>

#include "HostTrust.h"

namespace zentrel::platform {

namespace {

// Chooses between the IP and the host name check in Verify. Only bare literals count: "::1" is an
// address, "[::1]" is not.
bool IsIpAddress(const std::string& host) {
    unsigned char address[16];
    return inet_pton(AF_INET, host.c_str(), address) == 1 ||
           inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// The SHA-256 fingerprint of a certificate as openssl x509 -fingerprint shows it.
std::string Fingerprint(X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Failure gives an empty text, which Refuse never looks up among the pinned fingerprints.
    if (certificate == nullptr || X509_digest(certificate, EVP_sha256(), digest, &length) != 1) {
        return "";
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // The bytes 0x3A 0x0F become "3A:0F"; the high half of each byte comes first.
        if (i > 0) text += ':';
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

// A name in OpenSSL's one-line form, "CN = Zentrel Test CA".
std::string NameText(const X509_NAME* name) {
    if (name == nullptr) return "";
    BIO* bio = BIO_new(BIO_s_mem());
    if (bio == nullptr) return "";
    // Dropping ASN1_STRFLGS_ESC_MSB keeps non-ASCII letters readable instead of as backslash
    // escapes.
    X509_NAME_print_ex(bio, name, 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO, so it is copied before BIO_free.
    std::string text(data, static_cast<std::size_t>(length > 0 ? length : 0));
    BIO_free(bio);
    return text;
}

// ASN1_TIME_to_tm yields GMT, hence the fixed UTC suffix. A missing or unreadable time gives an
// empty text.
std::string TimeText(const ASN1_TIME* time) {
    std::tm parts{};
    if (time == nullptr || ASN1_TIME_to_tm(time, &parts) != 1) return "";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &parts);
    return text;
}

// Words an OpenSSL verify error so that it can follow "is not trusted: " in Refuse's message. The
// failing certificate is the one where the check stopped, which may be an intermediate; its issuer
// is then the authority to name.
std::string Reason(int error, const std::string& host, X509* failing) {
    switch (error) {
        // The chain ends at an authority that is not among the trusted ones.
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
            return "the certificate was issued by an authority this system does not trust: " +
                   NameText(failing != nullptr ? X509_get_issuer_name(failing) : nullptr);
        case X509_V_ERR_HOSTNAME_MISMATCH:
        case X509_V_ERR_IP_ADDRESS_MISMATCH:
            return "it is not made out to " + host + " (name mismatch)";
        case X509_V_ERR_CERT_HAS_EXPIRED:
            return "it has expired";
        case X509_V_ERR_CERT_NOT_YET_VALID:
            return "it is not valid yet";
        // Here the host's own certificate is self-signed, whereas
        // X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN above means a self-signed one further up.
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
            return "it is self-signed";
        default:
            break;
    }
    return X509_verify_cert_error_string(error);
}

// Where a TLS context keeps the verifier that set it up.
int VerifierIndex() {
    // Being static, the index is reserved once; a fresh one on each call would make HandshakeInfo
    // look in a slot that SslContext never filled.
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

}  // namespace

void TlsVerifier::Configure(const std::string& host, std::shared_ptr<CertificateStore> store,
                            const std::string& fingerprints) {
    m_host = host;
    m_store = std::move(store);
    m_fingerprints = fingerprints;
    // Another host may choose another group, so the remembered one is dropped. An earlier refusal
    // stays until Reset.
    m_group = NID_undef;
}

void TlsVerifier::Install(CURL* curl) {
    // The name is checked with the chain, so that a pinned certificate passes whole.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // libcurl's own name check would turn down a pinned certificate made out to another name, even
    // after Verify had accepted it.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &TlsVerifier::SslContext);
    // curl keeps this bare pointer, so the verifier must stay at its address for as long as the
    // handle can connect.
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_DATA, this);
    CertificateStore::Install(curl);
}

CURLcode TlsVerifier::SslContext(CURL*, void* sslContext, void* self) {
    auto* verifier = static_cast<TlsVerifier*>(self);
    auto* context = static_cast<SSL_CTX*>(sslContext);
    // A failed store setup ends the connection before the handshake, with m_refusal handed over to
    // take the reason.
    if (!verifier->m_store->InstallStore(context, verifier->m_refusal))
        return CURLE_SSL_CACERT_BADFILE;
    // This replaces OpenSSL's built-in chain check entirely: what Verify returns decides the
    // handshake.
    SSL_CTX_set_cert_verify_callback(context, &TlsVerifier::Verify, self);
    // The host's own data connections: the group it chose for the control connection.
    if (verifier->m_group != NID_undef) SSL_CTX_set1_groups(context, &verifier->m_group, 1);
    // HandshakeInfo is given no user pointer and finds the verifier again through this slot.
    SSL_CTX_set_ex_data(context, VerifierIndex(), self);
    SSL_CTX_set_info_callback(context, &TlsVerifier::HandshakeInfo);
    return CURLE_OK;
}

void TlsVerifier::HandshakeInfo(const SSL* ssl, int where, int) {
    // OpenSSL calls this at many handshake steps, but the group is read only once the handshake is
    // done.
    if ((where & SSL_CB_HANDSHAKE_DONE) == 0) return;
    auto* verifier =
        static_cast<TlsVerifier*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), VerifierIndex()));
    // The first handshake after Configure settles the group; later ones leave it alone.
    if (verifier == nullptr || verifier->m_group != NID_undef) return;
    // OpenSSL's getter takes a mutable handle; it changes nothing.
    verifier->m_group = static_cast<int>(SSL_get_negotiated_group(const_cast<SSL*>(ssl)));
}

int TlsVerifier::Verify(X509_STORE_CTX* store, void* self) {
    auto* verifier = static_cast<TlsVerifier*>(self);
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(store);
    // The expected name goes into the parameters before the check, so a mismatch fails
    // X509_verify_cert like any chain error.
    if (IsIpAddress(verifier->m_host)) {
        X509_VERIFY_PARAM_set1_ip_asc(param, verifier->m_host.c_str());
    } else {
        X509_VERIFY_PARAM_set1_host(param, verifier->m_host.c_str(), verifier->m_host.size());
    }
    // Read before the check, so that a bundle added while it runs still leads to the second try.
    const bool hadBundle = verifier->m_store->HasBundle();
    if (X509_verify_cert(store) == 1) return 1;
    if (hadBundle) return verifier->Refuse(store);
    // Once more with the system's bundle, on a context of its own: OpenSSL checks a context once.
    verifier->m_store->AddBundle();
    X509_STORE_CTX* again = X509_STORE_CTX_new();
    // Copying the parameters carries the expected name and the other settings over, so the second
    // check is as strict as the first. If the setup fails, the first result stands, and
    // X509_STORE_CTX_free accepts null.
    if (again == nullptr ||
        X509_STORE_CTX_init(again, X509_STORE_CTX_get0_store(store),
                            X509_STORE_CTX_get0_cert(store),
                            X509_STORE_CTX_get0_untrusted(store)) != 1 ||
        X509_VERIFY_PARAM_set1(X509_STORE_CTX_get0_param(again), param) != 1) {
        X509_STORE_CTX_free(again);
        return verifier->Refuse(store);
    }
    const bool chained = X509_verify_cert(again) == 1;
    // Refuse gets the second context, so the recorded reason comes from the check that included
    // the bundle. A pinned certificate still yields 1 here.
    const int trusted = chained ? 1 : verifier->Refuse(again);
    // get1 returns a chain with its own references and set0 takes it over, so freeing the second
    // context leaves it intact.
    if (chained) X509_STORE_CTX_set0_verified_chain(store, X509_STORE_CTX_get1_chain(again));
    // OpenSSL reads the outcome from the context it passed in, so the error is copied there before
    // the second one is freed.
    X509_STORE_CTX_set_error(store, trusted == 1 ? X509_V_OK : X509_STORE_CTX_get_error(again));
    X509_STORE_CTX_free(again);
    return trusted;
}

// The pin is compared with the host's own certificate, not with the one that failed. A match
// overrides any failure, including expiry or a wrong name.
int TlsVerifier::Refuse(X509_STORE_CTX* store) {
    X509* certificate = X509_STORE_CTX_get0_cert(store);
    const std::string fingerprint = Fingerprint(certificate);
    if (!fingerprint.empty() && FingerprintListed(m_fingerprints, m_host, fingerprint)) {
        // Clears the error left by the failed check, so that the reported verify result agrees
        // with the return value of 1.
        X509_STORE_CTX_set_error(store, X509_V_OK);
        return 1;
    }
    HostCertificate refused;
    refused.host = m_host;
    if (certificate != nullptr) {
        refused.subject = NameText(X509_get_subject_name(certificate));
        refused.issuer = NameText(X509_get_issuer_name(certificate));
        refused.notBefore = TimeText(X509_get0_notBefore(certificate));
        refused.notAfter = TimeText(X509_get0_notAfter(certificate));
    }
    refused.fingerprint = fingerprint;
    refused.reason =
        Reason(X509_STORE_CTX_get_error(store), m_host, X509_STORE_CTX_get_current_cert(store));
    m_refusal = "The certificate of " + m_host + " is not trusted: " + refused.reason +
                " (SHA-256 fingerprint " + fingerprint +
                "). To trust it, name its certificate authority in TLS_CA_FILE or "
                "add the fingerprint to TLS_FINGERPRINTS";
    // Moved last, because the message above still reads refused.reason.
    m_refused = std::move(refused);
    return 0;
}

}  // namespace zentrel::platform
