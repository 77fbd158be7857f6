/*
 * Builds the profile dialog's setting controls from one table and carries values between them and
 * a Program. The constructor adds one widget and one row number for each table entry, so the
 * table, m_controls and m_rows share an index, and an entry's kind decides the cast of its widget.
 * HOST_NAME is special: its scheme sits in the Protocol box and the rest in the text box, split by
 * SplitScheme and joined again by HostName. InvalidControl comes before Store, which leaves a
 * setting as it was when its number does not parse.
 */
#include "ProfileForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <iterator>
#include <utility>

#include "CheckValue.h"
#include "DisplayText.h"
#include "common/HostAddress.h"
#include "common/PathHelpers.h"
#include "settings/SettingFields.h"
#include "settings/SettingKeys.h"

namespace zentrel::app {

namespace {

using Kind = ProfileControlKind;
using Place = ProfileControlPlace;

/// The Protocol choice: the scheme prefix of HOST_NAME that each entry stands for (none for
/// plain FTP); HTTP and HTTPS check the live site (web mode).
struct ProtocolChoice {
    const char* prefix;
    const char* caption;
};
// The position here is also the index in the Protocol box. The entry without a prefix has to stay
// first, because SplitScheme starts its search at 1 and returns 0 for no match.
constexpr ProtocolChoice kProtocols[] = {{"", "FTP"},
                                         {"ftpes://", "FTPS (explicit TLS)"},
                                         {"ftps://", "FTPS (implicit TLS)"},
                                         {"sftp://", "SFTP"},
                                         {"http://", "HTTP"},
                                         {"https://", "HTTPS"}};

/// The choice that a HOST_NAME's scheme names and the host without it; the first (plain FTP)
/// and the name as written ("ftp://" included) for any other name.
std::pair<int, std::string> SplitScheme(const std::string& hostName) {
    const std::string upper = common::UpperCase(hostName);
    for (int i = 1; i < static_cast<int>(std::size(kProtocols)); ++i) {
        const std::string prefix = common::UpperCase(kProtocols[i].prefix);
        if (upper.compare(0, prefix.size(), prefix) != 0) continue;
        std::string host = hostName.substr(prefix.size());
        // "https://host/" as pasted from a browser.
        while (!host.empty() && host.back() == '/') host.pop_back();
        return {i, host};
    }
    return {0, hostName};
}

bool IsHostName(const ProfileControl& control) {
    return std::string_view(control.key) == "HOST_NAME";
}

const settings::SettingField& FieldOf(const ProfileControl& control) {
    const settings::SettingField* field = settings::ProfileField(control.key);
    // A table key without a setting is a coding mistake and ends the program, so callers can use
    // the result without a check.
    if (!field) qFatal("no profile setting %s", control.key);
    return *field;
}

/// The caption as a message names the control: without its mnemonic and closing colon.
QString PlainCaption(const ProfileControl& control) {
    // Works on a copy, as the table's caption is still needed with its mnemonic: "Max Director&y
    // Depth:" becomes "Max Directory Depth".
    QString caption = QString(control.caption).remove('&');
    if (caption.endsWith(':')) caption.chop(1);
    return caption;
}

/// The table position of a setting key.
std::size_t IndexOf(const char* key) {
    const auto& table = ProfileControls();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The string_view makes this compare characters; two plain char pointers would be compared
        // by address.
        if (std::string_view(table[i].key) == key) return i;
    }
    qFatal("no profile control %s", key);
}

}  // namespace

