#include "frmConfig2.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "CheckValue.h"
#include "DialogEdits.h"
#include "DisplayText.h"
#include "HelpAccess.h"
#include "settings/Configuration.h"

namespace zentrel::app {

frmConfig2::frmConfig2(common::Program& program, platform::MessageSink& messages, HelpAccess& help,
                       QWidget* parent)
    : QDialog(parent), m_program(program), m_messages(messages) {
    setObjectName("frmConfig2");
    setWindowTitle("Zentrel Options");
    // Modal to the main window only, so the help window stays usable beside it.
    setWindowModality(Qt::WindowModal);
    auto& o = program.options;

    auto* left = new QGroupBox("Program Options", this);
    left->setObjectName("fraProgram");
    auto* leftLayout = new QVBoxLayout(left);
    auto* right = new QGroupBox("Results Save/Print Options", this);
    right->setObjectName("fraSave");
    auto* rightLayout = new QVBoxLayout(right);

    // Created in the Load order, so Load and Ok walk the boxes as the settings are listed.
    auto add = [&](QVBoxLayout* column, const char* name, const QString& caption,
                   const QString& tip, std::int16_t& setting) {
        column->addWidget(AddBox(name, caption, tip, setting));
    };
    add(leftLayout, "chkTraceWindow", "Trace Window", "Activate The Host Trace Window",
        o.TRACE_WINDOW);
    QCheckBox* versioneer = AddBox("chkVersioneer", "New Version check", {}, o.CHECK_VERSION);
    versioneer->setEnabled(false);
    add(rightLayout, "chkSaveDirectory", "Host Directory List", "Save The Host Directory List",
        o.SAVE_DIRECTORY);
    add(rightLayout, "chkSaveFile", "Host File List", "Save The Host File List", o.SAVE_FILE);
    QCheckBox* saveMessages =
        AddBox("chkSaveMessages", "Messages", "Save The Program Messages Too", o.SAVE_MESSAGES);
    add(rightLayout, "chkSaveReferences", "Host File References",
        "Save The Host File Reference List", o.SAVE_REFERENCES);
    add(rightLayout, "chkSaveUnused", "Unused Host Files", "Save The Unused Host File List",
        o.SAVE_UNUSED);
    add(rightLayout, "chkSaveInvalid", "Invalid References", "Save The Invalid References List",
        o.SAVE_INVALID);
    add(rightLayout, "chkSaveIgnored", "Ignored References", "Save The Ignored References List",
        o.SAVE_IGNORED);
    add(rightLayout, "chkSaveDuplicate", "Duplicate File List", "Save The Duplicate File List",
        o.SAVE_DUPLICATE);
    QCheckBox* sound = AddBox("chkSound", "Play Sounds", "Play Start/Stop Sounds", o.SOUND);
    QCheckBox* ignoreCase = AddBox("chkCase", "Ignore Case", {}, o.IGNORECASE);
    QCheckBox* logFile = AddBox("chkLogFile", "Log Messages", {}, o.LOG_FILE);
    QCheckBox* debug = AddBox("chkDebug", "Debug Messages", {}, o.DEBUG);
    QCheckBox* fragments =
        AddBox("chkFragments", "Check Anchors",
               "Check That page.html#name Names An Anchor Of That Page", o.CHECK_FRAGMENTS);
    // The columns read top to bottom as the window shows them.
    leftLayout->addWidget(sound);
    leftLayout->addWidget(versioneer);
    leftLayout->addWidget(logFile);
    leftLayout->addWidget(debug);
    leftLayout->addWidget(ignoreCase);
    leftLayout->addWidget(fragments);
    rightLayout->insertWidget(0, saveMessages);

    // A number setting: its label and spin box in one row of the left column.
    auto spin = [&](const char* name, const QString& caption, const QString& tip, int low,
                    int high) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QString(name).replace("txt", "lbl"));
        auto* box = new QSpinBox(this);
        box->setObjectName(name);
        box->setRange(low, high);
        box->setToolTip(tip);
        label->setToolTip(tip);
        label->setBuddy(box);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(box);
        row->addStretch();
        leftLayout->addLayout(row);
        return box;
    };
    m_listMaximum =
        spin("txtListMaximum",
             "List Maximum:", "Entries a result list may hold before a run stops (LIST_MAXIMUM)",
             common::kLowestListMaximum, std::numeric_limits<std::int32_t>::max());
    m_ftpConnections = spin("txtFtpConnections", "Host Connections:",
                            "Connections to the host during a run, one login each; 1 is a "
                            "single connection (FTP_CONNECTIONS)",
                            1, common::kMaximumFtpConnections);
    leftLayout->addStretch();

    auto* masksLabel = new QLabel("User-Defined File Masks (Example: .class, .dot)", this);
    masksLabel->setObjectName("lblFileMasks");
    masksLabel->setToolTip("Specify Custom Display File Masks");
    m_fileMasks = new QLineEdit(this);
    m_fileMasks->setObjectName("txtFileMasks");
    m_fileMasks->setToolTip("Specify Custom Display File Masks");
    masksLabel->setBuddy(m_fileMasks);

    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("cmdOk");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdCancel");
    connect(ok, &QPushButton::clicked, this, &frmConfig2::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* menu = new QMenuBar(this);
    QAction* helpItem = menu->addAction("&Help");
    helpItem->setObjectName("mnuHelp");
    helpItem->setShortcut(QKeySequence::HelpContents);
    addAction(helpItem);
    connect(helpItem, &QAction::triggered, this, [this, &help] { help.ShowContents(this); });

    auto* columns = new QHBoxLayout;
    columns->addWidget(left);
    columns->addWidget(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addLayout(columns);
    layout->addWidget(masksLabel);
    layout->addWidget(m_fileMasks);
    layout->addLayout(buttons);

    QWidget* order[] = {findChild<QWidget*>("chkTraceWindow"),
                        sound,
                        versioneer,
                        logFile,
                        debug,
                        ignoreCase,
                        fragments,
                        m_listMaximum,
                        m_ftpConnections,
                        saveMessages,
                        findChild<QWidget*>("chkSaveDirectory"),
                        findChild<QWidget*>("chkSaveFile"),
                        findChild<QWidget*>("chkSaveReferences"),
                        findChild<QWidget*>("chkSaveUnused"),
                        findChild<QWidget*>("chkSaveInvalid"),
                        findChild<QWidget*>("chkSaveIgnored"),
                        findChild<QWidget*>("chkSaveDuplicate"),
                        m_fileMasks,
                        ok,
                        cancel};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    Load();
}

QCheckBox* frmConfig2::AddBox(const char* name, const QString& caption, const QString& tip,
                              std::int16_t& setting) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    if (!tip.isEmpty()) box->setToolTip(tip);
    m_boxes.push_back({box, &setting});
    return box;
}

