// Stop and closing the window against a real FTP server that has stopped sending mid-page:
// the window never waits on the host.
#include <QApplication>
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

#include <QGroupBox>
#include <QTableView>

#include "ContextMenu.h"
#include "GuiTestSupport.h"
#include "platform/FtpConnection.h"
#include "settings/Profiles.h"
#include "support/Servers.h"

namespace zentrel::test {

// Checks that the window stays responsive while a host hangs, and that actions and trust decisions
// apply to the right host. Each test gets a new Fixture and an FTP server that stalls on its
// second RETR; some tests start further servers of their own. Runs begin as a user begins them: a
// handler for the profile dialog is armed first, then Start is clicked, which opens that dialog.
// Progress is read from the messages and from IsRunning(), and the end of a run from the window's
// signals and LastOutcome().
class RemoteStopTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stopEndsAStalledTransferWithinASecond();
    void closingTheWindowDuringAStalledTransfer();
    void hostDeleteLeavesTheWindowFree();
    void viewAndActionsStayWithTheirHost();
    void hostKeyQuestionDefaultsToNo();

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

// The server goes first, since the folder it serves was set up through the Fixture.
void RemoteStopTest::cleanup() {
    m_server.reset();
    m_f.reset();
}

// Counts exact matches of the message for the start page, so retrievals of other files do not
// disturb the number. The count reaches 2 when the run gets to the RETR that stallOn names.
int RemoteStopTest::Retrievals() const {
    const auto messages = m_f->Messages();
    return static_cast<int>(
        std::count(messages.begin(), messages.end(), "Retrieving /www/index.html"));
}

void RemoteStopTest::StartStalledRun(app::frmMain& w) {
    const testsupport::FtpServerOptions& options = m_server->Options();
    const QString port = QString::number(m_server->Port());
    // Only arms the handler; the dialog appears with the click on Start further down.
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
    // click() has returned with the run still going, so the run does not hold up the caller.
    QVERIFY(w.IsRunning());
    QTRY_COMPARE_WITH_TIMEOUT(Retrievals(), 2, 20000);
    // The first bytes have arrived; nothing more will.
    QTest::qWait(500);
    // Still running after half a second without a new byte: the transfer has stalled rather than
    // ended.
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
    // wait() counts only signals that arrive while it waits, so runFinished has to come through
    // the event loop after click() has returned.
    QVERIFY(finished.wait(5000));
    // The timer covers both the click and the wait. The longer limit of 5000 ms above lets a slow
    // stop fail here, with its time in the report.
    QVERIFY2(timer.elapsed() < 1000, QByteArray::number(timer.elapsed()));
    QCOMPARE(w->LastOutcome(), scan::RunOutcome::Aborted);
    const auto messages = m_f->Messages();
    QVERIFY(std::find(messages.begin(), messages.end(), "Zentrel Aborted") != messages.end());
    // The page cut off by Stop must not be listed as a broken reference.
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
    // There is no wait here, unlike in the Stop test: close() itself has to end the run and emit
    // programEnded before it returns.
    QCOMPARE(ended.count(), 1);
    QVERIFY(!w->IsRunning());
}

void RemoteStopTest::hostDeleteLeavesTheWindowFree() {
    auto w = m_f->MakeWindow();
    w->show();
    common::SiteProfile& profile = m_f->program.profile;
    profile.HOST_NAME = "127.0.0.1";
    // The field is a signed 16-bit number, so a port above 32767 is held as a negative one with
    // the same bits: 40000 becomes -25536.
    profile.HOST_PORT = static_cast<std::int16_t>(m_server->Port());
    profile.USER_NAME = m_server->Options().user;
    profile.USER_PASSWORD = m_server->Options().password;
    // A host that accepts the connection and never greets.
    m_server->Stall("greeting");
    w->RightClick().Prepare({"/www/about.html"}, 1);
    // The confirmation opens inside trigger(), so its answer has to be ready beforehand.
    AnswerMessageBox(QMessageBox::Yes);
    QElapsedTimer timer;
    timer.start();
    w->RightClick().Entry(2)->trigger();
    QVERIFY2(timer.elapsed() < 1000, QByteArray::number(timer.elapsed()));
    // trigger() is back although the host has not greeted yet, so the delete goes on in the
    // background.
    QVERIFY(w->RightClick().HostDeleteRunning());
    // The window goes on while the delete waits for the host; a run cannot start meanwhile.
    QTest::qWait(200);
    // No handler is armed for this click: it has to return without opening the profile dialog,
    // which nobody would answer.
    w->findChild<QToolButton*>("cmdStart")->click();
    QVERIFY(!w->IsRunning());
    // Nobody stops the delete. It has to give up on the silent host by itself, and the long limit
    // leaves room for that.
    QTRY_VERIFY_WITH_TIMEOUT(!w->RightClick().HostDeleteRunning(), 60000);
    const auto messages = m_f->Messages();
    QVERIFY(std::find(messages.begin(), messages.end(),
                      "Attempting to delete file /www/about.html") != messages.end());
    QVERIFY(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
        // rfind() from position 0 is a test for the beginning of the text; what follows the
        // bracket is left open.
        return m.rfind("An Error Has Occurred (", 0) == 0;
    }));
}

