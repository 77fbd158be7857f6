#pragma once

#include <QComboBox>
#include <QDialog>
#include <memory>
#include <vector>

#include "MessageBoxes.h"
#include "ProfileForm.h"
#include "common/Program.h"

namespace zentrel::app {

class HelpAccess;

/// "Profiles": lists, shows, edits, creates, saves and deletes site profiles, and is the gate to
/// every run. The chosen profile's values are the program's SiteProfile settings.
class frmProfile : public QDialog {
    Q_OBJECT
public:
    frmProfile(common::Program& program, HelpAccess& help, QWidget* parent = nullptr);
    /// Builds the controls afresh and shows the dialog modally until Start or Cancel: with the
    /// profile that ran last, or, given a local folder or page, as a new profile that starts
    /// there (a folder at its index page; without one nothing is shown but why).
    void ShowModal(const QString& startPath = {});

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
    void BuildControls();
    QString NameText() const;
    /// Sets the name box's text as the dialog does; the completion applies.
    void SetNameText(const QString& text);
    /// Shows a name exactly, its list entry selected, without completing it into another.
    void ShowExactName(const QString& name);
    /// Backspace and Delete on the name box; true when the key is used up.
    bool NameKey(int key);
    void NameChanged();
    /// Completes a typed name into the first longer profile name; true when it did.
    bool CompleteName();
    /// Unless the controls were edited: shows the profile the name box names exactly, or a
    /// new form in place of another profile's values.
    void FollowName();
    /// True when a control differs from what the form was filled with.
    bool FieldsEdited() const;
    /// True when the name box names a saved profile exactly.
    bool NamesProfile(const QString& name) const;
    void EndEditing();
    void LoadProfileList();
    void ReadProfile(const QString& name);
    /// Stores the controls into SiteProfile and remembers them, unless a value is invalid or
    /// profile name could not store it; false then, with SiteProfile as it was.
    bool FormToProfile(const QString& name);
    void ProfileToForm();
    void ClearProfileForm();
    void RememberFormValues();
    void BrowseStartPage();
    void BrowseSiteFolder();
    /// Puts the index page of folder into the start path; false, having said why, without one.
    bool UseSiteFolder(const QString& folder);
    bool Save();
    void Delete();
    void New();
    void StartClicked();
    void CancelClicked();

    common::Program& m_program;
    HelpAccess& m_help;
    QtUserNotice m_notice;
    QComboBox* m_name = nullptr;
    std::unique_ptr<ProfileForm> m_form;
    /// Every profile control's value at the last RememberFormValues.
    std::vector<QString> m_snapshot;
    /// The profile whose file the controls were filled from; empty for a new form.
    QString m_shownProfile;
    bool m_suppressCompletion = false;
    bool m_canClose = false;
    bool m_editingEnds = false;
};

}  // namespace zentrel::app
