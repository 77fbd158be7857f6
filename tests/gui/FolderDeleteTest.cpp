// Delete on a folder that still holds files, pressed on its row of the Host Directory List,
// locally and on a pyftpdlib host: the question says how many files first, a folder holding a
// page the site uses is refused naming it, and Yes deletes the files and then the folder.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "ContextMenu.h"
#include "GuiTestSupport.h"
#include "support/Servers.h"

namespace zentrel::test {

namespace fs = std::filesystem;

namespace {

// index.html uses keep/page.html; old/ holds three files that nothing uses, one a folder down.
void WriteSite(const fs::path& site) {
    fs::create_directories(site / "keep");
    fs::create_directories(site / "old/sub");
    std::ofstream(site / "index.html") << "<a href=\"keep/page.html\">page</a>\n";
    std::ofstream(site / "keep/page.html") << "<p>used</p>\n";
    std::ofstream(site / "keep/spare.png") << "png\n";
    std::ofstream(site / "old/a.txt") << "a\n";
    std::ofstream(site / "old/b.html") << "<p>b</p>\n";
    std::ofstream(site / "old/sub/c.txt") << "c\n";
}

}  // namespace

class FolderDeleteTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_f = std::make_unique<Fixture>(); }
    void cleanup() { m_f.reset(); }
    void localFolder();
    void hostFolder();

private:
    // Presses Delete on the Host Directory List's row of folder; the question or refusal shown,
    // answered with button, and whether No was the default.
    QString PressDeleteOn(app::frmMain& w, const QString& folder,
                          QMessageBox::StandardButton button, bool* noIsDefault);
    // Deletes the three files of old/ and the folder, after the refused keep/.
    void DeleteOldButNotKeep(app::frmMain& w, const QString& prefix, const fs::path& site);
    std::unique_ptr<Fixture> m_f;
};

QString FolderDeleteTest::PressDeleteOn(app::frmMain& w, const QString& folder,
                                        QMessageBox::StandardButton button, bool* noIsDefault) {
    auto* display = w.findChild<QComboBox*>("cmbDisplay");
    display->setCurrentIndex(display->findText("Host Directory List"));
    emit display->activated(display->currentIndex());
    auto* view = w.findChild<QTableView*>("ListView1");
    for (int r = 0; r < w.Model().rowCount(); ++r) {
        if (QString::fromStdString(w.Model().RowTexts(r)[0]) == folder) {
            view->setCurrentIndex(w.Model().index(r, 0));
        }
    }
    if (QString::fromStdString(w.Model().RowTexts(view->currentIndex().row())[0]) != folder) {
        return "no row " + folder;
    }
    w.activateWindow();
    view->setFocus();
    if (!QTest::qWaitFor([view] { return QApplication::focusWidget() == view; })) return "no focus";
    QString shown;
    WhenModal("QMessageBox", [&](QWidget* widget) {
        auto* box = static_cast<QMessageBox*>(widget);
        shown = box->text();
        if (noIsDefault) *noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        box->button(button)->click();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    return shown;
}

void FolderDeleteTest::DeleteOldButNotKeep(app::frmMain& w, const QString& prefix,
                                           const fs::path& site) {
    // A folder holding a used page: refused before any question, naming the page.
    const QString refusal = PressDeleteOn(w, prefix + "keep/", QMessageBox::Ok, nullptr);
    QCOMPARE(refusal, prefix + "keep/ is not deleted: it holds " + prefix +
                          "keep/page.html, a page the site uses.");
    QVERIFY(fs::exists(site / "keep/page.html"));
    QVERIFY(fs::exists(site / "keep/spare.png"));

    // No, the default, leaves every file.
    bool noIsDefault = false;
    QString question = PressDeleteOn(w, prefix + "old/", QMessageBox::No, &noIsDefault);
    QCOMPARE(question, "Delete " + prefix +
                           "old/?\n\nThe folder still holds 3 files, none of them a page the site "
                           "uses. Its files are deleted first, then the folder.");
    QVERIFY(noIsDefault);
    QVERIFY(fs::exists(site / "old/sub/c.txt"));

    // Yes deletes the files, the folder below and the folder.
    QString outcome;
    if (m_f->program.state.LocalMode) AnswerMessageBox(QMessageBox::Ok, &outcome);
    PressDeleteOn(w, prefix + "old/", QMessageBox::Yes, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!w.RightClick().HostDeleteRunning(), 20000);
    QTRY_VERIFY(!fs::exists(site / "old"));
    const std::string done =
        "Deleted " + (prefix + "old/").toStdString() + " and the 3 files it held.";
    if (m_f->program.state.LocalMode) QCOMPARE(outcome.toStdString(), done);
    const auto messages = m_f->Messages();
    QVERIFY(std::find(messages.begin(), messages.end(), done) != messages.end());
    QVERIFY(fs::exists(site / "keep/page.html"));
    QVERIFY(fs::exists(site / "index.html"));
    QTRY_COMPARE(QApplication::focusWidget(), w.findChild<QTableView*>("ListView1"));
}

void FolderDeleteTest::localFolder() {
    const fs::path site = (m_f->temp.path() + "/site").toStdString();
    WriteSite(site);
    auto w = m_f->MakeWindow();
    w->show();
    QSignalSpy finished(w.get(), &app::frmMain::runFinished);
    StartFixtureProfile(QString::fromStdString((site / "index.html").string()));
    w->findChild<QToolButton*>("cmdStart")->click();
    QVERIFY(finished.wait(30000));
    DeleteOldButNotKeep(*w, QString::fromStdString(site.string()) + "/", site);
}

void FolderDeleteTest::hostFolder() {
    const fs::path root = (m_f->temp.path() + "/host").toStdString();
    WriteSite(root / "www");
    testsupport::FtpServerOptions options;
    options.root = root;
    const testsupport::FtpServer server(options);
    auto w = m_f->MakeWindow();
    w->show();
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            d->findChild<QComboBox*>("cmboProfiles")->lineEdit()->setText("host");
            d->findChild<QLineEdit*>("HostName")->setText("127.0.0.1");
            d->findChild<QLineEdit*>("txtHostPort")->setText(QString::number(server.Port()));
            d->findChild<QLineEdit*>("UserName")->setText(QString::fromStdString(options.user));
            d->findChild<QLineEdit*>("Password")->setText(QString::fromStdString(options.password));
            d->findChild<QLineEdit*>("StartPath")->setText("/www/index.html");
            d->findChild<QPushButton*>("cmdSave")->click();
            d->findChild<QPushButton*>("cmdStart")->click();
        },
        "frmProfile");
    QSignalSpy finished(w.get(), &app::frmMain::runFinished);
    w->findChild<QToolButton*>("cmdStart")->click();
    QVERIFY(finished.wait(30000));
    QCOMPARE(w->LastOutcome(), scan::RunOutcome::Finished);
    DeleteOldButNotKeep(*w, "/www/", root / "www");
}

}  // namespace zentrel::test

QTEST_MAIN(zentrel::test::FolderDeleteTest)
#include "FolderDeleteTest.moc"