// Deletes from the shown list at two moments when the window's view and the most recently chosen
// profile could be confused. The two hosts hold the same files, so the folder in which a file
// disappears tells which host the delete reached.
void RemoteStopTest::viewAndActionsStayWithTheirHost() {
    // Host A and host B serve copies of their own; B leaves its start page unanswered.
    const std::filesystem::path rootA = (m_f->temp.path() + "/siteA").toStdString();
    const std::filesystem::path rootB = (m_f->temp.path() + "/siteB").toStdString();
    std::filesystem::copy(m_server->Options().root, rootA,
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(rootA, rootB, std::filesystem::copy_options::recursive);
    testsupport::FtpServerOptions optionsA;
    optionsA.root = rootA;
    const testsupport::FtpServer hostA(optionsA);
    // Copying the options gives both hosts the same user and password, which is why the loop below
    // can take them from optionsA for both profiles.
    testsupport::FtpServerOptions optionsB = optionsA;
    optionsB.root = rootB;
    optionsB.stallOn = "RETR:2:silent";
    const testsupport::FtpServer hostB(optionsB);
    app::QtUserNotice notice(nullptr);
    for (const auto& [name, port] : {std::pair{"site2", hostA.Port()}, {"slow", hostB.Port()}}) {
        common::SiteProfile& p = m_f->program.profile;
        p.HOST_NAME = "127.0.0.1";
        p.HOST_PORT = static_cast<std::int16_t>(port);
        p.USER_NAME = optionsA.user;
        p.USER_PASSWORD = optionsA.password;
        p.START_PATH = "/www/index.html";
        QVERIFY(settings::SaveProfile(m_f->program, name, notice));
    }
    // The loop leaves the values of slow in memory; clearing them makes the window start with no
    // profile loaded.
    m_f->program.profile = {};
    auto w = m_f->MakeWindow();
    w->show();
    auto* view = w->findChild<QTableView*>("ListView1");
    auto* display = w->findChild<QComboBox*>("cmbDisplay");
    // Arms the choice for the next click on Start; it opens nothing by itself. The button decides
    // whether that click leads to a run or is cancelled.
    const auto chooseProfile = [](const char* name, const char* button) {
        WhenModal(
            "QDialog",
            [name, button](QWidget* d) {
                d->findChild<QComboBox*>("cmboProfiles")->lineEdit()->setText(name);
                d->findChild<QPushButton*>(button)->click();
            },
            "frmProfile");
    };
    // Switches the display to a list and selects the row whose first column equals the entry.
    // Returns false if there is no such row, so it also serves as the check that the entry is
    // listed.
    const auto show = [&](const char* list, const std::string& entry) {
        display->setCurrentIndex(display->findText(list));
        // setCurrentIndex() does not emit activated, which Qt keeps for a user's choice, so the
        // signal is sent by hand.
        emit display->activated(display->currentIndex());
        for (int row = 0; row < w->Model().rowCount(); ++row) {
            if (w->Model().RowTexts(row)[0] == entry) {
                view->setFocus();
                view->selectRow(row);
                return true;
            }
        }
        return false;
    };
    // The Delete entry of the focused row's menu, as the Menu key opens it; Yes deletes.
    const auto deleteShownRow = [&] {
        w->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), w.get());
        view->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
        QTRY_VERIFY(w->RightClick().isVisible());
        AnswerMessageBox(QMessageBox::Yes);
        w->RightClick().Entry(2)->trigger();
        // Triggering the action from code does not close the menu as a click on it would.
        w->RightClick().close();
        // The delete runs in the background, so the files may be looked at only after it has
        // ended.
        QTRY_VERIFY_WITH_TIMEOUT(!w->RightClick().HostDeleteRunning(), 20000);
    };
    QSignalSpy finished(w.get(), &app::frmMain::runFinished);
    chooseProfile("site2", "cmdStart");
    w->findChild<QToolButton*>("cmdStart")->click();
    QVERIFY(finished.wait(20000));
    QCOMPARE(w->LastOutcome(), scan::RunOutcome::Finished);
    QVERIFY(show("Unused Host Files", "/www/images/unused.png"));

    // Choosing slow in the profile dialog and cancelling leaves the view bound to host A.
    chooseProfile("slow", "cmdCancel");
    w->findChild<QToolButton*>("cmdStart")->click();
    QVERIFY(show("Unused Host Files", "/www/images/unused.png"));
    deleteShownRow();
    QVERIFY(!std::filesystem::exists(rootA / "www/images/unused.png"));
    // Host B still has its copy, so the delete followed the list on view and not the profile
    // picked in the cancelled dialog.
    QVERIFY(std::filesystem::exists(rootB / "www/images/unused.png"));

    // A stopped run of slow shows host B's partial lists, and the actions act on host B.
    chooseProfile("slow", "cmdStart");
    w->findChild<QToolButton*>("cmdStart")->click();
    // The second retrieval is the one host B leaves unanswered, so Stop is pressed in the middle
    // of the start page.
    QTRY_COMPARE_WITH_TIMEOUT(Retrievals(), 2, 20000);
    QVERIFY(w->IsRunning());
    w->findChild<QToolButton*>("cmdStop")->click();
    // The same spy serves both runs: wait() needs a new signal, so the one from the first run does
    // not satisfy it.
    QVERIFY(finished.wait(5000));
    QCOMPARE(w->LastOutcome(), scan::RunOutcome::Aborted);
    QVERIFY(show("Host File List", "/www/about.html"));
    QVERIFY(
        w->findChild<QGroupBox*>("Frame2")->title().endsWith(" - partial: the run was stopped"));
    deleteShownRow();
    QVERIFY(!std::filesystem::exists(rootB / "www/about.html"));
    QVERIFY(std::filesystem::exists(rootA / "www/about.html"));
}

