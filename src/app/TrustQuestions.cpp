/*
 * Turns a refused host key or certificate into a Yes/No question and records a Yes.
 * OfferRefusedTrust asks the FTP object what it refused and hands that to one of two helpers,
 * which show the fingerprint, store the trust and return a status line. A host key goes to the
 * known hosts file, while a certificate goes into the program's options, which are then saved. An
 * empty result means that no trust was added.
 */
#include "TrustQuestions.h"

#include "DisplayText.h"
#include "MessageBoxes.h"
#include "common/RunError.h"
#include "platform/FtpConnection.h"
#include "platform/HostTrust.h"
#include "settings/Configuration.h"

namespace zentrel::app {

namespace {

constexpr const char* kStartAgain = "press Start to check the site.";

// The 32 hex pairs of a SHA-256 fingerprint on two lines of 16, each shown whole where one line
// of 95 characters would be cut at the question's width.
QString TwoLines(const std::string& fingerprint) {
    QString text = ToQt(fingerprint);
    // Each pair takes three characters with its separator, so the break at 48 falls after the 16th
    // separator. The full text is 32 * 2 + 31 = 95 characters.
    constexpr int kHalf = 16 * 3;
    if (text.size() > kHalf) text.insert(kHalf, '\n');
    return text;
}

QString OfferHostKey(QWidget* parent, const common::Program& program,
                     const platform::HostKey& key) {
    const QString question =
        QString(
            "The host key of %1 is not known:\n\n%2 %3\n\nCompare the fingerprint with the "
            "one your host publishes. Trust this key and add it to the known hosts?")
            .arg(ToQt(key.host), ToQt(key.type), ToQt(key.fingerprint));
    if (!MessageBoxes::AskYesNo(parent, question, QMessageBox::No)) return {};
    try {
        platform::AddKnownHost(platform::KnownHostsFile(program), key);
    } catch (const common::RunError& error) {
        // A key that could not be written is reported and gives an empty result, so the status
        // line does not claim trust.
        MessageBoxes::Inform(parent, "An error has occurred: " + ToQt(error.Description()));
        return {};
    }
    return QString("The host key is trusted now: ") + kStartAgain;
}

QString OfferCertificate(QWidget* parent, common::Program& program, platform::MessageSink& messages,
                         const platform::HostCertificate& certificate) {
    // A reference into the options: assigning to it below changes the setting itself, which must
    // happen before SaveConfigurations is given the program.
    std::string& pins = program.options.TLS_FINGERPRINTS;
    const QString host = ToQt(certificate.host);
    // A host trusted before that shows another certificate now: the old one is replaced.
    const bool changed = platform::HostPinned(pins, certificate.host);
    const QString opening = changed ? "The certificate of %1 is not the one you trusted before: %2."
                                    : "The certificate of %1 is not trusted: %2.";
    // The two parts are filled separately and then joined, so %1 is the host in the opening and
    // the subject in the rest.
    const QString question =
        opening.arg(host, ToQt(certificate.reason)) +
        QString(
            "\n\nSubject: %1\nIssuer: %2\nValid from: %3\nValid until: %4\n\nSHA-256 "
            "fingerprint:\n%5\n\nCompare the fingerprint with the one your host publishes. "
            "Trust this certificate for %6%7?")
            .arg(ToQt(certificate.subject), ToQt(certificate.issuer), ToQt(certificate.notBefore),
                 ToQt(certificate.notAfter), TwoLines(certificate.fingerprint), host,
                 changed ? " in place of the one trusted before" : "");
    if (!MessageBoxes::AskYesNo(parent, question, QMessageBox::No)) return {};
    pins = platform::PinFingerprint(pins, certificate.host, certificate.fingerprint);
    settings::SaveConfigurations(program, messages);
    return QString("The certificate of %1 is trusted now: ").arg(host) + kStartAgain;
}

}  // namespace

QString OfferRefusedTrust(QWidget* parent, common::Program& program, const platform::FtpXCtl& ftp,
                          platform::MessageSink& messages) {
    // A refused host key is handled first and ends the call, so one call asks one question at
    // most.
    if (const auto key = ftp.RefusedHostKey()) return OfferHostKey(parent, program, *key);
    if (const auto certificate = ftp.RefusedCertificate()) {
        return OfferCertificate(parent, program, messages, *certificate);
    }
    return {};
}

}  // namespace zentrel::app
