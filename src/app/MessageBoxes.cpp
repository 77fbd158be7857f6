/*
 * Puts modal message boxes behind a few static calls and adapts two of them to the core's notice
 * interface. The calls all go through Run, which builds the box on the stack, blocks in exec()
 * until it is answered and returns the chosen button's number for the caller to translate.
 * QtUserNotice converts the core's byte strings with ToQt and passes its own parent widget on.
 */
#include "MessageBoxes.h"

#include <QApplication>

#include "DisplayText.h"
#include "common/Version.h"

namespace zentrel::app {

namespace {

// With neither a parent nor an active window this is null, and the box opens without an owner.
QWidget* Owner(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

int Run(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    QMessageBox box(icon, title.isEmpty() ? QString(common::kAppTitle) : title, text, buttons,
                    Owner(parent));
    box.setObjectName("MessageBox");
    // NoButton leaves the choice of default button to Qt, as for AskYesNoCancel.
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return box.exec();
}

}  // namespace

void MessageBoxes::Inform(QWidget* parent, const QString& text, QMessageBox::Icon icon,
                          const QString& title) {
    Run(parent, icon, title, text, QMessageBox::Ok);
}

bool MessageBoxes::AskYesNo(QWidget* parent, const QString& text,
                            QMessageBox::StandardButton defaultButton) {
    return Run(parent, QMessageBox::Question, {}, text, QMessageBox::Yes | QMessageBox::No,
               defaultButton) == QMessageBox::Yes;
}

Answer MessageBoxes::AskYesNoCancel(QWidget* parent, const QString& text) {
    switch (Run(parent, QMessageBox::Question, {}, text,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        // Closing the box or pressing Escape also ends here, because Qt reports the Cancel button
        // for both.
        default:
            return Answer::Cancel;
    }
}

void QtUserNotice::ShowMessage(const std::string& text) {
    MessageBoxes::Inform(m_parent, ToQt(text));
}

bool QtUserNotice::AskYesNo(const std::string& text) {
    // The core asks before deleting: Enter must not delete.
    return MessageBoxes::AskYesNo(m_parent, ToQt(text), QMessageBox::No);
}

}  // namespace zentrel::app
