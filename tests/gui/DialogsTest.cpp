// The profile dialog and the options dialog, driven as a user would.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "GuiTestSupport.h"
#include "HelpAccess.h"
#include "HelpWindow.h"
#include "frmConfig2.h"
#include "frmProfile.h"
#include "settings/Configuration.h"
#include "settings/Profiles.h"

using namespace zentrel;
using namespace zentrel::test;

namespace {

// A message sink that keeps what it is given.
class KeptMessages : public platform::MessageSink {
public:
    // Drops the flag and keeps only the text, in order of arrival, so a test can require that
    // nothing was reported through the sink (lines empty).
    void MessageHandler(bool, const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// Looks up a control by type and object name at any depth below parent. A missing or differently
// typed control ends the whole run through qFatal with its name, so callers use the result without
// a null check.
template <typename T>
T* Child(QWidget* parent, const char* name) {
    T* child = parent->findChild<T*>(name);
    if (!child) qFatal("no control %s", name);
    return child;
}

// The combo box is editable, so it has a line edit to return. Calling setText on that edit does
// not emit textEdited, while keys sent through Type do; the tests use both ways of entering a
// name.
QLineEdit* NameBox(QWidget* dialog) { return Child<QComboBox>(dialog, "cmboProfiles")->lineEdit(); }

// click() runs the button's slots before it returns. If those slots open a modal box, Click blocks
// until the box closes, so the box's answer has to be set up before this call.
void Click(QWidget* dialog, const char* button) { Child<QPushButton>(dialog, button)->click(); }

// Types text as the window system delivers it: to the window, which hands it to its focus widget.
void Type(QWidget* window, const QString& text) {
    // Goes through the native window handle, so the window must already be shown, and focus and
    // completion act between one key and the next. toLatin1 turns a character outside Latin-1 into
    // 0, which limits text to Latin-1.
    for (const QChar c : text) QTest::keyClick(window->windowHandle(), c.toLatin1());
}

}  // namespace

// Qt Test runs the private slots as tests, with init before each one and before each data row. The
// tests share one pattern: write profiles to disk, hand WhenModal the user's steps, open the
// dialog with a call that blocks until it closes, then check the program state and the files. A
// failed QCOMPARE or QVERIFY inside the steps leaves only that lambda, so many tests carry results
// out in local variables and check them after the dialog has closed.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void profileCompletionAndBackspace();
    void reopeningShowsTheProfileThatRan();
    void savingUnderACompletedNameWritesThatProfile();
    void mnemonicsAndBrowse();
    void profileWithUpperCaseExtension();
    void helpIsUsableBesideTheDialogs();
    void savingAPrefixNameKeepsTheSavedProfile();
    void protocolChoiceIsTheHostNameScheme();
    void hostBoxTakesAPortAsTheCommandLineDoes();
    void cancelInSavePromptKeepsDialogOpen();
    void closeRefusedAndCancelStartsNothing();
    void deleteAsksAndReportsMissingFile();
    void valueWithACommaIsNotSaved();
    void optionsOkRewritesSettings();
    void optionsRefusedSaveKeepsTheDialogAndItsEdits();
    // Qt Test pairs this slot with the test of the same name without _data and runs that test once
    // for each row.
    void optionsCancelAndCloseChangeNothing_data();
    void optionsCancelAndCloseChangeNothing();

private:
    // A fresh program in a fresh data folder with the settings file written.
    std::unique_ptr<Fixture> m_fixture;
    // Handed by reference to the dialogs, which are locals of the tests and so are gone before
    // init replaces it.
    std::unique_ptr<app::HelpAccess> m_help;
    void SaveProfileFile(const std::string& name, const std::string& startPath,
                         const std::string& password = {});
    // Returns the file's whole content, so tests can compare a profile before and after and notice
    // any changed byte.
    std::string ProfileFile(const std::string& name) const {
        return ReadFile(
            QString::fromStdString(settings::ProfilePath(m_fixture->program, name).string()));
    }
};

void DialogsTest::init() {
    m_fixture = std::make_unique<Fixture>();
    m_help = std::make_unique<app::HelpAccess>(ZENTREL_ASSET_DIR, "Zentrel.chm");
    KeptMessages messages;
    // Defaults go in before the settings are read. The read also leaves a Zentrel.ini in the new
    // folder: optionsOkRewritesSettings finds #SOUND=0 there before it opens its dialog.
    settings::SetDefaults(m_fixture->program);
    app::QtUserNotice notice(nullptr);
    settings::ReadConfigurations(m_fixture->program, messages, notice);
}

// Writes a profile through the same settings::SaveProfile the program has, then empties the
// profile in memory. Values a dialog shows later must therefore have come from the file.
void DialogsTest::SaveProfileFile(const std::string& name, const std::string& startPath,
                                  const std::string& password) {
    common::Program& p = m_fixture->program;
    // Starts from an empty profile, so fields not set below, such as HOST_ALIAS, carry nothing
    // over from an earlier call.
    p.profile = {};
    p.profile.START_PATH = startPath;
    p.profile.USER_PASSWORD = password;
    p.profile.START_COL = 33;
    p.profile.END_COL = 43;
    p.profile.HOST_PORT = 21;
    app::QtUserNotice notice(nullptr);
    // On failure QVERIFY returns from this helper only: the test is marked failed but its body
    // goes on, with p.profile still filled.
    QVERIFY(settings::SaveProfile(p, name, notice));
    p.profile = {};
}

// Follows the name box key by key through completion, Backspace and Delete, checking at each step
// that the other fields follow the name. It needs two names where one is the beginning of the
// other.
void DialogsTest::profileCompletionAndBackspace() {
    SaveProfileFile("site", "/srv/site/index.html");
    SaveProfileFile("site2", "/srv/site2/index.html");
    app::frmProfile dialog(m_fixture->program, *m_help);
    QStringList items;
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            // Let the dialog settle: focus selects the name box's text, a moment later.
            auto* combo = Child<QComboBox>(d, "cmboProfiles");
            // The QTRY macros run the event loop until the condition holds or a timeout passes.
            // Typing before the text is selected would add to the name instead of replacing it.
            QTRY_COMPARE(QApplication::focusWidget(), combo);
            QTRY_COMPARE(combo->lineEdit()->selectedText(), combo->lineEdit()->text());
            QCoreApplication::processEvents();
            for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
            QLineEdit* name = NameBox(d);
            Type(d, "s");
            // "s" completes to the first listed entry, the completed part selected.
            QCOMPARE(name->text(), items.front());
            // mid(1) is the entry without its typed first letter: for "site" the selected part is
            // "ite".
            QCOMPARE(name->selectedText(), items.front().mid(1));
            QCOMPARE(Child<QLineEdit>(d, "StartPath")->text(),
                     QString("/srv/%1/index.html").arg(items.front()));
            // Each key replaces the selected completion, so the box goes through "si" and "sit"
            // before it reaches "site".
            Type(d, "ite");
            // An entry equal to the text is passed over: "site" completes to site2.
            QCOMPARE(name->text(), QString("site2"));
            QCOMPARE(name->selectedText(), QString("2"));
            // Completion changes the program's own profile as well as the visible fields, before
            // any button is clicked.
            QCOMPARE(m_fixture->program.profile.START_PATH, std::string("/srv/site2/index.html"));
            // Backspace removes only the selection and completes nothing; the fields follow the
            // name to site.
            QTest::keyClick(d->windowHandle(), Qt::Key_Backspace);
            QCOMPARE(name->text(), QString("site"));
            QCOMPARE(Child<QLineEdit>(d, "StartPath")->text(), QString("/srv/site/index.html"));
            // Delete removes a selection the same way: "si" completes, Delete leaves "si".
            QTest::keyClick(d->windowHandle(), Qt::Key_A, Qt::ControlModifier);
            // Ctrl+A has selected the whole name, so "s" replaces it. The "site" expected next
            // relies on site being listed before site2, as the first entry that begins with the
            // typed text is taken.
            Type(d, "si");
            QCOMPARE(name->text(), QString("site"));
            QTest::keyClick(d->windowHandle(), Qt::Key_Delete);
            QCOMPARE(name->text(), QString("si"));
            // "t" makes "sit", which completes to site; "e" then makes "site", which equals that
            // entry and so goes on to site2.
            Type(d, "te");
            QCOMPARE(name->text(), QString("site2"));
            QTest::keyClick(d->windowHandle(), Qt::Key_Backspace);
            // Backspace without a selection does its normal work, still without completion; a
            // name of no profile shows a new form.
            QTest::keyClick(d->windowHandle(), Qt::Key_Backspace);
            QCOMPARE(name->text(), QString("sit"));
            QVERIFY(Child<QLineEdit>(d, "StartPath")->text().isEmpty());
            Click(d, "cmdStart");
        },
        "frmProfile");
    dialog.ShowModal();
    // Also shows that the steps got as far as reading the list: had they stopped earlier, items
    // would be empty.
    QCOMPARE(items.size(), 2);
    // Start remembers the text of the name box even though no profile is called sit.
    QCOMPARE(m_fixture->program.state.ProfileName, std::string("sit"));
}