const std::vector<ProfileControl>& ProfileControls() {
    // Built on the first call and shared from then on. The order of entries sets the rows within
    // each grid as well as the common index. The label tip and the initial text are read only for
    // entries with a text box; a check box takes its first state from a fresh Program in Clear.
    static const std::vector<ProfileControl> controls = {
        {"HOST_NAME", Kind::Text, Place::Top, "HostName", "Host &IP", "Specify the FTP Host Name",
         "Specify the Host IP Address", ""},
        {"HOST_ALIAS", Kind::Text, Place::Top, "HostAlias", "Host Na&me", "",
         "Specify the Host web address (i.e. www.mysite.com)", ""},
        {"USER_NAME", Kind::Text, Place::Top, "UserName", "&User Name", "Specify The User Name",
         "Specify The User Name", ""},
        {"USER_PASSWORD", Kind::Password, Place::Top, "Password", "Pass&word",
         "Specify Your Password", "Specify Your Password", ""},
        {"ACCOUNT_NAME", Kind::Text, Place::Top, "Account", "&Account", "Specify Your Account Name",
         "Specify Your Account Name", ""},
        {"START_PATH", Kind::Text, Place::Top, "StartPath", "S&tart Path",
         "Specify The Host Start Path", "Specify the Host Start Path", ""},
        {"GET_STATS", Kind::Check, Place::Left, "chkGetStats", "Get File Si&zes",
         "Get Size Of Files On Your Host", "", ""},
        {"CHECK_DUPES", Kind::Check, Place::Left, "chkCheckDupes", "Check for Duplicat&e Files",
         "Check The Host For Duplicate Files", "", ""},
        {"IGNORE_TOPICS", Kind::Check, Place::Left, "chkIgnoreTopics", "Ignore T&opic References",
         "Ignore Calls To Internal References", "", ""},
        {"IGNORE_CGI", Kind::Check, Place::Left, "chkIgnore_CGI", "Ignore C&GI References",
         "Ignore Calls To CGI Scripts", "", ""},
        {"CHECK_URL", Kind::Check, Place::Left, "chkCheck_URL", "Chec&k URLs",
         "Check HTTP: References", "", ""},
        {"IGNORE_VALUE", Kind::Check, Place::Left, "chkIgnoreValue", "Ignore &Value References",
         "Ignore VALUE References In Forms", "", ""},
        {"DISABLE_PASV", Kind::Check, Place::Right, "chkDisablePASV",
         "Disab&le PASV (for firewalls)", "", "", ""},
        {"ROOT_LEVEL", Kind::Check, Place::Right, "chkRootLevel", "Allow &/'s",
         "Allow / References", "", ""},
        {"UPPER_LEVELS", Kind::Check, Place::Right, "chkUpperLevels", "&Follow ../'s",
         "Follow ../ references", "", ""},
        {"MAX_LEVELS", Kind::Number, Place::Right, "txtDepth", "Max Director&y Depth:",
         "Maximum Host Directory Level (0=All)", "Maximum Host Directory Level (0=All)", "0"},
        {"START_COL", Kind::Number, Place::Right, "txtStartColumn", "File Size Start Column:", "",
         "", "33"},
        {"END_COL", Kind::Number, Place::Right, "txtEndColumn", "File Size End Column:", "", "",
         "43"},
        {"HOST_PORT", Kind::Number, Place::Right, "txtHostPort", "Host Port (&21):", "", "", "21"},
    };
    return controls;
}

ProfileForm::ProfileForm(QWidget* owner, QGridLayout* top, QGridLayout* left, QGridLayout* right) {
    for (const ProfileControl& control : ProfileControls()) {
        // The result is dropped on purpose: the call makes a key without a setting fail as soon as
        // the form is built, not at its first use.
        FieldOf(control);
        QGridLayout* grid = control.place == Place::Top    ? top
                            : control.place == Place::Left ? left
                                                           : right;
        // One past the last row, so a control goes below whatever the grid already holds.
        const int row = grid->rowCount();
        QWidget* widget = nullptr;
        if (control.kind == Kind::Check) {
            widget = new QCheckBox(control.caption, owner);
            grid->addWidget(widget, row, 0, 1, 2);
        } else {
            auto* box = new QLineEdit(owner);
            if (control.kind == Kind::Password) box->setEchoMode(QLineEdit::Password);
            if (control.kind == Kind::Number) box->setMaximumWidth(70);
            auto* label = new QLabel(control.caption, owner);
            label->setObjectName(QString("lbl") + control.name);
            if (*control.labelTip) label->setToolTip(control.labelTip);
            // The mnemonic is in the label's caption, and the buddy is what makes it move the
            // focus to the box.
            label->setBuddy(box);
            grid->addWidget(label, row, 0);
            if (IsHostName(control)) {
                // How the host is reached, stored as the scheme of HOST_NAME.
                m_protocol = new QComboBox(owner);
                m_protocol->setObjectName("cmbProtocol");
                m_protocol->setToolTip("How Zentrel Reaches The Host");
                for (const ProtocolChoice& choice : kProtocols) m_protocol->addItem(choice.caption);
                auto* line = new QHBoxLayout;
                line->addWidget(m_protocol);
                line->addWidget(box, 1);
                grid->addLayout(line, row, 1);
                // A scheme typed into the box moves into the Protocol choice.
                QObject::connect(box, &QLineEdit::editingFinished, m_protocol, [this, box] {
                    const auto [choice, host] = SplitScheme(FromQt(box->text()));
                    // A name without a listed scheme leaves the choice alone; otherwise typing
                    // "myhost" after picking SFTP would set it back to plain FTP.
                    if (choice == 0) return;
                    m_protocol->setCurrentIndex(choice);
                    box->setText(ToQt(host));
                });
            } else {
                grid->addWidget(box, row, 1);
            }
            widget = box;
        }
        widget->setObjectName(control.name);
        if (*control.tip) widget->setToolTip(control.tip);
        // Reached once for every table entry, whatever its kind; skipping one would shift the
        // index of all later controls.
        m_controls.push_back(widget);
        m_rows.push_back(row);
    }
}

QWidget* ProfileForm::Control(const char* key) const { return m_controls[IndexOf(key)]; }

QLineEdit* ProfileForm::TextBox(const char* key) const {
    // The key of a check box fails this cast and ends the program, so the returned box is not
    // null.
    auto* box = qobject_cast<QLineEdit*>(Control(key));
    if (!box) qFatal("profile control %s has no text box", key);
    return box;
}

int ProfileForm::Row(const char* key) const { return m_rows[IndexOf(key)]; }

