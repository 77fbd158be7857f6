#pragma once

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <vector>

#include "common/Program.h"

namespace zentrel::app {

/// How the profile dialog shows one profile setting.
enum class ProfileControlKind { Text, Password, Number, Check };
/// Where the control stands: the labelled rows at the top, or one of the two columns below.
enum class ProfileControlPlace { Top, Left, Right };

/// One profile setting's control: the setting's key in the profile file, the control's name,
/// its caption (a label's, or a check box's own, with its mnemonic) and tooltips, and the
/// contents it has in a new profile.
struct ProfileControl {
    const char* key;
    ProfileControlKind kind;
    ProfileControlPlace place;
    const char* name;
    const char* caption;
    const char* tip;
    const char* labelTip;
    const char* initial;
};

/// The profile dialog's settings controls, in window order (top to bottom, left column first).
const std::vector<ProfileControl>& ProfileControls();

/// The profile controls of the dialog, built, filled and read from the one table above.
class ProfileForm {
public:
    /// Builds every control into the grid of its place (label in column 0, box in column 1; a
    /// check box spans both).
    ProfileForm(QWidget* owner, QGridLayout* top, QGridLayout* left, QGridLayout* right);

    /// The controls in table order.
    const std::vector<QWidget*>& Controls() const { return m_controls; }
    /// The control of a setting key.
    QWidget* Control(const char* key) const;
    /// The text box of a text or number setting key.
    QLineEdit* TextBox(const char* key) const;
    /// The grid row of a setting key's control.
    int Row(const char* key) const;

    /// The contents of a new profile.
    void Clear();
    /// SiteProfile (and IGNORE_VALUE) into the controls.
    void Show(const common::Program& program);
    /// The control whose text cannot be stored (a number box outside its range), or nullptr.
    QWidget* InvalidControl(QString* message) const;
    /// The controls into SiteProfile; call only when InvalidControl() is nullptr.
    void Store(common::Program& program) const;
    /// Every control's value as shown: texts exactly, check boxes as their state number; the
    /// host name with the Protocol choice's scheme.
    std::vector<QString> Values() const;
    /// The Protocol choice beside the host name (cmbProtocol).
    QComboBox* Protocol() const { return m_protocol; }

private:
    /// HOST_NAME as the Protocol choice and the host box give it; a scheme typed into the box
    /// wins.
    std::string HostName() const;

    QComboBox* m_protocol = nullptr;
    std::vector<QWidget*> m_controls;
    std::vector<int> m_rows;
};

}  // namespace zentrel::app