// Guards against one profile's values being written into another's file when completion and
// Backspace move the name between site and site2. The files are compared byte for byte, and the
// run must get what site has on disk.
void DialogsTest::savingUnderACompletedNameWritesThatProfile() {
    // The two passwords differ, so values taken from the wrong profile show up in the fields and
    // in the files.
    SaveProfileFile("site", "/srv/site/index.html", "secret-of-site");
    SaveProfileFile("site2", "/srv/site2/index.html", "secret-of-site2");
    const std::string site = ProfileFile("site");
    const std::string site2 = ProfileFile("site2");
    app::frmProfile dialog(m_fixture->program, *m_help);
    QString question;
    bool noIsDefault = false;
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            auto* combo = Child<QComboBox>(d, "cmboProfiles");
            QTRY_COMPARE(QApplication::focusWidget(), combo);
            QTRY_COMPARE(combo->lineEdit()->selectedText(), combo->lineEdit()->text());
            QCoreApplication::processEvents();
            // "site" completes to site2; Backspace leaves "site" with site's own values.
            Type(d, "site");
            QCOMPARE(NameBox(d)->text(), QString("site2"));
            QTest::keyClick(d->windowHandle(), Qt::Key_Backspace);
            QCOMPARE(Child<QLineEdit>(d, "Password")->text(), QString("secret-of-site"));
            // Alt+S is the keyboard way to Save. The form holds site's own values here, so the
            // rewritten file must equal the one read at the start.
            QTest::keyClick(d->windowHandle(), Qt::Key_S, Qt::AltModifier);
            QCOMPARE(ProfileFile("site"), site);
            // site2's values, edited, under the name site: Save asks, and the default is No.
            Type(d, "2");
            // The typed "2" turned "site" into a full entry name, which loads site2's values in
            // place of site's.
            QCOMPARE(NameBox(d)->text(), QString("site2"));
            QCOMPARE(Child<QLineEdit>(d, "Password")->text(), QString("secret-of-site2"));
            Child<QLineEdit>(d, "HostAlias")->setFocus();
            Type(d, "www.site2.example");
            // Going back to the name box selects its whole text. End drops that selection, so the
            // Backspace after it removes only the "2"; without End it would clear the name.
            combo->setFocus();
            QTRY_COMPARE(combo->lineEdit()->selectedText(), QString("site2"));
            QTest::keyClick(d->windowHandle(), Qt::Key_End);
            QTest::keyClick(d->windowHandle(), Qt::Key_Backspace);
            QCOMPARE(NameBox(d)->text(), QString("site"));
            // With an unsaved edit in the form, changing the name does not load site's values. The
            // form now holds site2's data under the name site, the mix that Save has to ask about.
            QCOMPARE(Child<QLineEdit>(d, "HostAlias")->text(), QString("www.site2.example"));
            // Set up before the key press, because the question box is modal and its answer must
            // be waiting when it opens. The cast is sound since the class name was asked for just
            // here.
            WhenModal("QMessageBox", [&](QWidget* box) {
                auto* message = static_cast<QMessageBox*>(box);
                question = message->text();
                noIsDefault = message->defaultButton() == message->button(QMessageBox::No);
                message->defaultButton()->click();
            });
            QTest::keyClick(d->windowHandle(), Qt::Key_S, Qt::AltModifier);
            // Waits until the box's steps have stored its text, so the answer set up next goes to
            // the question of Start and not to this one.
            QTRY_VERIFY(!question.isEmpty());
            // Start: the unsaved edits are not saved (No) and reach no run.
            AnswerMessageBox(QMessageBox::No);
            Click(d, "cmdStart");
        },
        "frmProfile");
    dialog.ShowModal();
    QCOMPARE(question, QString("Save the settings of site2 as site?"));
    QVERIFY(noIsDefault);
    // On disk: both files as they were; the run gets site as saved.
    QCOMPARE(ProfileFile("site"), site);
    QCOMPARE(ProfileFile("site2"), site2);
    // Name, path and password are site's as saved, and the alias typed for site2 is gone:
    // answering No made Start go back to the file instead of running the form.
    QCOMPARE(m_fixture->program.state.ProfileName, std::string("site"));
    QCOMPARE(m_fixture->program.profile.START_PATH, std::string("/srv/site/index.html"));
    QCOMPARE(m_fixture->program.profile.USER_PASSWORD, std::string("secret-of-site"));
    QVERIFY(m_fixture->program.profile.HOST_ALIAS.empty());
}