void ProfileForm::Clear() {
    // The host's initial text is empty and names no scheme, so the choice of the profile shown
    // before would otherwise remain.
    m_protocol->setCurrentIndex(0);
    // The check boxes of a new profile show the core's own values for one.
    const common::Program fresh;
    const auto& table = ProfileControls();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].kind == Kind::Check) {
            ShowCheckValue(static_cast<QCheckBox*>(m_controls[i]),
                           *FieldOf(table[i]).Number(fresh));
        } else {
            static_cast<QLineEdit*>(m_controls[i])->setText(table[i].initial);
        }
    }
}

void ProfileForm::Show(const common::Program& program) {
    const auto& table = ProfileControls();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Number() and Text() are dereferenced unchecked, so Check and Number entries must name a
        // numeric setting and the others a text one.
        const settings::SettingField& field = FieldOf(table[i]);
        if (table[i].kind == Kind::Check) {
            ShowCheckValue(static_cast<QCheckBox*>(m_controls[i]), *field.Number(program));
        } else if (table[i].kind == Kind::Number) {
            static_cast<QLineEdit*>(m_controls[i])
                ->setText(ToQt(settings::ProfileNumberText(table[i].key, *field.Number(program))));
        } else if (IsHostName(table[i])) {
            // A plain name stays as written, "ftp://" included.
            const auto [choice, host] = SplitScheme(*field.Text(program));
            m_protocol->setCurrentIndex(choice);
            static_cast<QLineEdit*>(m_controls[i])->setText(ToQt(host));
        } else {
            static_cast<QLineEdit*>(m_controls[i])->setText(ToQt(*field.Text(program)));
        }
    }
}

std::string ProfileForm::HostName() const {
    std::string typed = FromQt(TextBox("HOST_NAME")->text());
    if (SplitScheme(typed).first != 0) return typed;
    return kProtocols[m_protocol->currentIndex()].prefix + typed;
}

QWidget* ProfileForm::InvalidControl(QString* message) const {
    // The name is tested with its scheme, in the form Store writes it. The host comes before the
    // numbers, so its problem is the one reported when both are wrong; message is written only on
    // a failure.
    if (!common::SplitHostPort(HostName())) {
        *message = "Give the host alone, or host:PORT with a port from 1 to 65535.";
        return TextBox("HOST_NAME");
    }
    const auto& table = ProfileControls();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].kind != Kind::Number) continue;
        const QString text = static_cast<QLineEdit*>(m_controls[i])->text().trimmed();
        // Store trims and parses in the same way, so a number accepted here is also accepted
        // there.
        if (settings::ProfileNumberFromText(table[i].key, FromQt(text))) continue;
        *message =
            QString("%1 must be a whole number from %2.")
                .arg(PlainCaption(table[i]), ToQt(settings::ProfileNumberRange(table[i].key)));
        return m_controls[i];
    }
    return nullptr;
}

void ProfileForm::Store(common::Program& program) const {
    const auto& table = ProfileControls();
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The field's pointers lead into the program passed in, so each write below changes it at
        // once.
        const settings::SettingField& field = FieldOf(table[i]);
        if (table[i].kind == Kind::Check) {
            std::int16_t* value = field.Number(program);
            *value = ReadCheckValue(static_cast<QCheckBox*>(m_controls[i]), *value);
        } else if (table[i].kind == Kind::Number) {
            const QString text = static_cast<QLineEdit*>(m_controls[i])->text().trimmed();
            // Text that does not parse leaves the program's number as it was.
            if (const auto number = settings::ProfileNumberFromText(table[i].key, FromQt(text))) {
                *field.Number(program) = *number;
            }
        } else if (IsHostName(table[i])) {
            *field.Text(program) = HostName();
        } else {
            *field.Text(program) = FromQt(static_cast<QLineEdit*>(m_controls[i])->text());
        }
    }
    // "host:2121" names the port too, as on the command line.
    const std::optional<common::HostAndPort> split =
        common::SplitHostPort(program.profile.HOST_NAME);
    // Has to follow the loop, which writes HOST_PORT from its own box. With "host:2121" and 21 in
    // the port box, the name becomes "host" and the port 2121. A name without a port keeps the
    // number from the box.
    if (split && split->port) {
        program.profile.HOST_NAME = split->hostName;
        if (const auto port =
                settings::ProfileNumberFromText("HOST_PORT", std::to_string(*split->port)))
            program.profile.HOST_PORT = *port;
    }
}

std::vector<QString> ProfileForm::Values() const {
    std::vector<QString> values;
    for (QWidget* control : m_controls) {
        // The Protocol box is not among m_controls. Without the scheme added here, a change of
        // protocol alone would leave the values equal.
        if (control == TextBox("HOST_NAME")) {
            values.push_back(ToQt(HostName()));
        } else if (const auto* check = qobject_cast<QCheckBox*>(control)) {
            // Qt numbers the states 0 unchecked, 1 partly checked and 2 checked, so the third
            // state stays distinct.
            values.push_back(QString::number(check->checkState()));
        } else {
            // For the password box this is the text as typed, not the masking characters on
            // screen.
            values.push_back(static_cast<QLineEdit*>(control)->text());
        }
    }
    return values;
}

}  // namespace zentrel::app