void frmConfig2::Load() {
    // TRACE_WINDOW, then the mask text, then the rest in creation order.
    ShowCheckValue(m_boxes.front().box, *m_boxes.front().setting);
    m_fileMasks->setText(ToQt(m_program.options.FileMaskText));
    for (std::size_t i = 1; i < m_boxes.size(); ++i)
        ShowCheckValue(m_boxes[i].box, *m_boxes[i].setting);
    m_listMaximum->setValue(m_program.options.LIST_MAXIMUM);
    m_ftpConnections->setValue(m_program.options.FTP_CONNECTIONS);
}

void frmConfig2::Ok() {
    const auto store = [this] {
        *m_boxes.front().setting = ReadCheckValue(m_boxes.front().box, *m_boxes.front().setting);
        m_program.options.FileMaskText = FromQt(m_fileMasks->text());
        for (std::size_t i = 1; i < m_boxes.size(); ++i) {
            *m_boxes[i].setting = ReadCheckValue(m_boxes[i].box, *m_boxes[i].setting);
        }
        m_program.options.LIST_MAXIMUM = m_listMaximum->value();
        m_program.options.FTP_CONNECTIONS = static_cast<std::int16_t>(m_ftpConnections->value());
        settings::SplitFileMasks(m_program);
    };
    if (!StoreUnlessRefused(this, m_program, store,
                            [this] { return settings::SettingsRefusal(m_program); })) {
        return;
    }
    settings::SaveConfigurations(m_program, m_messages);
    accept();
}

}  // namespace zentrel::app
