/*
 * Queues the answer to a dialog before the click or key that opens it, since that call returns
 * only once the dialog has closed. WhenModal starts Poll on a timer, which the dialog's own event
 * loop keeps firing; the message box, file and profile helpers all go through it. Fixture supplies
 * the temporary folder and the components a window is built over.
 */
#include "GuiTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <mutex>

namespace zentrel::test {

namespace {

// Polls for the modal window; a window already handled is told apart by its address.
void Poll(const char* className, std::function<void(QWidget*)> action, QString name,
          QWidget* ignored, int attempts) {
    QWidget* modal = QApplication::activeModalWidget();
    // A modal window of another class or name is no error: polling goes on until the wanted one
    // replaces it.
    if (modal && modal != ignored && modal->inherits(className) &&
        (name.isEmpty() || modal->objectName() == name)) {
        action(modal);
        return;
    }
    // 500 attempts 20 ms apart give a dialog about ten seconds, then the test process ends instead
    // of hanging.
    if (attempts == 0) qFatal("no modal %s appeared", className);
    QTimer::singleShot(20, [=] { Poll(className, action, name, ignored, attempts - 1); });
}

}  // namespace

void WhenModal(const char* className, std::function<void(QWidget*)> action, const QString& name) {
    // A call made while a dialog is open waits for the next one, not for that dialog.
    QWidget* current = QApplication::activeModalWidget();
    QTimer::singleShot(0, [=] { Poll(className, action, name, current, 500); });
}

// The pointers are written when the box appears, after this call has returned, so their targets
// must still exist then.
void AnswerMessageBox(int button, QString* shownText, QString* shownTitle) {
    WhenModal("QMessageBox", [button, shownText, shownTitle](QWidget* widget) {
        auto* box = static_cast<QMessageBox*>(widget);
        if (shownText) *shownText = box->text();
        if (shownTitle) *shownTitle = box->windowTitle();
        QAbstractButton* b = box->button(static_cast<QMessageBox::StandardButton>(button));
        if (!b) qFatal("message box has no such button");
        b->click();
    });
}

void ChooseFile(const QString& file) {
    WhenModal("QFileDialog", [file](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, reached virtually
    });
}

void StartFixtureProfile(const QString& startPath, bool allowRoot) {
    WhenModal(
        "QDialog",
        [startPath, allowRoot](QWidget* d) {
            d->findChild<QComboBox*>("cmboProfiles")->lineEdit()->setText("fixture");
            d->findChild<QLineEdit*>("HostName")->clear();
            d->findChild<QLineEdit*>("StartPath")->setText(startPath);
            d->findChild<QCheckBox*>("chkRootLevel")->setChecked(allowRoot);
            d->findChild<QPushButton*>("cmdSave")->click();
            d->findChild<QPushButton*>("cmdStart")->click();
        },
        "frmProfile");
}

// temp is declared first and so destroyed last, after the program and components that may use its
// folder.
Fixture::Fixture() {
    program.dataFolder = (temp.path() + "/data").toStdString();
    std::filesystem::create_directories(program.dataFolder);
    program.assetFolder = ZENTREL_ASSET_DIR;
}

QString Fixture::CopyFixture(const QString& name) {
    const QString source = QString(ZENTREL_FIXTURES_DIR) + "/" + name;
    // Only the last part of the name is kept: "gui/site" becomes "site" in the temporary folder.
    // Copying the same files twice throws, as nothing is overwritten.
    const QString target = temp.path() + "/" + QFileInfo(name).fileName();
    std::filesystem::copy(source.toStdString(), target.toStdString(),
                          std::filesystem::copy_options::recursive);
    return target;
}

std::unique_ptr<app::frmMain> Fixture::MakeWindow() {
    return std::make_unique<app::frmMain>(program, app::Components{ftp, http, sound, opener});
}

std::vector<std::string> Fixture::Messages() const {
    // Held until the returned vector is built, as a run's thread may be adding messages.
    const std::lock_guard lock(program.visibleListsMutex);
    return program.Message.Items();
}

std::string ReadFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

void Select(app::frmMain& w, const char* combo, std::string_view item) {
    auto* box = Child<QComboBox>(&w, combo);
    // An entry that is not there gives -1, which clears the selection.
    const int index = box->findText(QString::fromUtf8(item.data(), qsizetype(item.size())));
    box->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex.
    emit box->activated(index);
}

}  // namespace zentrel::test
