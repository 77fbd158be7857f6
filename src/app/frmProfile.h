#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <array>
#include <cstdint>
#include <string>

#include "MessageBoxes.h"
#include "common/Program.h"

namespace zentrel::app {

class HelpAccess;

/// "Profiles": lists, shows, edits, creates, saves and deletes site profiles, and is the gate to
/// every run. The chosen profile's values are the program's SiteProfile settings.
class frmProfile : public QDialog {
    Q_OBJECT
public:
    frmProfile(common::Program& program, HelpAccess& help, QWidget* parent = nullptr);
    /// Builds the controls afresh and shows the dialog modally until Start or Cancel.
    void Open();

    /// Yes, No or Cancel: asks "Save changes to " name "?" when the controls differ from the
    /// snapshot; Yes saves first.
    Answer ConfirmSaveChanges();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    /// Refused until Start or Cancel allow the dialog to close (Escape, window manager).
    void reject() override;

private:
    static constexpr std::size_t kTexts = 10;
    static constexpr std::size_t kChecks = 9;
    static constexpr std::size_t kNumbers = 4;
    /// Every profile control's value at the last RememberFormValues.
    struct Snapshot {
        std::array<QString, kTexts> texts;
        std::array<int, kChecks> checks{};
    };

    void BuildControls();
    QString NameText() const;
    /// Sets the name box's text as the dialog does; the completion applies.
    void SetNameText(const QString& text);
    void NameChanged();
    void EndEditing();
    void LoadProfileList();
    void ReadProfile(const QString& name);
    bool FormToProfile();
    void ProfileToForm();
    void ClearProfileForm();
    void RememberFormValues();
    Snapshot CurrentValues() const;
    bool Save();
    void Delete();
    void New();
    void StartClicked();
    void CancelClicked();

    common::Program& m_program;
    HelpAccess& m_help;
    QtUserNotice m_notice;
    QComboBox* m_name = nullptr;
    // Text boxes in snapshot order: HostName, UserName, StartPath, Account, Password,
    // txtDepth, txtStartColumn, txtEndColumn, txtHostPort, HostAlias.
    std::array<QLineEdit*, kTexts> m_texts{};
    // chkGetStats, chkCheckDupes, chkIgnoreTopics, chkIgnore_CGI, chkCheck_URL, chkIgnoreValue,
    // chkDisablePASV, chkUpperLevels, chkRootLevel.
    std::array<QCheckBox*, kChecks> m_checks{};
    Snapshot m_snapshot;
    bool m_suppressCompletion = false;
    bool m_canClose = false;
    bool m_editingEnds = false;
};

}  // namespace zentrel::app
