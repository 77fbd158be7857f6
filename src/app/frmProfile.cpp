#include "frmProfile.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "CheckValue.h"
#include "DisplayText.h"
#include "HelpAccess.h"
#include "settings/Profiles.h"
#include "settings/SettingKeys.h"

namespace zentrel::app {

namespace {

constexpr std::array<const char*, 4> kNumberInitial = {"0", "33", "43", "21"};
constexpr std::array<const char*, 4> kNumberNames = {
    "Max Directory Depth", "File Size Start Column", "File Size End Column", "Host Port"};
// The settings keys of the four number boxes: the core reads and shows their values.
constexpr std::array<const char*, 4> kNumberKeys = {"MAX_LEVELS", "START_COL", "END_COL",
                                                    "HOST_PORT"};
constexpr std::size_t kFirstNumber = 5;

}  // namespace

frmProfile::frmProfile(common::Program& program, HelpAccess& help, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint),
      m_program(program),
      m_help(help),
      m_notice(this) {
    setObjectName("frmProfile");
    setWindowTitle("Profiles");
    setModal(true);
    BuildControls();
}

void frmProfile::BuildControls() {
    auto* grid = new QGridLayout;
    int row = 0;
    auto labelled = [&](QWidget* box, const QString& caption, const QString& labelTip) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QString("lbl") + box->objectName());
        if (!labelTip.isEmpty()) label->setToolTip(labelTip);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    };
    auto text = [&](std::size_t index, const char* name, const QString& tip) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        if (!tip.isEmpty()) box->setToolTip(tip);
        m_texts[index] = box;
        return box;
    };

    m_name = new QComboBox(this);
    m_name->setObjectName("cmboProfiles");
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->setCompleter(nullptr);
    m_name->setMinimumWidth(260);
    // The combo box hands its focus events to its line edit directly: both are watched.
    m_name->installEventFilter(this);
    m_name->lineEdit()->installEventFilter(this);
    connect(m_name->lineEdit(), &QLineEdit::textEdited, this, &frmProfile::NameChanged);
    connect(m_name, &QComboBox::activated, this, [this](int index) {
        if (m_editingEnds) return;
        ClearProfileForm();
        ReadProfile(m_name->itemText(index));
    });
    labelled(m_name, "Profile Name", {});
    labelled(text(0, "HostName", "Specify the FTP Host Name"), "Host IP",
             "Specify the Host IP Address");
    labelled(text(9, "HostAlias", {}), "Host Name",
             "Specify the Host web address (i.e. www.mysite.com)");
    labelled(text(1, "UserName", "Specify The User Name"), "User Name", "Specify The User Name");
    QLineEdit* password = text(4, "Password", "Specify Your Password");
    password->setEchoMode(QLineEdit::Password);
    labelled(password, "Password", "Specify Your Password");
    labelled(text(3, "Account", "Specify Your Account Name"), "Account",
             "Specify Your Account Name");
    labelled(text(2, "StartPath", "Specify The Host Start Path"), "Start Path",
             "Specify the Host Start Path");

    auto check = [&](std::size_t index, const char* name, const QString& caption,
                     const QString& tip, QVBoxLayout* column) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        if (!tip.isEmpty()) box->setToolTip(tip);
        m_checks[index] = box;
        column->addWidget(box);
    };
    auto* left = new QVBoxLayout;
    check(0, "chkGetStats", "Get File Sizes", "Get Size Of Files On Your Host", left);
    check(1, "chkCheckDupes", "Check for Duplicate Files", "Check The Host For Duplicate Files",
          left);
    check(2, "chkIgnoreTopics", "Ignore Topic References", "Ignore Calls To Internal References",
          left);
    check(3, "chkIgnore_CGI", "Ignore CGI References", "Ignore Calls To CGI Scripts", left);
    check(4, "chkCheck_URL", "Check URLs", "Check HTTP: References", left);
    check(5, "chkIgnoreValue", "Ignore Value References", "Ignore VALUE References In Forms", left);
    left->addStretch();
    auto* right = new QVBoxLayout;
    check(6, "chkDisablePASV", "Disable PASV (for firewalls)", {}, right);
    check(8, "chkRootLevel", "Allow /'s", "Allow / References", right);
    check(7, "chkUpperLevels", "Follow ../'s", "Follow ../ references", right);
    auto* numbers = new QGridLayout;
    const std::array<const char*, 4> numberNames = {"txtDepth", "txtStartColumn", "txtEndColumn",
                                                    "txtHostPort"};
    const std::array<const char*, 4> numberCaptions = {
        "Max Directory Depth:", "File Size Start Column:", "File Size End Column:",
        "Host Port (21):"};
    for (std::size_t i = 0; i < kNumbers; ++i) {
        const QString tip = i == 0 ? "Maximum Host Directory Level (0=All)" : QString();
        QLineEdit* box = text(kFirstNumber + i, numberNames[i], tip);
        box->setMaximumWidth(70);
        auto* label = new QLabel(numberCaptions[i], this);
        label->setObjectName(QString("lbl") + numberNames[i]);
        if (!tip.isEmpty()) label->setToolTip(tip);
        label->setBuddy(box);
        numbers->addWidget(label, static_cast<int>(i), 0);
        numbers->addWidget(box, static_cast<int>(i), 1);
    }
    right->addLayout(numbers);
    right->addStretch();

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption, auto action) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        buttons->addWidget(b);
        return b;
    };
    QPushButton* newButton = button("cmdNew", "New", &frmProfile::New);
    QPushButton* saveButton = button("cmdSave", "Save", &frmProfile::Save);
    QPushButton* deleteButton = button("cmdDelete", "Delete", &frmProfile::Delete);
    QPushButton* startButton = button("cmdStart", "Start", &frmProfile::StartClicked);
    QPushButton* cancelButton = button("cmdCancel", "Cancel", &frmProfile::CancelClicked);

    auto* menu = new QMenuBar(this);
    QAction* helpItem = menu->addAction("&Help");
    helpItem->setObjectName("mnuHelp");
    connect(helpItem, &QAction::triggered, this, [this] { m_help.ShowContents(this); });

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(grid);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    std::vector<QWidget*> order = {m_name,     m_texts[0], m_texts[9], m_texts[1],
                                   m_texts[4], m_texts[3], m_texts[2]};
    for (std::size_t i : {0, 1, 2, 3, 4, 5, 6, 8, 7}) order.push_back(m_checks[i]);
    for (std::size_t i = 0; i < kNumbers; ++i) order.push_back(m_texts[kFirstNumber + i]);
    for (QWidget* b : {newButton, saveButton, deleteButton, startButton, cancelButton}) {
        order.push_back(b);
    }
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void frmProfile::Open() {
    m_canClose = false;
    ClearProfileForm();
    LoadProfileList();
    SetNameText(ToQt(m_program.state.ProfileName));
    if (!m_program.state.ProfileName.empty()) ReadProfile(ToQt(m_program.state.ProfileName));
    m_name->setFocus();
    exec();
}

