#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <cstdint>
#include <string>
#include <vector>

#include "common/Program.h"
#include "platform/MessageSink.h"

class QGridLayout;

namespace zentrel::app {

class HelpAccess;

/// "Zentrel Options": the program-wide settings of Zentrel.ini, every one the command line
/// sets besides the profile's. Reads them when it opens and writes them, and the settings
/// file, only on Ok. Each control carries its setting's key in the property "setting".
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
    /// A number or text setting after IGNORECASE in the file, set as the command line sets it.
    struct Value {
        QWidget* control;
        const char* key;
    };
    QCheckBox* AddBox(const char* name, const char* key, const QString& caption, const QString& tip,
                      std::int16_t& setting);
    /// A labelled spin box (high above low) or text box in row of grid: the label in column,
    /// the box in the span columns after it.
    QWidget* AddValue(QGridLayout* grid, int row, int column, int span, const char* name,
                      const char* key, const QString& caption, const QString& tip, int low = 0,
                      int high = 0);
    void Load();
    void Ok();
    /// The values into the settings; the first refusal of a value, or "".
    std::string StoreValues();

    common::Program& m_program;
    platform::MessageSink& m_messages;
    std::vector<Box> m_boxes;
    std::vector<Value> m_values;
    QLineEdit* m_fileMasks;
};

}  // namespace zentrel::app
