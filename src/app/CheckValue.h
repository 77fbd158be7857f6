#pragma once

#include <QCheckBox>
#include <cstdint>

namespace zentrel::app {

/// Shows an on/off setting in a check box. A hand-edited value other than 0 or 1 shows partly
/// checked, so that it is kept unless the user changes the box.
void ShowCheckValue(QCheckBox* box, std::int16_t value);
/// The box's setting value: 1 checked, 0 clear, old while partly checked.
std::int16_t ReadCheckValue(const QCheckBox* box, std::int16_t old);

}  // namespace zentrel::app