QString frmProfile::NameText() const { return m_name->lineEdit()->text(); }

void frmProfile::SetNameText(const QString& text) {
    m_name->lineEdit()->setText(text);
    NameChanged();
}

void frmProfile::NameChanged() {
    const QString text = NameText();
    if (m_suppressCompletion || text.isEmpty() || m_name->count() == 0) {
        m_suppressCompletion = false;
        return;
    }
    QString entry;
    for (int i = 0; i < m_name->count(); ++i) {
        const QString candidate = m_name->itemText(i);
        if (candidate.size() != text.size() && candidate.startsWith(text, Qt::CaseInsensitive)) {
            entry = candidate;
            break;
        }
    }
    if (entry.isEmpty()) return;
    m_suppressCompletion = true;
    const auto typed = text.size();
    SetNameText(entry);
    m_name->lineEdit()->setSelection(static_cast<int>(typed),
                                     static_cast<int>(entry.size() - typed));
    ClearProfileForm();
    ReadProfile(entry);
}

bool frmProfile::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* edit = m_name->lineEdit();
    if (watched == edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Backspace) m_suppressCompletion = true;
        if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && edit->hasSelectedText()) {
            m_suppressCompletion = true;
            {
                const QSignalBlocker blocker(edit);
                edit->del();
            }
            NameChanged();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) EndEditing();
    } else if ((watched == edit || watched == m_name) && event->type() == QEvent::FocusOut) {
        EndEditing();
    } else if ((watched == edit || watched == m_name) && event->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void frmProfile::EndEditing() {
    // The combo box reports a typed name that matches an entry as picked when editing ends;
    // only a pick from the list reads the profile.
    m_editingEnds = true;
    QTimer::singleShot(0, this, [this] { m_editingEnds = false; });
}

void frmProfile::LoadProfileList() {
    const QSignalBlocker blocker(m_name);
    m_name->clear();
    for (const std::string& name : settings::LoadProfileList(m_program))
        m_name->addItem(ToQt(name));
    // Adding the first item would make it the current one; the name box starts empty.
    m_name->setCurrentIndex(-1);
    m_name->lineEdit()->clear();
}

void frmProfile::ReadProfile(const QString& name) {
    settings::ReadProfile(m_program, settings::ProfilePath(m_program, FromQt(name)));
    ProfileToForm();
}

void frmProfile::ProfileToForm() {
    const common::SiteProfile& p = m_program.profile;
    const std::array<const std::string*, 5> texts = {&p.HOST_NAME, &p.USER_NAME, &p.START_PATH,
                                                     &p.ACCOUNT_NAME, &p.USER_PASSWORD};
    for (std::size_t i = 0; i < texts.size(); ++i) m_texts[i]->setText(ToQt(*texts[i]));
    const std::array<std::int16_t, kNumbers> numbers = {p.MAX_LEVELS, p.START_COL, p.END_COL,
                                                        p.HOST_PORT};
    for (std::size_t i = 0; i < kNumbers; ++i) {
        m_texts[kFirstNumber + i]->setText(
            ToQt(settings::ProfileNumberText(kNumberKeys[i], numbers[i])));
    }
    m_texts[9]->setText(ToQt(p.HOST_ALIAS));
    const std::array<std::int16_t, kChecks> checks = {
        p.GET_STATS,    p.CHECK_DUPES,  p.IGNORE_TOPICS,
        p.IGNORE_CGI,   p.CHECK_URL,    m_program.options.IGNORE_VALUE,
        p.DISABLE_PASV, p.UPPER_LEVELS, p.ROOT_LEVEL};
    for (std::size_t i = 0; i < kChecks; ++i) ShowCheckValue(m_checks[i], checks[i]);
    RememberFormValues();
}

bool frmProfile::FormToProfile() {
    std::array<std::int16_t, kNumbers> numbers{};
    for (std::size_t i = 0; i < kNumbers; ++i) {
        const auto number = settings::ProfileNumberFromText(
            kNumberKeys[i], FromQt(m_texts[kFirstNumber + i]->text().trimmed()));
        if (!number) {
            MessageBoxes::Inform(this,
                                 QString("%1 must be a whole number from %2.")
                                     .arg(kNumberNames[i])
                                     .arg(ToQt(settings::ProfileNumberRange(kNumberKeys[i]))));
            m_texts[kFirstNumber + i]->setFocus();
            return false;
        }
        numbers[i] = *number;
    }
    common::SiteProfile& p = m_program.profile;
    const std::array<std::string*, 5> texts = {&p.HOST_NAME, &p.USER_NAME, &p.START_PATH,
                                               &p.ACCOUNT_NAME, &p.USER_PASSWORD};
    for (std::size_t i = 0; i < texts.size(); ++i) *texts[i] = FromQt(m_texts[i]->text());
    p.MAX_LEVELS = numbers[0];
    p.START_COL = numbers[1];
    p.END_COL = numbers[2];
    p.HOST_PORT = numbers[3];
    p.HOST_ALIAS = FromQt(m_texts[9]->text());
    const std::array<std::int16_t*, kChecks> checks = {
        &p.GET_STATS,    &p.CHECK_DUPES,  &p.IGNORE_TOPICS,
        &p.IGNORE_CGI,   &p.CHECK_URL,    &m_program.options.IGNORE_VALUE,
        &p.DISABLE_PASV, &p.UPPER_LEVELS, &p.ROOT_LEVEL};
    for (std::size_t i = 0; i < kChecks; ++i) *checks[i] = ReadCheckValue(m_checks[i], *checks[i]);
    RememberFormValues();
    return true;
}

void frmProfile::ClearProfileForm() {
    for (QLineEdit* box : m_texts) box->clear();
    for (std::size_t i = 0; i < kNumbers; ++i)
        m_texts[kFirstNumber + i]->setText(kNumberInitial[i]);
    for (QCheckBox* box : m_checks) ShowCheckValue(box, 0);
}

frmProfile::Snapshot frmProfile::CurrentValues() const {
    Snapshot values;
    for (std::size_t i = 0; i < kTexts; ++i) values.texts[i] = m_texts[i]->text();
    for (std::size_t i = 0; i < kChecks; ++i) values.checks[i] = m_checks[i]->checkState();
    return values;
}

void frmProfile::RememberFormValues() { m_snapshot = CurrentValues(); }

bool frmProfile::Save() {
    const QString name = NameText();
    if (name.isEmpty()) return false;
    if (!FormToProfile()) return false;
    if (!settings::SaveProfile(m_program, FromQt(name), m_notice)) return false;
    LoadProfileList();
    SetNameText(name);
    return true;
}

void frmProfile::Delete() {
    const QString name = NameText();
    if (name.isEmpty()) return;
    if (!MessageBoxes::AskYesNo(this, "Delete the profile " + name + "?")) return;
    if (!settings::DeleteProfile(m_program, FromQt(name), m_notice)) return;
    ClearProfileForm();
    LoadProfileList();
}

Answer frmProfile::ConfirmSaveChanges() {
    const QString name = NameText();
    if (name.isEmpty()) return Answer::Yes;
    const Snapshot now = CurrentValues();
    if (now.texts == m_snapshot.texts && now.checks == m_snapshot.checks) return Answer::Yes;
    const Answer answer = MessageBoxes::AskYesNoCancel(this, "Save changes to " + name + "?");
    // A save that could not be made keeps the dialog open with the edits.
    if (answer == Answer::Yes && !Save()) return Answer::Cancel;
    return answer;
}

void frmProfile::New() {
    if (ConfirmSaveChanges() == Answer::Cancel) return;
    ClearProfileForm();
    SetNameText({});
}

void frmProfile::StartClicked() {
    if (ConfirmSaveChanges() == Answer::Cancel) return;
    m_program.state.ProfileName = FromQt(NameText());
    m_canClose = true;
    done(QDialog::Accepted);
}

void frmProfile::CancelClicked() {
    if (ConfirmSaveChanges() == Answer::Cancel) return;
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
        event->ignore();
    }
}

}  // namespace zentrel::app