// Opens one dialog object three times, saving and starting each time. Completing site into site2
// while the form is being filled would show the wrong values, and the Save would then write them
// to disk.
void DialogsTest::reopeningShowsTheProfileThatRan() {
    SaveProfileFile("site", "/srv/site/index.html", "secret-of-site");
    SaveProfileFile("site2", "/srv/site2/index.html", "secret-of-site2");
    const std::string site = ProfileFile("site");
    const std::string site2 = ProfileFile("site2");
    // Stands for an earlier run. The first opening takes the name from here, the later two from
    // what Start stored in the round before.
    m_fixture->program.state.ProfileName = "site";
    app::frmProfile dialog(m_fixture->program, *m_help);
    for (int opening = 0; opening < 3; ++opening) {
        WhenModal(
            "QDialog",
            [&](QWidget* d) {
                QCOMPARE(NameBox(d)->text(), QString("site"));
                QCOMPARE(Child<QComboBox>(d, "cmboProfiles")->currentText(), QString("site"));
                QCOMPARE(Child<QLineEdit>(d, "StartPath")->text(), QString("/srv/site/index.html"));
                QCOMPARE(Child<QLineEdit>(d, "Password")->text(), QString("secret-of-site"));
                Click(d, "cmdSave");
                // Enter presses the default button, Start.
                QTest::keyClick(d->windowHandle(), Qt::Key_Return);
            },
            "frmProfile");
        dialog.ShowModal();
        QCOMPARE(m_fixture->program.state.ProfileName, std::string("site"));
    }
    // On disk: site.pro rewritten with its own values, site2.pro untouched.
    QCOMPARE(ProfileFile("site"), site);
    QCOMPARE(ProfileFile("site2"), site2);
}

