#pragma once

#include <QMessageBox>
#include <QString>

#include "platform/UserNotice.h"

class QWidget;

namespace zentrel::app {

/// Answers of a Yes/No/Cancel question.
enum class Answer { Yes, No, Cancel };

/// The program's message boxes, titled with the application title unless given a title.
/// Tests drive them like any modal window (a single-shot timer clicks a button).
class MessageBoxes {
public:
    /// A notice with an OK button.
    static void Inform(QWidget* parent, const QString& text,
                       QMessageBox::Icon icon = QMessageBox::NoIcon, const QString& title = {});
    /// A Yes/No question; true for Yes. defaultButton answers Enter.
    static bool AskYesNo(QWidget* parent, const QString& text,
                         QMessageBox::StandardButton defaultButton = QMessageBox::Yes);
    /// A Yes/No/Cancel question.
    static Answer AskYesNoCancel(QWidget* parent, const QString& text);
};

/// UserNotice for the core's dialogs (profile save/delete errors, old-version notice).
class QtUserNotice : public platform::UserNotice {
public:
    explicit QtUserNotice(QWidget* parent) : m_parent(parent) {}
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;

private:
    QWidget* m_parent;
};

}  // namespace zentrel::app
