// The Options dialog holds a field for every setting the command line sets besides the
// profile's, and what is typed there reaches the settings file as the command line would set it.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>
#include <set>

#include "GuiTestSupport.h"
#include "HelpAccess.h"
#include "MessageBoxes.h"
#include "ProfileForm.h"
#include "frmConfig2.h"
#include "settings/Configuration.h"
#include "settings/SettingKeys.h"

namespace zentrel::test {

namespace {

// Drives the options dialog through real key events and follows each typed value to the settings
// file, the program's options in memory and a newly built dialog. init() gives every test a new
// Fixture with the defaults set and the configuration read over them. One test compares the known
// setting keys with the fields on offer; the other runs the kTyped table through TypeInto() and
// checks the results. Messages gather in a KeptMessages sink, which must still be empty when the
// typing test ends.
class KeptMessages : public platform::MessageSink {
public:
    void MessageHandler(bool, const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

// A field, what a user types into it, and the record the settings file then holds.
struct Typed {
    const char* field;
    const char* text;
    // The record ends with its line break so that a longer value cannot pass: "#JOBS=3\r\n" is not
    // found in "#JOBS=30\r\n".
    const char* record;
};

// The masks row shows a value that changes on its way: ".gif, .png" becomes a count of 2 and one
// upper-case record for each mask.
const Typed kTyped[] = {
    {"txtListMaximum", "40000", "#LIST_MAXIMUM=40000\r\n"},
    {"txtJobs", "3", "#JOBS=3\r\n"},
    {"txtFtpConnections", "5", "#FTP_CONNECTIONS=5\r\n"},
    {"txtUrlParallel", "12", "#URL_PARALLEL=12\r\n"},
    {"txtTransferMaximum", "1048576", "#TRANSFER_MAXIMUM=1048576\r\n"},
    {"txtLowSpeedBytes", "2048", "#LOW_SPEED_BYTES=2048\r\n"},
    {"txtTlsCaFile", "/etc/zentrel/ca.pem", "#TLS_CA_FILE=/etc/zentrel/ca.pem\r\n"},
    {"txtTlsFingerprints", "AB:CD@ftp.example 11:22",
     "#TLS_FINGERPRINTS=AB:CD@ftp.example 11:22\r\n"},
    {"txtSshKeyFile", "/home/me/.ssh/id_ed25519", "#SSH_KEY_FILE=/home/me/.ssh/id_ed25519\r\n"},
    {"txtWebConnections", "16", "#WEB_CONNECTIONS=16\r\n"},
    {"txtWebFiles", "/srv/www", "#WEB_FILES=/srv/www\r\n"},
    {"txtFileMasks", ".gif, .png", "#FILEMASKS=2\r\n#MASK=.GIF\r\n#MASK=.PNG\r\n"},
};

// Replaces a field's contents as a user does: focus, select all, type.
void TypeInto(QWidget* dialog, const char* field, const QString& text) {
    auto* control = dialog->findChild<QWidget*>(field);
    QVERIFY2(control, field);
    // As a window manager does when a message box over the dialog closes.
    dialog->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);
    // Ctrl+A selects the old contents, so the first typed character replaces them. The keys go to
    // the window, which passes them to the focused widget, hence the wait for focus above.
    QTest::keyClick(dialog->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    // toLatin1() gives 0 for a character outside Latin-1, so the texts in kTyped have to stay
    // within it.
    for (const QChar c : text) QTest::keyClick(dialog->windowHandle(), c.toLatin1());
}

}  // namespace

class OptionsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void everyCommandLineSettingHasAField();
    void typedValuesReachTheSettingsFile();

private:
    // Without a cleanup(), this lives until the next init() replaces it.
    std::unique_ptr<Fixture> m_f;
    std::unique_ptr<app::HelpAccess> m_help;
};

void OptionsTest::init() {
    m_f = std::make_unique<Fixture>();
    m_help = std::make_unique<app::HelpAccess>(ZENTREL_ASSET_DIR, "Zentrel.chm");
    KeptMessages messages;
    settings::SetDefaults(m_f->program);
    app::QtUserNotice notice(nullptr);
    settings::ReadConfigurations(m_f->program, messages, notice);
}

// Gathers keys from two sources, the profile form's controls and the widgets of the options
// dialog, then requires every setting key to be among them.
void OptionsTest::everyCommandLineSettingHasAField() {
    KeptMessages messages;
    const app::frmConfig2 options(m_f->program, messages, *m_help);
    std::set<std::string> fields;
    for (const app::ProfileControl& control : app::ProfileControls()) fields.insert(control.key);
    for (const QWidget* control : options.findChildren<QWidget*>()) {
        const QVariant key = control->property("setting");
        // Widgets without the property, such as plain labels, give an invalid QVariant and are
        // passed over.
        if (key.isValid()) fields.insert(key.toString().toStdString());
    }
    for (const std::string& key : settings::SettingKeys()) {
        QVERIFY2(fields.count(key) == 1, key.c_str());
    }
}

void OptionsTest::typedValuesReachTheSettingsFile() {
    common::Program& p = m_f->program;
    KeptMessages messages;
    const QString ini = QString::fromStdString(p.ProgramFile("Zentrel.ini").string());
    const std::string before = ReadFile(ini);
    app::frmConfig2 options(p, messages, *m_help);
    QString refusal;
    // The handler is set up before exec(), which blocks until the dialog closes.
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            // A value the setting refuses keeps the dialog open and changes nothing.
            TypeInto(d, "txtTransferMaximum", "1000");
            // Armed before Enter is pressed, because the message box opens while that key is being
            // handled.
            AnswerMessageBox(QMessageBox::Ok, &refusal);
            QTest::keyClick(d->windowHandle(), Qt::Key_Return);
            QVERIFY(d->isVisible());
            QCOMPARE(ReadFile(ini), before);
            // The txtTransferMaximum row also replaces the refused 1000 with 1048576, so the
            // second Enter can be accepted.
            for (const Typed& typed : kTyped) TypeInto(d, typed.field, typed.text);
            // Enter in a field is Ok.
            QTest::keyClick(d->windowHandle(), Qt::Key_Return);
        },
        "frmConfig2");
    QCOMPARE(options.exec(), int(QDialog::Accepted));
    QCOMPARE(refusal, QString("Invalid value for TRANSFER_MAXIMUM: \"1000\" (a whole number from "
                              "65536 to 9223372036854775807 is expected)"));
    const std::string written = ReadFile(ini);
    for (const Typed& typed : kTyped) {
        QVERIFY2(written.find(typed.record) != std::string::npos, typed.record);
    }
    QCOMPARE(p.options.JOBS, std::int16_t(3));
    QCOMPARE(p.options.TRANSFER_MAXIMUM, std::int64_t(1048576));
    QCOMPARE(p.lstFileMasks.Items(), (std::vector<std::string>{".GIF", ".PNG"}));

    // Opened again, the dialog shows what was stored.
    app::frmConfig2 again(p, messages, *m_help);
    for (const Typed& typed : kTyped) {
        // The masks are stored in upper case, so the typed text is no measure of what is shown.
        if (std::string_view(typed.field) == "txtFileMasks") continue;
        const QWidget* control = again.findChild<QWidget*>(typed.field);
        const auto* spin = qobject_cast<const QSpinBox*>(control);
        // A field that is not a spin box is taken to be a line edit without a check, so a new row
        // in kTyped must name one of these two kinds.
        const QString shown =
            spin ? QString::number(spin->value()) : static_cast<const QLineEdit*>(control)->text();
        QCOMPARE(shown, QString(typed.text));
    }
    QVERIFY(messages.lines.empty());
}

}  // namespace zentrel::test

QTEST_MAIN(zentrel::test::OptionsTest)
#include "OptionsTest.moc"