// A profile whose extension is in capitals must be listed, loaded, saved and deleted as that very
// file. Where file names are case-sensitive, building the name anew with .pro would make a second
// file beside it.
void DialogsTest::profileWithUpperCaseExtension() {
    SaveProfileFile("Big", "/srv/big/index.html", "big-secret");
    const std::filesystem::path folder = m_fixture->program.dataFolder;
    std::filesystem::rename(folder / "Big.pro", folder / "Big.PRO");
    const std::string before = ReadFile(QString::fromStdString((folder / "Big.PRO").string()));
    std::vector<std::string> afterSave, afterDelete;
    app::frmProfile dialog(m_fixture->program, *m_help);
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            auto* combo = Child<QComboBox>(d, "cmboProfiles");
            QCOMPARE(combo->count(), 1);
            QCOMPARE(combo->itemText(0), QString("Big"));
            Type(d, "B");
            QCOMPARE(Child<QLineEdit>(d, "StartPath")->text(), QString("/srv/big/index.html"));
            QCOMPARE(Child<QLineEdit>(d, "Password")->text(), QString("big-secret"));
            Child<QLineEdit>(d, "HostAlias")->setText("www.big.example");
            Click(d, "cmdSave");
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                // init leaves Zentrel.ini in the same folder, so .ini files are passed over and
                // only the profile files are counted.
                if (entry.path().extension() != ".ini") {
                    afterSave.push_back(entry.path().filename().string());
                }
            }
            // The answer to the delete question has to be waiting before the click, which does not
            // return while the box is open.
            AnswerMessageBox(QMessageBox::Yes);
            Click(d, "cmdDelete");
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                if (entry.path().extension() != ".ini") {
                    afterDelete.push_back(entry.path().filename().string());
                }
            }
            Click(d, "cmdCancel");
        },
        "frmProfile");
    dialog.ShowModal();
    // Saved into the listed file (no second Big), then that file deleted.
    QCOMPARE(afterSave, std::vector<std::string>{"Big.PRO"});
    // The alias was empty in the first file, so the save above had a real change to write.
    QVERIFY(before.find("#HOST_ALIAS=\r\n") != std::string::npos);
    QVERIFY(afterDelete.empty());
}

// Opens the help with F1 from both dialogs while they are modal, and counts how often Escape, sent
// to the help window, closes it.
void DialogsTest::helpIsUsableBesideTheDialogs() {
    QWidget mainWindow;
    mainWindow.show();
    app::frmProfile profile(m_fixture->program, *m_help, &mainWindow);
    KeptMessages messages;
    app::frmConfig2 options(m_fixture->program, messages, *m_help, &mainWindow);
    int closedByItsOwnKey = 0;
    auto useHelp = [&](QWidget* d) {
        // The dialog must be the active window before F1 is sent; the second round in particular
        // follows a help window that has just closed.
        d->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), d);
        QTest::keyClick(d->windowHandle(), Qt::Key_F1);
        QWidget& help = m_help->Window();
        QTRY_VERIFY(help.isVisible());
        // Input reaches the help window while the dialog is open: Escape closes it.
        QTest::keyClick(help.windowHandle(), Qt::Key_Escape);
        if (!help.isVisible()) ++closedByItsOwnKey;
        // Closes the help even if Escape failed, so that it is not still visible when the next
        // dialog waits for it to appear.
        help.close();
    };
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            useHelp(d);
            Click(d, "cmdCancel");
        },
        "frmProfile");
    profile.ShowModal();
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            useHelp(d);
            Click(d, "cmdCancel");
        },
        "frmConfig2");
    options.exec();
    // One for each dialog. The count is checked out here because a failure inside the steps would
    // leave only the lambda.
    QCOMPARE(closedByItsOwnKey, 2);
}

