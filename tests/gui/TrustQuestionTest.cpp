// The question after a run that refused an FTPS certificate, against Debian's vsftpd showing a
// self-signed certificate made by the tests: No unless Yes is chosen, and Yes pins the
// certificate for that host only.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "GuiTestSupport.h"
#include "support/Servers.h"
#include "support/TempFolder.h"
#include "support/Vsftpd.h"

namespace zentrel::test {

namespace fs = std::filesystem;

class TrustQuestionTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<Fixture>(); }
    void cleanup() { m_f.reset(); }
    void certificateQuestionDefaultsToNoAndYesPinsIt();

private:
    std::unique_ptr<Fixture> m_f;
};

void TrustQuestionTest::certificateQuestionDefaultsToNoAndYesPinsIt() {
    const testsupport::TempFolder host;
    fs::copy(fs::path(ZENTREL_FIXTURES_DIR) / "remote/site", host.Path(),
             fs::copy_options::recursive);
    const fs::path& certificates = testsupport::TestCertificates();
    testsupport::VsftpdOptions options;
    options.root = host.Path();
    options.localUser = true;
    options.extraConfig = {"ssl_enable=YES",
                           "rsa_cert_file=" + (certificates / "self.pem").string(),
                           "rsa_private_key_file=" + (certificates / "self.key").string(),
                           "ssl_ciphers=HIGH",
                           "force_local_logins_ssl=YES",
                           "force_local_data_ssl=YES"};
    const testsupport::VsftpdServer server(options);
    const std::string fingerprint = testsupport::CertificateFingerprint(certificates / "self.pem");
    QVERIFY(!fingerprint.empty());

    Fixture& f = *m_f;
    auto w = f.MakeWindow();
    w->show();
    QSignalSpy finished(w.get(), &app::frmMain::runFinished);
    const QString settingsFile =
        QString::fromStdString(f.program.ProgramFile("Zentrel.ini").string());
    // One run of the profile on hostName; answer says how the question is answered, if asked.
    const auto run = [&](const QString& hostName, const std::function<void(QMessageBox*)>& answer,
                         QString* question) {
        WhenModal(
            "QDialog",
            [&](QWidget* d) {
                d->findChild<QComboBox*>("cmboProfiles")->lineEdit()->setText("ftps");
                d->findChild<QLineEdit*>("HostName")->setText(hostName);
                d->findChild<QLineEdit*>("txtHostPort")->setText(QString::number(server.Port()));
                d->findChild<QLineEdit*>("UserName")
                    ->setText(QString::fromStdString(server.User()));
                d->findChild<QLineEdit*>("Password")
                    ->setText(QString::fromStdString(server.Password()));
                d->findChild<QLineEdit*>("StartPath")->setText("/www/index.html");
                d->findChild<QPushButton*>("cmdSave")->click();
                d->findChild<QPushButton*>("cmdStart")->click();
            },
            "frmProfile");
        bool fits = true;
        if (answer) {
            WhenModal("QMessageBox", [&](QWidget* box) {
                auto* message = static_cast<QMessageBox*>(box);
                *question = message->text();
                // Every line of the fingerprint is shown whole.
                const auto* label = message->findChild<QLabel*>("qt_msgbox_label");
                for (const QString& line : question->split('\n')) {
                    if (!line.contains(':') || line.contains(' ')) continue;
                    fits = fits && label->fontMetrics().horizontalAdvance(line) <=
                                       label->contentsRect().width();
                }
                answer(message);
            });
        }
        w->findChild<QToolButton*>("cmdStart")->click();
        QVERIFY(finished.wait(30000));
        QVERIFY(fits);
    };
    const auto key = [](Qt::Key pressed) {
        return [pressed](QMessageBox* box) {
            // The keys go where the keyboard is once the question has it.
            QTRY_VERIFY(box->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), pressed);
        };
    };

    // Enter and Escape answer No: nothing is trusted and the settings file holds no pin.
    for (const Qt::Key pressed : {Qt::Key_Return, Qt::Key_Escape}) {
        QString question;
        run("ftpes://127.0.0.1", key(pressed), &question);
        QCOMPARE(w->LastOutcome(), scan::RunOutcome::Failed);
        for (const QString& part :
             {QString("The certificate of 127.0.0.1 is not trusted: it is self-signed."),
              QString("Subject: CN = 127.0.0.1"), QString("Issuer: CN = 127.0.0.1"),
              QString("Valid from: "), QString("Valid until: "),
              QString::fromStdString(fingerprint)}) {
            QVERIFY2(QString(question).remove('\n').contains(part), qPrintable(question));
        }
        QVERIFY(f.program.options.TLS_FINGERPRINTS.empty());
        QVERIFY(ReadFile(settingsFile).find("TLS_FINGERPRINTS") == std::string::npos);
    }

    // Yes pins the certificate for 127.0.0.1, in memory and in the settings file.
    QString question;
    run(
        "ftpes://127.0.0.1", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); },
        &question);
    const std::string pin = fingerprint + "@127.0.0.1";
    QCOMPARE(f.program.options.TLS_FINGERPRINTS, pin);
    QVERIFY(ReadFile(settingsFile).find("#TLS_FINGERPRINTS=" + pin + "\r\n") != std::string::npos);

    // The next run connects without a question.
    run("ftpes://127.0.0.1", {}, nullptr);
    QCOMPARE(w->LastOutcome(), scan::RunOutcome::Finished);
    QVERIFY(!f.program.FileList.Empty());

    // The pin is the host's: the same certificate under another name is asked about again.
    run("ftpes://localhost", key(Qt::Key_Escape), &question);
    QCOMPARE(w->LastOutcome(), scan::RunOutcome::Failed);
    QVERIFY2(question.contains("The certificate of localhost is not trusted"),
             qPrintable(question));
    QCOMPARE(f.program.options.TLS_FINGERPRINTS, pin);
}

}  // namespace zentrel::test

QTEST_MAIN(zentrel::test::TrustQuestionTest)
#include "TrustQuestionTest.moc"
