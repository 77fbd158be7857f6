#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <cstdint>
#include <vector>

#include "common/Program.h"
#include "platform/MessageSink.h"

namespace zentrel::app {

class HelpAccess;

/// "Zentrel Options": the program-wide settings of Zentrel.ini. Reads them when it opens and
/// writes them, and the settings file, only on Ok.
class frmConfig2 : public QDialog {
    Q_OBJECT
public:
    frmConfig2(common::Program& program, platform::MessageSink& messages, HelpAccess& help,
               QWidget* parent = nullptr);

private:
    /// A check box and the setting it edits.
    struct Box {
        QCheckBox* box;
        std::int16_t* setting;
    };
    QCheckBox* AddBox(const char* name, const QString& caption, const QString& tip,
                      std::int16_t& setting);
    void Load();
    void Ok();

    common::Program& m_program;
    platform::MessageSink& m_messages;
    std::vector<Box> m_boxes;
    QLineEdit* m_fileMasks;
    QSpinBox* m_listMaximum;
    QSpinBox* m_ftpConnections;
};

}  // namespace zentrel::app