// Covers the Alt keys that move the focus or tick a box, and the two browse actions, which must
// put the same index.html path into StartPath whether a page or its folder is chosen.
void DialogsTest::mnemonicsAndBrowse() {
    const QString site = m_fixture->CopyFixture("gui/site");
    app::frmProfile dialog(m_fixture->program, *m_help);
    QStringList chosen;
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            QTRY_COMPARE(QApplication::focusWidget(), Child<QComboBox>(d, "cmboProfiles"));
            QCoreApplication::processEvents();
            // Alt+T puts the focus into StartPath, while Alt+Z, two steps on, ticks its check box
            // directly.
            QTest::keyClick(d->windowHandle(), Qt::Key_T, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(d, "StartPath"));
            QTest::keyClick(d->windowHandle(), Qt::Key_Z, Qt::AltModifier);
            QTRY_VERIFY(Child<QCheckBox>(d, "chkGetStats")->isChecked());
            // The file to choose is set up first, since triggering the action opens the chooser
            // and waits for it.
            ChooseFile(site + "/index.html");
            d->findChild<QAction*>("mnuBrowsePage")->trigger();
            chosen << Child<QLineEdit>(d, "StartPath")->text();
            // A folder means its index page.
            ChooseFile(site);
            // Both browse actions are expected to give the same path, so the field is emptied in
            // between; otherwise the first result could pass for the second.
            Child<QLineEdit>(d, "StartPath")->clear();
            d->findChild<QAction*>("mnuBrowseFolder")->trigger();
            chosen << Child<QLineEdit>(d, "StartPath")->text();
            // No profile name: Cancel asks nothing.
            Click(d, "cmdCancel");
        },
        "frmProfile");
    dialog.ShowModal();
    QCOMPARE(chosen, QStringList({site + "/index.html", site + "/index.html"}));
}

void DialogsTest::protocolChoiceIsTheHostNameScheme() {
    common::Program& p = m_fixture->program;
    SaveProfileFile("secure", "/www/index.html");
    p.profile.HOST_NAME = "sftp://example.com";
    p.profile.START_PATH = "/www/index.html";
    p.profile.HOST_PORT = 21;
    app::QtUserNotice notice(nullptr);
    // SaveProfileFile takes no host and empties the profile afterwards, so the fields are set
    // again above and saved over the same name.
    QVERIFY(settings::SaveProfile(p, "secure", notice));
    p.state.ProfileName = "secure";
    app::frmProfile dialog(p, *m_help);
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            auto* protocol = Child<QComboBox>(d, "cmbProtocol");
            QCOMPARE(protocol->currentText(), QString("SFTP"));
            QCOMPARE(Child<QLineEdit>(d, "HostName")->text(), QString("example.com"));
            // Picks the entry by its text, so the order of the list does not matter.
            protocol->setCurrentIndex(protocol->findText("FTPS (implicit TLS)"));
            Click(d, "cmdSave");
            // A scheme typed into the host box is taken as written.
            auto* host = Child<QLineEdit>(d, "HostName");
            host->setText("ftpes://ftp.example.com");
            // setText does not emit editingFinished, so the test emits it as leaving the field
            // would. The dialog then splits the scheme from the host.
            emit host->editingFinished();
            Click(d, "cmdSave");
            QCOMPARE(protocol->currentText(), QString("FTPS (explicit TLS)"));
            QCOMPARE(host->text(), QString("ftp.example.com"));
            // A live site's address, pasted from a browser, is web mode's choice.
            host->setText("https://www.example.com/");
            emit host->editingFinished();
            QCOMPARE(protocol->currentText(), QString("HTTPS"));
            QCOMPARE(host->text(), QString("www.example.com"));
            // Puts back the address of the last Save, so the form matches the file again when
            // Start is clicked; no answer to a question is set up here.
            host->setText("ftpes://ftp.example.com");
            emit host->editingFinished();
            Click(d, "cmdStart");
        },
        "frmProfile");
    dialog.ShowModal();
    QVERIFY(ProfileFile("secure").find("#HOST_NAME=ftpes://ftp.example.com\r\n") !=
            std::string::npos);
    QCOMPARE(p.profile.HOST_NAME, std::string("ftpes://ftp.example.com"));
}

void DialogsTest::hostBoxTakesAPortAsTheCommandLineDoes() {
    common::Program& p = m_fixture->program;
    app::frmProfile dialog(p, *m_help);
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            NameBox(d)->setText("ported");
            Child<QLineEdit>(d, "StartPath")->setText("/www/index.html");
            auto* host = Child<QLineEdit>(d, "HostName");
            host->setText("ftpes://ftp.example.com:46261");
            emit host->editingFinished();
            Click(d, "cmdSave");
            Click(d, "cmdStart");
        },
        "frmProfile");
    dialog.ShowModal();
    QCOMPARE(p.profile.HOST_NAME, std::string("ftpes://ftp.example.com"));
    // 46261 is above 32767. Were the field a signed 16-bit number it would hold -19275, and the
    // cast to 16 unsigned bits would give 46261 back.
    QCOMPARE(static_cast<std::uint16_t>(p.profile.HOST_PORT), std::uint16_t(46261));
}

