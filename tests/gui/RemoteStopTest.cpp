// Stop and closing the window against a real FTP server that has stopped sending mid-page:
// the window never waits on the host.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "ContextMenu.h"
#include "GuiTestSupport.h"
#include "support/Servers.h"

namespace zentrel::test {

class RemoteStopTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stopEndsAStalledTransferWithinASecond();
    void closingTheWindowDuringAStalledTransfer();
    void hostDeleteLeavesTheWindowFree();

private:
    // Starts a remote run of /www/index.html through the profile dialog and waits until the
    // start page's transfer has stalled.
    void StartStalledRun(app::frmMain& w);
    int Retrievals() const;

    std::unique_ptr<Fixture> m_f;
    std::unique_ptr<testsupport::FtpServer> m_server;
};

void RemoteStopTest::init() {
    m_f = std::make_unique<Fixture>();
    testsupport::FtpServerOptions options;
    options.root = m_f->CopyFixture("remote/site").toStdString();
    // The first RETR is the check of the start file; the second, the start page, hangs after
    // its first bytes.
    options.stallOn = "RETR:2:trickle";
    m_server = std::make_unique<testsupport::FtpServer>(options);
}

void RemoteStopTest::cleanup() {
    m_server.reset();
    m_f.reset();
}

int RemoteStopTest::Retrievals() const {
    const auto messages = m_f->Messages();
    return static_cast<int>(
        std::count(messages.begin(), messages.end(), "Retrieving /www/index.html"));
}

void RemoteStopTest::StartStalledRun(app::frmMain& w) {
    const testsupport::FtpServerOptions& options = m_server->Options();
    const QString port = QString::number(m_server->Port());
    WhenModal(
        "QDialog",
        [&options, port](QWidget* d) {
            const auto set = [d](const char* name, const QString& text) {
                d->findChild<QLineEdit*>(name)->setText(text);
            };
            d->findChild<QComboBox*>("cmboProfiles")->lineEdit()->setText("remote");
            set("HostName", "127.0.0.1");
            set("txtHostPort", port);
            set("UserName", QString::fromStdString(options.user));
            set("Password", QString::fromStdString(options.password));
            set("StartPath", "/www/index.html");
            d->findChild<QPushButton*>("cmdSave")->click();
            d->findChild<QPushButton*>("cmdStart")->click();
        },
        "frmProfile");
    w.findChild<QToolButton*>("cmdStart")->click();
    QVERIFY(w.IsRunning());
    QTRY_COMPARE_WITH_TIMEOUT(Retrievals(), 2, 20000);
    // The first bytes have arrived; nothing more will.
    QTest::qWait(500);
    QVERIFY(w.IsRunning());
}

void RemoteStopTest::stopEndsAStalledTransferWithinASecond() {
    auto w = m_f->MakeWindow();
    w->show();
    StartStalledRun(*w);
    QSignalSpy finished(w.get(), &app::frmMain::runFinished);
    QElapsedTimer timer;
    timer.start();
    w->findChild<QToolButton*>("cmdStop")->click();
    QVERIFY(finished.wait(5000));
    QVERIFY2(timer.elapsed() < 1000, QByteArray::number(timer.elapsed()));
    QCOMPARE(w->LastOutcome(), scan::RunOutcome::Aborted);
    const auto messages = m_f->Messages();
    QVERIFY(std::find(messages.begin(), messages.end(), "Zentrel Aborted") != messages.end());
    QVERIFY(m_f->program.InvalidReferences.Empty());
}

void RemoteStopTest::closingTheWindowDuringAStalledTransfer() {
    auto w = m_f->MakeWindow();
    w->show();
    StartStalledRun(*w);
    QSignalSpy ended(w.get(), &app::frmMain::programEnded);
    QElapsedTimer timer;
    timer.start();
    w->close();
    QVERIFY2(timer.elapsed() < 1000, QByteArray::number(timer.elapsed()));
    QCOMPARE(ended.count(), 1);
    QVERIFY(!w->IsRunning());
}

void RemoteStopTest::hostDeleteLeavesTheWindowFree() {
    auto w = m_f->MakeWindow();
    w->show();
    common::SiteProfile& profile = m_f->program.profile;
    profile.HOST_NAME = "127.0.0.1";
    profile.HOST_PORT = static_cast<std::int16_t>(m_server->Port());
    profile.USER_NAME = m_server->Options().user;
    profile.USER_PASSWORD = m_server->Options().password;
    // A host that accepts the connection and never greets.
    m_server->Stall("greeting");
    w->RightClick().Prepare({"/www/about.html"}, 1);
    AnswerMessageBox(QMessageBox::Yes);
    QElapsedTimer timer;
    timer.start();
    w->RightClick().Entry(2)->trigger();
    QVERIFY2(timer.elapsed() < 1000, QByteArray::number(timer.elapsed()));
    QVERIFY(w->RightClick().HostDeleteRunning());
    // The window goes on while the delete waits for the host; a run cannot start meanwhile.
    QTest::qWait(200);
    w->findChild<QToolButton*>("cmdStart")->click();
    QVERIFY(!w->IsRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!w->RightClick().HostDeleteRunning(), 60000);
    const auto messages = m_f->Messages();
    QVERIFY(std::find(messages.begin(), messages.end(),
                      "Attempting to delete file /www/about.html") != messages.end());
    QVERIFY(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
        return m.rfind("An Error Has Occurred (", 0) == 0;
    }));
}

}  // namespace zentrel::test

QTEST_MAIN(zentrel::test::RemoteStopTest)
#include "RemoteStopTest.moc"