// Runs the same SFTP profile twice against an unknown host key, first taking the default answer
// and then Yes, and looks at the known hosts file after each run.
void RemoteStopTest::hostKeyQuestionDefaultsToNo() {
    const testsupport::SftpServer server;
    auto w = m_f->MakeWindow();
    w->show();
    m_f->program.options.SSH_KEY_FILE = server.ClientKey().string();
    const std::string knownHosts = platform::KnownHostsFile(m_f->program);
    // The start path is the file's full local path; the FTP server of init() only lends its folder
    // here.
    const QString start =
        QString::fromStdString((m_server->Options().root / "www/index.html").string());
    const QString port = QString::number(server.Port());
    const QString user = QString::fromStdString(server.User());
    QSignalSpy finished(w.get(), &app::frmMain::runFinished);
    // The order matters: once Yes has stored the key, the default answer could no longer be
    // checked against an absent known hosts file.
    for (const bool trust : {false, true}) {
        WhenModal(
            "QDialog",
            [&](QWidget* d) {
                d->findChild<QComboBox*>("cmboProfiles")->lineEdit()->setText("sftp");
                d->findChild<QLineEdit*>("HostName")->setText("sftp://127.0.0.1");
                d->findChild<QLineEdit*>("txtHostPort")->setText(port);
                d->findChild<QLineEdit*>("UserName")->setText(user);
                d->findChild<QLineEdit*>("StartPath")->setText(start);
                d->findChild<QPushButton*>("cmdSave")->click();
                d->findChild<QPushButton*>("cmdStart")->click();
            },
            "frmProfile");
        QString question;
        bool noIsDefault = false;
        WhenModal("QMessageBox", [&](QWidget* box) {
            auto* message = static_cast<QMessageBox*>(box);
            question = message->text();
            // The text and the default button are read before the click, because the box closes
            // with it.
            noIsDefault = message->defaultButton() == message->button(QMessageBox::No);
            (trust ? message->button(QMessageBox::Yes) : message->defaultButton())->click();
        });
        w->findChild<QToolButton*>("cmdStart")->click();
        QVERIFY(finished.wait(30000));
        // Both answers end in Failed: Yes stores the key but does not turn this run into a
        // finished one.
        QCOMPARE(w->LastOutcome(), scan::RunOutcome::Failed);
        QVERIFY2(question.contains(QString::fromStdString(server.HostKeyFingerprint())),
                 qPrintable(question));
        QVERIFY(noIsDefault);
        // Only Yes writes the key into the known hosts.
        QCOMPARE(std::filesystem::exists(knownHosts), trust);
    }
    QVERIFY(ReadFile(QString::fromStdString(knownHosts))
                .find("[127.0.0.1]:" + port.toStdString() + " ssh-ed25519 ") != std::string::npos);
}

}  // namespace zentrel::test

QTEST_MAIN(zentrel::test::RemoteStopTest)
#include "RemoteStopTest.moc"