// The new name "site" is the beginning of the listed site2. Saving it refreshes the list, which
// must not complete the name or load site2's values over the ones just saved.
void DialogsTest::savingAPrefixNameKeepsTheSavedProfile() {
    SaveProfileFile("site2", "/srv/site2/index.html");
    app::frmProfile dialog(m_fixture->program, *m_help);
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            NameBox(d)->setText("site");
            Child<QLineEdit>(d, "StartPath")->setText("/srv/site/index.html");
            Child<QLineEdit>(d, "txtDepth")->setText("3");
            Child<QCheckBox>(d, "chkGetStats")->setChecked(true);
            Click(d, "cmdSave");
            // The list now has site and site2; the saved name is not completed into site2.
            QCOMPARE(NameBox(d)->text(), QString("site"));
            QCOMPARE(Child<QLineEdit>(d, "StartPath")->text(), QString("/srv/site/index.html"));
            // Save also copies the form into the program's profile, not only into the file.
            QCOMPARE(m_fixture->program.profile.START_PATH, std::string("/srv/site/index.html"));
            Click(d, "cmdCancel");
        },
        "frmProfile");
    dialog.ShowModal();
    const std::string saved = ReadFile(
        QString::fromStdString(settings::ProfilePath(m_fixture->program, "site").string()));
    // Each field is looked for as a full line with its CR LF end, so a longer value that merely
    // begins the same does not match.
    QVERIFY(saved.find("#START_PATH=/srv/site/index.html\r\n") != std::string::npos);
    QVERIFY(saved.find("#MAX_LEVELS=3\r\n") != std::string::npos);
    QVERIFY(saved.find("#GET_STATS=1\r\n") != std::string::npos);
    // Cancel empties START_PATH and the remembered name: the main window starts nothing.
    QVERIFY(m_fixture->program.profile.START_PATH.empty());
    QVERIFY(m_fixture->program.state.ProfileName.empty());
}

// Start, Cancel and New would each lose the edited alias, so each asks first. Answering Cancel
// must leave the dialog open with the edit in place; answering No to Start then runs alpha as
// saved.
void DialogsTest::cancelInSavePromptKeepsDialogOpen() {
    SaveProfileFile("alpha", "/srv/alpha/index.html");
    app::frmProfile dialog(m_fixture->program, *m_help);
    QString prompt;
    int stillOpen = 0;
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            NameBox(d)->setText("alpha");
            // setText does not emit activated, so the choice from the list is made by hand. Index
            // 0 is alpha, the only profile in the folder.
            emit Child<QComboBox>(d, "cmboProfiles")->activated(0);
            Child<QLineEdit>(d, "HostAlias")->setText("www.alpha.example");
            for (const char* button : {"cmdStart", "cmdCancel", "cmdNew"}) {
                AnswerMessageBox(QMessageBox::Cancel, &prompt);
                Click(d, button);
                QCOMPARE(prompt, QString("Save changes to alpha?"));
                if (d->isVisible()) ++stillOpen;
                QCOMPARE(Child<QLineEdit>(d, "HostAlias")->text(), QString("www.alpha.example"));
            }
            // No: leave without saving.
            AnswerMessageBox(QMessageBox::No);
            Click(d, "cmdStart");
        },
        "frmProfile");
    dialog.ShowModal();
    // One for each of the three buttons. A step that failed early, or a button that closed the
    // dialog, gives a lower count.
    QCOMPARE(stillOpen, 3);
    QCOMPARE(m_fixture->program.state.ProfileName, std::string("alpha"));
    QCOMPARE(m_fixture->program.profile.START_PATH, std::string("/srv/alpha/index.html"));
    // The alias typed in the form was dropped, so the run gets the profile as it is on disk.
    QVERIFY(m_fixture->program.profile.HOST_ALIAS.empty());
}

// This dialog can be left only through its buttons: it has no close button, and both close() and
// Escape must leave it open. The second half starts a profile that was never saved and answers No,
// so there is nothing to run.
void DialogsTest::closeRefusedAndCancelStartsNothing() {
    app::frmProfile dialog(m_fixture->program, *m_help);
    bool openAfterClose = false;
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
            d->close();
            QTest::keyClick(d, Qt::Key_Escape);
            openAfterClose = d->isVisible();
            // A fresh program and a profile never saved: Start starts nothing.
            NameBox(d)->setText("unsaved");
            Child<QLineEdit>(d, "StartPath")->setText("/srv/x/index.html");
            AnswerMessageBox(QMessageBox::No);
            Click(d, "cmdStart");
        },
        "frmProfile");
    dialog.ShowModal();
    // The flag begins as false, so this also fails if the steps never ran.
    QVERIFY(openAfterClose);
    QVERIFY(m_fixture->program.profile.START_PATH.empty());
}

