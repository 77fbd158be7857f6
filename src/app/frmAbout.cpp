/*
 * Builds a fixed-size dialog of stacked, word-wrapped labels above an Ok button, entirely in the
 * constructor.
 */
#include "frmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "common/Version.h"

namespace zentrel::app {

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmAbout");
    setWindowTitle("About Zentrel");
    setModal(false);
    // Closing deletes the dialog, so it must be created with new and no pointer to it may be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto add = [&](const char* name, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setWordWrap(true);
        layout->addWidget(label);
        return label;
    };
    QLabel* title = add("lblTitle", common::kAppTitle);
    QFont titleFont = title->font();
    // The title is 8 points larger than the dialog's own font: a 9-point font gives a 17-point
    // title.
    titleFont.setPointSize(titleFont.pointSize() + 8);
    titleFont.setBold(true);
    title->setFont(titleFont);
    add("lblVersion", VersionCaption());
    add("Label1", kMakerAddress);
    add("lblDisclaimer",
        "Zentrel is provided as is, without warranty of any kind. Check what it reports before "
        "you delete or move files: you use it at your own risk.");
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("cmdOk");
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // The size is fixed, so longer label text has to wrap within 360 by 240 pixels.
    setFixedSize(360, 240);
}

}  // namespace zentrel::app
