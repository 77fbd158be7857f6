/*
 * Runs the modal profile dialog and leaves its result in the shared Program: the run starts from
 * m_program.profile, and an empty START_PATH there tells frmMain::StartRun that no run follows.
 * Values travel from the profile's file into m_program.profile and on into the form, and back the
 * same way on Save. Two pieces of state steer nearly every step: m_snapshot, compared with the
 * form, tells whether there are edits, and m_shownProfile tells which profile the values came
 * from. Whatever fills or empties the form must therefore take a new snapshot afterwards. Typing
 * in the name box can replace the form's values, but only while nothing is edited.
 */
#include "frmProfile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "DialogEdits.h"
#include "DisplayText.h"
#include "HelpAccess.h"
#include "refs/IndexPages.h"
#include "settings/Profiles.h"

namespace zentrel::app {

// CustomizeWindowHint with the listed hints gives a title bar without a close button. The controls
// are built once here; ShowModal only empties and refills them.
frmProfile::frmProfile(common::Program& program, HelpAccess& help, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint),
      m_program(program),
      m_help(help),
      m_notice(this) {
    setObjectName("frmProfile");
    setWindowTitle("Profiles");
    // Modal to the main window only, so the help window stays usable beside it.
    setWindowModality(Qt::WindowModal);
    BuildControls();
}

void frmProfile::BuildControls() {
    auto* top = new QGridLayout;
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;

    m_name = new QComboBox(this);
    m_name->setObjectName("cmboProfiles");
    m_name->setEditable(true);
    // Enter must not add the typed text to the list: NamesProfile takes the list as the saved
    // profiles, so an inserted name would pass for one.
    m_name->setInsertPolicy(QComboBox::NoInsert);
    // Qt's own completer would compete with CompleteName over the same text.
    m_name->setCompleter(nullptr);
    m_name->setMinimumWidth(260);
    // Keys reach the combo box (the focus widget), which hands them to its line edit without
    // filters; focus events go to both. Both are watched.
    m_name->installEventFilter(this);
    m_name->lineEdit()->installEventFilter(this);
    // textEdited reports the user's changes only, not setText, so the text CompleteName puts in
    // does not call NameChanged again.
    connect(m_name->lineEdit(), &QLineEdit::textEdited, this, &frmProfile::NameChanged);
    connect(m_name, &QComboBox::activated, this, [this](int index) {
        if (m_editingEnds) return;
        ReadProfile(m_name->itemText(index));
    });
    auto* nameLabel = new QLabel("&Profile Name", this);
    nameLabel->setObjectName("lblProfileName");
    nameLabel->setBuddy(m_name);
    top->addWidget(nameLabel, 0, 0);
    top->addWidget(m_name, 0, 1);

    // The form has to exist before the lines below ask it for the row of START_PATH and for its
    // controls.
    m_form = std::make_unique<ProfileForm>(this, top, left, right);
    auto* browse = new QPushButton("&Browse...", this);
    browse->setObjectName("cmdBrowse");
    // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press the
    // focused one instead of Start.
    browse->setAutoDefault(false);
    browse->setToolTip("Choose the start page of a site on this computer, or its folder");
    auto* browseMenu = new QMenu(browse);
    QAction* page = browseMenu->addAction("Start &Page...", this, &frmProfile::BrowseStartPage);
    page->setObjectName("mnuBrowsePage");
    QAction* folder = browseMenu->addAction("Site &Folder...", this, &frmProfile::BrowseSiteFolder);
    folder->setObjectName("mnuBrowseFolder");
    browse->setMenu(browseMenu);
    top->addWidget(browse, m_form->Row("START_PATH"), 2);
    // An empty stretching row below the last one takes the spare height, so both columns stay
    // packed at the top even when one has fewer rows.
    left->setRowStretch(left->rowCount(), 1);
    right->setRowStretch(right->rowCount(), 1);

    auto* buttons = new QHBoxLayout;
    std::vector<QWidget*> buttonOrder;
    // Each button calls a member function of the dialog through its pointer. The order of the
    // calls below is both the order on screen and the tab order.
    auto button = [&](const char* name, const QString& caption, auto action) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        buttons->addWidget(b);
        buttonOrder.push_back(b);
        return b;
    };
    button("cmdNew", "&New", &frmProfile::New);
    button("cmdSave", "&Save", &frmProfile::Save);
    button("cmdDelete", "&Delete", &frmProfile::Delete);
    // Enter starts the run, as the dialog is there for.
    button("cmdStart", "Sta&rt", &frmProfile::StartClicked)->setDefault(true);
    button("cmdCancel", "&Cancel", &frmProfile::CancelClicked);