// Goes through the delete question with No, then Yes, then Yes for a name that has no file, which
// must bring an error box instead of passing silently.
void DialogsTest::deleteAsksAndReportsMissingFile() {
    SaveProfileFile("old", "/srv/old/index.html");
    app::frmProfile dialog(m_fixture->program, *m_help);
    QString question, error;
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            NameBox(d)->setText("old");
            AnswerMessageBox(QMessageBox::No, &question);
            Click(d, "cmdDelete");
            QVERIFY(std::filesystem::exists(settings::ProfilePath(m_fixture->program, "old")));
            AnswerMessageBox(QMessageBox::Yes);
            Click(d, "cmdDelete");
            QVERIFY(!std::filesystem::exists(settings::ProfilePath(m_fixture->program, "old")));
            QCOMPARE(Child<QComboBox>(d, "cmboProfiles")->count(), 0);
            QVERIFY(NameBox(d)->text().isEmpty());
            NameBox(d)->setText("ghost");
            // Yes on the question leads straight to the error box, so the answer to that second
            // box is set up while the first is still open.
            WhenModal("QMessageBox", [&](QWidget* box) {
                AnswerMessageBox(QMessageBox::Ok, &error);
                static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
            });
            Click(d, "cmdDelete");
            // After the failed delete the name stays in the box, unlike after a successful one,
            // which empties it.
            QCOMPARE(NameBox(d)->text(), QString("ghost"));
            AnswerMessageBox(QMessageBox::No);
            Click(d, "cmdCancel");
        },
        "frmProfile");
    dialog.ShowModal();
    QCOMPARE(question, QString("Delete the profile old?"));
    // Only the beginning of the message is fixed here; the full text is printed if it differs.
    QVERIFY2(error.startsWith("Error: "), qPrintable(error));
}

// A value the profile file cannot hold must be refused whole. Nothing is written, the program's
// profile keeps its loaded value, and the edit stays on screen and still counts as unsaved, for an
// existing profile and a new one alike.
void DialogsTest::valueWithACommaIsNotSaved() {
    SaveProfileFile("site", "/srv/site/index.html", "secret-of-site");
    const std::string before = ProfileFile("site");
    common::Program& p = m_fixture->program;
    app::frmProfile dialog(p, *m_help);
    QString refused, refusedNew, question;
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            NameBox(d)->setText("site");
            // Kept so that the profile in memory can be compared after the refused Save; the edit
            // must not have reached it.
            const std::string loaded = p.profile.START_PATH;
            Child<QLineEdit>(d, "StartPath")->setText("/www/a,b.html");
            AnswerMessageBox(QMessageBox::Ok, &refused);
            Click(d, "cmdSave");
            // Not saved, so not what a run would check; the edit stays for the user to correct.
            QCOMPARE(p.profile.START_PATH, loaded);
            QCOMPARE(Child<QLineEdit>(d, "StartPath")->text(), QString("/www/a,b.html"));
            // No profile is called fresh, so this is the case where a refused Save could leave a
            // new file behind.
            NameBox(d)->setText("fresh");
            AnswerMessageBox(QMessageBox::Ok, &refusedNew);
            Click(d, "cmdSave");
            QCOMPARE(NameBox(d)->text(), QString("fresh"));
            // The refused edits are still unsaved changes.
            AnswerMessageBox(QMessageBox::No, &question);
            Click(d, "cmdCancel");
        },
        "frmProfile");
    dialog.ShowModal();
    QCOMPARE(refused, QString("Error: START_PATH \"/www/a,b.html\" holds a comma, which a "
                              "profile file cannot store; the profile site was not saved"));
    QVERIFY2(refusedNew.endsWith("the profile fresh was not saved"), qPrintable(refusedNew));
    QCOMPARE(question, QString("Save changes to fresh?"));
    QCOMPARE(ProfileFile("site"), before);
    QVERIFY(!std::filesystem::exists(settings::ProfilePath(m_fixture->program, "fresh")));
}

// Checks that OK carries the edits to both places that matter, the options in memory and
// Zentrel.ini, and that an option whose control is disabled keeps its value.
void DialogsTest::optionsOkRewritesSettings() {
    common::Program& p = m_fixture->program;
    KeptMessages messages;
    const QString ini = QString::fromStdString(p.ProgramFile("Zentrel.ini").string());
    // The file has to begin with sound off, or finding #SOUND=1 at the end would prove nothing.
    QVERIFY(ReadFile(ini).find("#SOUND=0\r\n") != std::string::npos);
    const std::int16_t checkVersion = p.options.CHECK_VERSION;
    app::frmConfig2 options(p, messages, *m_help);
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            QVERIFY(!Child<QCheckBox>(d, "chkVersioneer")->isEnabled());
            Child<QCheckBox>(d, "chkSound")->setChecked(true);
            Child<QCheckBox>(d, "chkSaveMessages")->setChecked(true);
            Child<QLineEdit>(d, "txtFileMasks")->setText(".class, .dot");
            Child<QSpinBox>(d, "txtListMaximum")->setValue(50000);
            Child<QCheckBox>(d, "chkFragments")->setChecked(true);
            // Read before it is changed, which pins the starting value as 4; the 8 set next must
            // then appear in the file.
            QCOMPARE(Child<QSpinBox>(d, "txtFtpConnections")->value(), 4);
            Child<QSpinBox>(d, "txtFtpConnections")->setValue(8);
            Click(d, "cmdOk");
        },
        "frmConfig2");
    options.exec();
    QCOMPARE(p.options.SOUND, std::int16_t(1));
    QCOMPARE(p.options.SAVE_MESSAGES, std::int16_t(1));
    QCOMPARE(p.options.CHECK_VERSION, checkVersion);
    QCOMPARE(p.options.LIST_MAXIMUM, 50000);
    QCOMPARE(p.options.CHECK_FRAGMENTS, std::int16_t(1));
    const std::string written = ReadFile(ini);
    QVERIFY(written.find("#CHECK_FRAGMENTS=1\r\n") != std::string::npos);
    QVERIFY(written.find("#SOUND=1\r\n") != std::string::npos);
    QVERIFY(written.find("#LIST_MAXIMUM=50000\r\n") != std::string::npos);
    QVERIFY(written.find("#FTP_CONNECTIONS=8\r\n") != std::string::npos);
    QCOMPARE(p.options.FTP_CONNECTIONS, std::int16_t(8));
    // The masks are rebuilt at once for the "User Defined" filter.
    QVERIFY(p.lstFileMasks.Count() >= 2);
}

