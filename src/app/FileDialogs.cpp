/*
 * Runs a modal save dialog and returns the first selected path, or nothing when it is cancelled.
 */
#include "FileDialogs.h"

#include <QFileDialog>

namespace zentrel::app {

std::optional<QString> AskSaveFile(QWidget* parent, const QString& title, const QString& proposed,
                                   const QString& defaultSuffix, const QString& filters) {
    QFileDialog dialog(parent, title);
    dialog.setObjectName("CommonDialog1");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The filters arrive as one string separated by ";;", and the first one is preselected.
    dialog.setNameFilters(filters.split(";;"));
    dialog.selectNameFilter(dialog.nameFilters().value(0));
    // The suffix is added by the dialog only to names typed without one.
    if (!defaultSuffix.isEmpty()) dialog.setDefaultSuffix(defaultSuffix);
    if (!proposed.isEmpty()) dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace zentrel::app
