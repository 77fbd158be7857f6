/*
 * Maps a stored number to a check box and back, keeping values other than 0 and 1 intact through
 * the partly checked state.
 */
#include "CheckValue.h"

namespace zentrel::app {

void ShowCheckValue(QCheckBox* box, std::int16_t value) {
    // The third state is offered only for such a value, so ordinary settings toggle between two
    // states.
    box->setTristate(value != 0 && value != 1);
    box->setCheckState(value == 0 ? Qt::Unchecked
                                  : (value == 1 ? Qt::Checked : Qt::PartiallyChecked));
}

std::int16_t ReadCheckValue(const QCheckBox* box, std::int16_t old) {
    switch (box->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::Unchecked:
            return 0;
        default:
            return old;
    }
}

}  // namespace zentrel::app