// A refused OK leaves the dialog open with its edits, and neither the options, the mask list nor
// the file take any part of them, not even the valid sound setting. Correcting the one bad entry
// lets the same dialog save.
void DialogsTest::optionsRefusedSaveKeepsTheDialogAndItsEdits() {
    common::Program& p = m_fixture->program;
    KeptMessages messages;
    const QString ini = QString::fromStdString(p.ProgramFile("Zentrel.ini").string());
    const std::string before = ReadFile(ini);
    app::frmConfig2 options(p, messages, *m_help);
    QString refused;
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            Child<QCheckBox>(d, "chkSound")->setChecked(true);
            // The \n inside this literal is a line break, not a backslash and an n: the second
            // mask is ".d", a line break, then "ot".
            Child<QLineEdit>(d, "txtFileMasks")->setText(".class,.d\not");
            AnswerMessageBox(QMessageBox::Ok, &refused);
            Click(d, "cmdOk");
            QVERIFY(d->isVisible());
            QCOMPARE(Child<QLineEdit>(d, "txtFileMasks")->text(), QString(".class,.d\not"));
            QVERIFY(Child<QCheckBox>(d, "chkSound")->isChecked());
            // Nothing of the refused edit is in force.
            QCOMPARE(p.options.SOUND, std::int16_t(0));
            QVERIFY(p.options.FileMaskText.empty());
            QVERIFY(p.lstFileMasks.Empty());
            QCOMPARE(ReadFile(ini), before);
            Child<QLineEdit>(d, "txtFileMasks")->setText(".class, .dot");
            Click(d, "cmdOk");
        },
        "frmConfig2");
    QCOMPARE(options.exec(), int(QDialog::Accepted));
    // The message names the entry as ".D", a line break and "OT", so masks are turned into
    // capitals before they are checked.
    QCOMPARE(refused, QString("Error: FILEMASKS entry \".D\nOT\" holds a line break, which "
                              "Zentrel.ini cannot store; the settings were not saved"));
    QCOMPARE(p.options.SOUND, std::int16_t(1));
    QVERIFY(ReadFile(ini).find("#SOUND=1\r\n") != std::string::npos);
    QCOMPARE(p.lstFileMasks.Count(), std::size_t(2));
    // The refusal went to the message box alone; nothing was sent to the message sink.
    QVERIFY(messages.lines.empty());
}

void DialogsTest::optionsCancelAndCloseChangeNothing_data() {
    // The column name and type must match the QFETCH in the test. Each row gets its own fixture
    // through init.
    QTest::addColumn<bool>("useCloseBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void DialogsTest::optionsCancelAndCloseChangeNothing() {
    QFETCH(bool, useCloseBox);
    common::Program& p = m_fixture->program;
    KeptMessages messages;
    const QString ini = QString::fromStdString(p.ProgramFile("Zentrel.ini").string());
    const std::string before = ReadFile(ini);
    app::frmConfig2 options(p, messages, *m_help);
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            // Both boxes are set to the opposite of their starting values, 0 for TRACE_WINDOW and
            // 1 for SAVE_FILE, so an edit that got through would show in the checks below.
            Child<QCheckBox>(d, "chkTraceWindow")->setChecked(true);
            Child<QCheckBox>(d, "chkSaveFile")->setChecked(false);
            Child<QLineEdit>(d, "txtFileMasks")->setText(".zzz");
            if (useCloseBox) {
                // Unlike the profile dialog, this one accepts close(), which must discard the
                // edits just as Cancel does.
                d->close();
            } else {
                Click(d, "cmdCancel");
            }
        },
        "frmConfig2");
    options.exec();
    QCOMPARE(p.options.TRACE_WINDOW, std::int16_t(0));
    QCOMPARE(p.options.SAVE_FILE, std::int16_t(1));
    QVERIFY(p.options.FileMaskText.empty());
    QCOMPARE(ReadFile(ini), before);
    QVERIFY(messages.lines.empty());
}

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