    auto* menu = new QMenuBar(this);
    QAction* helpItem = menu->addAction("&Help");
    helpItem->setObjectName("mnuHelp");
    helpItem->setShortcut(QKeySequence::HelpContents);
    connect(helpItem, &QAction::triggered, this, [this] { m_help.ShowContents(this); });
    addAction(helpItem);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(top);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // Protocol and Browse are not placed by the form's own control list: Protocol goes in before
    // HOST_NAME and Browse after START_PATH. The loop at the end links neighbours, so name, A, B
    // gives the pairs name-A and A-B.
    std::vector<QWidget*> order = {m_name};
    for (QWidget* control : m_form->Controls()) {
        if (control == m_form->Control("HOST_NAME")) order.push_back(m_form->Protocol());
        order.push_back(control);
        if (control == m_form->Control("START_PATH")) order.push_back(browse);
    }
    order.insert(order.end(), buttonOrder.begin(), buttonOrder.end());
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void frmProfile::ShowModal(const QString& startPath) {
    m_canClose = false;
    ClearProfileForm();
    LoadProfileList();
    // An empty path is no directory, so folder is false for it and the first branch below is the
    // one taken.
    const bool folder = QFileInfo(startPath).isDir();
    if (startPath.isEmpty()) {
        // The remembered name is the profile that ran: shown as it is, never completed into
        // another.
        ShowExactName(ToQt(m_program.state.ProfileName));
        if (!m_program.state.ProfileName.empty()) ReadProfile(ToQt(m_program.state.ProfileName));
    } else if (folder && !UseSiteFolder(startPath)) {
        // Nothing to start: the run that called does not happen.
        m_program.profile.START_PATH.clear();
        return;
    } else if (!folder) {
        // Set after ClearProfileForm took its snapshot, so a path that differs from the empty form
        // counts as an edit, and typing a profile name does not replace it.
        m_form->TextBox("START_PATH")->setText(startPath);
    }
    m_name->setFocus();
    exec();
}

QString frmProfile::NameText() const { return m_name->lineEdit()->text(); }

// setText does not emit textEdited, so NameChanged has to be called by hand.
void frmProfile::SetNameText(const QString& text) {
    m_name->lineEdit()->setText(text);
    NameChanged();
}

void frmProfile::ShowExactName(const QString& name) {
    const QSignalBlocker blocker(m_name);
    // The index goes first because setting it rewrites the line edit, and -1, for a name not in
    // the list, empties it. The blocker keeps the combo box from reporting the change.
    m_name->setCurrentIndex(m_name->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_name->lineEdit()->setText(name);
}

void frmProfile::NameChanged() {
    // The suppression holds for one change only: it is read and reset here, before either path can
    // return.
    const bool complete = !m_suppressCompletion;
    m_suppressCompletion = false;
    if (complete && CompleteName()) return;
    FollowName();
}

// With alpha and alphabet in the list, typing "alp" gives alpha with the last two characters
// selected (start 3, length 5 - 3), so the next key replaces them. Typing all of "alpha" skips the
// entry of equal length and completes to alphabet. The entry's own spelling replaces the typed
// case.
bool frmProfile::CompleteName() {
    const QString text = NameText();
    if (text.isEmpty()) return false;
    QString entry;
    for (int i = 0; i < m_name->count(); ++i) {
        const QString candidate = m_name->itemText(i);
        if (candidate.size() != text.size() && candidate.startsWith(text, Qt::CaseInsensitive)) {
            entry = candidate;
            break;
        }
    }
    if (entry.isEmpty()) return false;
    const auto typed = text.size();
    m_name->lineEdit()->setText(entry);
    m_name->lineEdit()->setSelection(static_cast<int>(typed),
                                     static_cast<int>(entry.size() - typed));
    if (!FieldsEdited()) ReadProfile(entry);
    return true;
}

bool frmProfile::NamesProfile(const QString& name) const {
    return m_name->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

// Reached when nothing was completed. If alpha is shown and Backspace leaves "alph", which names
// no profile, the form is emptied so that alpha's values do not stand under another name.
void frmProfile::FollowName() {
    const QString text = NameText();
    // Edits stay for the user to save under the new name; Save asks about them.
    if (text == m_shownProfile || FieldsEdited()) return;
    if (NamesProfile(text)) {
        ReadProfile(text);
    } else {
        ClearProfileForm();
    }
}

// Compares values, not keystrokes: a field changed and then changed back is not edited.
bool frmProfile::FieldsEdited() const { return m_form->Values() != m_snapshot; }

bool frmProfile::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* edit = m_name->lineEdit();
    const bool nameBox = watched == edit || watched == m_name;
    if (nameBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (NameKey(key)) return true;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) EndEditing();
    } else if (nameBox && event->type() == QEvent::FocusOut) {
        EndEditing();
    } else if (nameBox && event->type() == QEvent::FocusIn) {
        // Deferred until the focus event has been handled, so that the handling cannot undo the
        // selection.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

bool frmProfile::NameKey(int key) {
    QLineEdit* edit = m_name->lineEdit();
    // Without this, Backspace on "alpha" would leave "alph" and complete it straight back. With no
    // selection the key is passed on, and the flag waits for the NameChanged that the deletion
    // brings.
    if (key == Qt::Key_Backspace) m_suppressCompletion = true;
    if ((key != Qt::Key_Backspace && key != Qt::Key_Delete) || !edit->hasSelectedText()) {
        return false;
    }
    // Only the selection (the completed part) goes, and that change is not completed.
    m_suppressCompletion = true;
    {
        // del() would itself report the edit and run NameChanged, using up the suppression; the
        // call below would then complete the name again.
        const QSignalBlocker blocker(edit);
        edit->del();
    }
    NameChanged();
    return true;
}

void frmProfile::EndEditing() {
    // The combo box reports a typed name that matches an entry as picked when editing ends;
    // only a pick from the list reads the profile.
    m_editingEnds = true;
    // Reset by a zero timer, so the flag outlasts the handling of the current key or focus event,
    // in which the combo box makes its report.
    QTimer::singleShot(0, this, [this] { m_editingEnds = false; });
}

// Empties the name box as well, so a caller that wants to keep the name must put it back, as Save
// does.
void frmProfile::LoadProfileList() {
    const QSignalBlocker blocker(m_name);
    m_name->clear();
    for (const std::string& name : settings::LoadProfileList(m_program))
        m_name->addItem(ToQt(name));
    // Adding the first item would make it the current one; the name box starts empty.
    m_name->setCurrentIndex(-1);
    m_name->lineEdit()->clear();
}

// Overwrites the program's live profile even when the user is only looking through names; StartRun
// keeps a copy for the case that no run follows.
void frmProfile::ReadProfile(const QString& name) {
    // A short file leaves the rest as in a new profile, not as the profile shown before.
    m_program.profile = {};
    settings::ReadProfile(m_program, settings::ProfilePath(m_program, FromQt(name)));
    ProfileToForm();
    m_shownProfile = name;
}

void frmProfile::ProfileToForm() {
    m_form->Show(m_program);
    RememberFormValues();
}

bool frmProfile::FormToProfile(const QString& name) {
    QString problem;
    if (QWidget* invalid = m_form->InvalidControl(&problem)) {
        MessageBoxes::Inform(this, problem);
        invalid->setFocus();
        return false;
    }
    if (!StoreUnlessRefused(
            this, m_program, [this] { m_form->Store(m_program); },
            [this, &name] { return settings::ProfileRefusal(m_program, FromQt(name)); })) {
        return false;
    }
    // Reached only once the values are stored, so a refused form still counts as edited.
    RememberFormValues();
    return true;
}

void frmProfile::ClearProfileForm() {
    m_form->Clear();
    RememberFormValues();
    m_shownProfile.clear();
}

void frmProfile::RememberFormValues() { m_snapshot = m_form->Values(); }

void frmProfile::BrowseStartPage() {
    QFileDialog dialog(this, "Select the Start Page");
    dialog.setObjectName("dlgStartPage");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({"Web Pages (*.html *.htm *.shtml *.xhtml)", "All Files (*)"});
    const QFileInfo current(m_form->TextBox("START_PATH")->text());
    // A relative path is left out, since it would be looked up from the program's working
    // directory.
    if (current.isAbsolute() && current.dir().exists()) dialog.setDirectory(current.dir());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    m_form->TextBox("START_PATH")->setText(dialog.selectedFiles().constFirst());
}

void frmProfile::BrowseSiteFolder() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, "Select the Site Folder", {},
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (!folder.isEmpty()) UseSiteFolder(folder);
}

// The page found is a name within the folder: index.html in /srv/site gives the start path
// /srv/site/index.html. Only the control changes; the profile gets the path when it is stored.
bool frmProfile::UseSiteFolder(const QString& folder) {
    std::string problem;
    const std::filesystem::path path = FromQt(folder);
    const auto page = refs::FolderIndexPage(path, m_program.options.IGNORECASE == 1, problem);
    if (!page) {
        MessageBoxes::Inform(this, ToQt(problem));
        return false;
    }
    m_form->TextBox("START_PATH")->setText(ToQt((path / *page).string()));
    return true;
}

bool frmProfile::Save() {
    const QString name = NameText();
    if (name.isEmpty()) return false;
    // Asked only when the values came from a different profile, such as alpha's values under the
    // name beta. A new form has no source and is saved without this question.
    if (!m_shownProfile.isEmpty() && m_shownProfile != name &&
        !MessageBoxes::AskYesNo(this,
                                "Save the settings of " + m_shownProfile + " as " + name + "?",
                                QMessageBox::No)) {
        return false;
    }
    if (!FormToProfile(name)) return false;
    if (!settings::SaveProfile(m_program, FromQt(name), m_notice)) return false;
    LoadProfileList();
    // The saved profile stays shown; completing its name could show and run another one.
    ShowExactName(name);
    m_shownProfile = name;
    return true;
}

void frmProfile::Delete() {
    const QString name = NameText();
    if (name.isEmpty()) return;
    if (!MessageBoxes::AskYesNo(this, "Delete the profile " + name + "?", QMessageBox::No)) return;
    // A failed delete leaves the form, the name and the list as they are.
    if (!settings::DeleteProfile(m_program, FromQt(name), m_notice)) return;
    ClearProfileForm();
    LoadProfileList();
}

// Callers stop on Cancel alone; Yes and No both let them go on, which is why Yes also stands for
// nothing to ask. Edits under an empty name are not asked about, since Save cannot store them
// without one.
Answer frmProfile::ConfirmSaveChanges() {
    const QString name = NameText();
    if (name.isEmpty()) return Answer::Yes;
    if (!FieldsEdited()) return Answer::Yes;
    const Answer answer = MessageBoxes::AskYesNoCancel(this, "Save changes to " + name + "?");
    // A save that could not be made keeps the dialog open with the edits.
    if (answer == Answer::Yes && !Save()) return Answer::Cancel;
    return answer;
}

void frmProfile::New() {
    if (ConfirmSaveChanges() == Answer::Cancel) return;
    // Emptied first, so that m_shownProfile is empty too and the NameChanged below finds nothing
    // left to do.
    ClearProfileForm();
    SetNameText({});
}

void frmProfile::StartClicked() {
    if (ConfirmSaveChanges() == Answer::Cancel) return;
    const QString name = NameText();
    // The run gets the named profile as saved: never values read from another profile, and
    // no edits that were not saved.
    if (NamesProfile(name)) {
        // Reading the file again also drops the edits after an answer of No.
        ReadProfile(name);
    } else {
        // The dialog still ends as accepted; the empty path is what stops the run.
        m_program.profile.START_PATH.clear();
    }
    m_program.state.ProfileName = FromQt(name);
    // Set before done, because reject and closeEvent turn a close away while it is false.
    m_canClose = true;
    done(QDialog::Accepted);
}

void frmProfile::CancelClicked() {
    if (ConfirmSaveChanges() == Answer::Cancel) return;
    // StartRun sees the empty path and restores the profile and the name it copied before the
    // dialog opened.
    m_program.profile.START_PATH.clear();
    m_program.state.ProfileName.clear();
    m_canClose = true;
    done(QDialog::Rejected);
}

void frmProfile::reject() {
    if (m_canClose) QDialog::reject();
}

void frmProfile::closeEvent(QCloseEvent* event) {
    if (m_canClose) {
        QDialog::closeEvent(event);
    } else {
        // A close can still be requested from outside the dialog's buttons; ignoring it keeps exec
        // running, so ShowModal returns only after Start or Cancel has set the result.
        event->ignore();
    }
}

}  // namespace zentrel::app
