/*
 * Builds the options dialog and carries values between its controls and the program's options.
 * AddBox and AddValue create the controls and register them in m_boxes and m_values; Load fills
 * them from the options at the end of the constructor, and Ok writes them back, checks them and
 * saves. Until Ok runs, the options stay untouched, so Cancel has nothing to undo. The order of
 * registration matters as well as the layout, because Load and Ok walk the boxes in that order and
 * treat the first one apart.
 */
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
#include "settings/SettingKeys.h"
#include "settings/TrailingSettings.h"

namespace zentrel::app {

namespace {

constexpr int kInt32High = std::numeric_limits<std::int32_t>::max();
constexpr int kInt16High = std::numeric_limits<std::int16_t>::max();

// Looks a setting up by key in the settings table and returns its current text. The string_view
// makes this a comparison of characters, not of pointers. An unknown key gives an empty text,
// which Load would show as 0 in a spin box, or as its lowest value where that is higher.
std::string SettingText(const common::Program& program, const char* key) {
    for (const settings::TrailingSetting& setting : settings::TrailingSettings()) {
        if (std::string_view(setting.key) == key) return setting.text(program);
    }
    return {};
}

}  // namespace

frmConfig2::frmConfig2(common::Program& program, platform::MessageSink& messages, HelpAccess& help,
                       QWidget* parent)
    : QDialog(parent), m_program(program), m_messages(messages) {
    setObjectName("frmConfig2");
    setWindowTitle("Zentrel Options");
    // Modal to the main window only, so the help window stays usable beside it.
    setWindowModality(Qt::WindowModal);
    // The check boxes keep pointers to fields of these options, so the program must outlive the
    // dialog.
    auto& o = program.options;

    auto* left = new QGroupBox("Program Options", this);
    left->setObjectName("fraProgram");
    auto* leftLayout = new QVBoxLayout(left);
    auto* right = new QGroupBox("Results Save/Print Options", this);
    right->setObjectName("fraSave");
    auto* rightLayout = new QVBoxLayout(right);

    // Created in the Load order, so Load and Ok walk the boxes as the settings are listed.
    auto add = [&](QVBoxLayout* column, const char* name, const char* key, const QString& caption,
                   const QString& tip, std::int16_t& setting) {
        // Boxes made through add go straight to the end of their column. Those made by calling
        // AddBox directly are placed further down, so that their place on screen can differ from
        // their place in m_boxes.
        column->addWidget(AddBox(name, key, caption, tip, setting));
    };
    // This box has to be created first: Load and Ok take m_boxes.front() for TRACE_WINDOW and
    // handle the mask text right after it.
    add(leftLayout, "chkTraceWindow", "TRACE_WINDOW", "Trace Window",
        "Activate The Host Trace Window", o.TRACE_WINDOW);
    QCheckBox* versioneer =
        AddBox("chkVersioneer", "CHECK_VERSION", "New Version check", {}, o.CHECK_VERSION);
    // Greyed out for the user, yet still registered, so Load shows its setting and Ok reads it
    // back like the others.
    versioneer->setEnabled(false);
    add(rightLayout, "chkSaveDirectory", "SAVE_DIRECTORY", "Host Directory List",
        "Save The Host Directory List", o.SAVE_DIRECTORY);
    add(rightLayout, "chkSaveFile", "SAVE_FILE", "Host File List", "Save The Host File List",
        o.SAVE_FILE);
    QCheckBox* saveMessages = AddBox("chkSaveMessages", "SAVE_MESSAGES", "Messages",
                                     "Save The Program Messages Too", o.SAVE_MESSAGES);
    add(rightLayout, "chkSaveReferences", "SAVE_REFERENCES", "Host File References",
        "Save The Host File Reference List", o.SAVE_REFERENCES);
    add(rightLayout, "chkSaveUnused", "SAVE_UNUSED", "Unused Host Files",
        "Save The Unused Host File List", o.SAVE_UNUSED);
    add(rightLayout, "chkSaveInvalid", "SAVE_INVALID", "Invalid References",
        "Save The Invalid References List", o.SAVE_INVALID);
    add(rightLayout, "chkSaveIgnored", "SAVE_IGNORED", "Ignored References",
        "Save The Ignored References List", o.SAVE_IGNORED);
    add(rightLayout, "chkSaveDuplicate", "SAVE_DUPLICATE", "Duplicate File List",
        "Save The Duplicate File List", o.SAVE_DUPLICATE);
    QCheckBox* sound =
        AddBox("chkSound", "SOUND", "Play Sounds", "Play Start/Stop Sounds", o.SOUND);
    QCheckBox* ignoreCase = AddBox("chkCase", "IGNORECASE", "Ignore Case", {}, o.IGNORECASE);
    QCheckBox* logFile = AddBox("chkLogFile", "LOG_FILE", "Log Messages", {}, o.LOG_FILE);
    QCheckBox* debug = AddBox("chkDebug", "DEBUG", "Debug Messages", {}, o.DEBUG);
    QCheckBox* fragments =
        AddBox("chkFragments", "CHECK_FRAGMENTS", "Check Anchors",
               "Check That page.html#name Names An Anchor Of That Page", o.CHECK_FRAGMENTS);
    // The columns read top to bottom as the window shows them.
    leftLayout->addWidget(sound);
    leftLayout->addWidget(versioneer);
    leftLayout->addWidget(logFile);
    leftLayout->addWidget(debug);
    leftLayout->addWidget(ignoreCase);
    leftLayout->addWidget(fragments);
    // Index 0 puts this box above the ones add has already placed, although it was registered
    // after two of them.
    rightLayout->insertWidget(0, saveMessages);

    // The number settings of a run, with the ranges the settings check.
    auto* limits = new QGridLayout;
    leftLayout->addLayout(limits);
    leftLayout->addStretch();
    // The numbers after the grid are row, column and span; the last two arguments are the range.
    QWidget* listMaximum = AddValue(
        limits, 0, 0, 1, "txtListMaximum", "LIST_MAXIMUM",
        "List Maximum:", "Entries a result list may hold before a run stops (LIST_MAXIMUM)",
        common::kLowestListMaximum, kInt32High);
    QWidget* jobs = AddValue(limits, 1, 0, 1, "txtJobs", "JOBS", "Reading Threads:",
                             "Threads that read pages ahead of the check; 0 is one per core, 1 "
                             "reads one page at a time (JOBS)",
                             0, kInt16High);
    // Qt shows the special text in place of the minimum, here 0, which is the value that means one
    // thread per core. The cast holds because the range 0 to kInt16High makes AddValue build a
    // spin box.
    static_cast<QSpinBox*>(jobs)->setSpecialValueText("One Per Core");

    auto* hosts = new QGroupBox("Hosts And Web Addresses", this);
    hosts->setObjectName("fraHosts");
    auto* hostGrid = new QGridLayout(hosts);
    QWidget* connections =
        AddValue(hostGrid, 0, 0, 1, "txtFtpConnections", "FTP_CONNECTIONS", "Host Connections:",
                 "Connections to the host during a run, one login each; 1 is "
                 "a single connection (FTP_CONNECTIONS)",
                 1, common::kMaximumFtpConnections);
    QWidget* urlParallel = AddValue(
        hostGrid, 0, 2, 1, "txtUrlParallel", "URL_PARALLEL",
        "Web Addresses At Once:", "Web addresses the URL check asks at once (URL_PARALLEL)", 1,
        common::kMaximumUrlParallel);
    QWidget* transferMaximum = AddValue(
        hostGrid, 1, 0, 1, "txtTransferMaximum", "TRANSFER_MAXIMUM", "Transfer Maximum (Bytes):",
        "Most bytes one host listing or file may bring, at least 65536; a host that "
        "sends more has the transfer ended (TRANSFER_MAXIMUM)");
    QWidget* lowSpeed = AddValue(hostGrid, 1, 2, 1, "txtLowSpeedBytes", "LOW_SPEED_BYTES",
                                 "Low Speed (Bytes Per 30 s):",
                                 "Fewest bytes a host listing or file must move in each 30 "
                                 "seconds; a slower host has stalled (LOW_SPEED_BYTES)",
                                 1, kInt32High);
    // A span of 3 stretches the field over columns 1 to 3, leaving room for long text such as
    // paths and fingerprints.
    QWidget* caFile =
        AddValue(hostGrid, 2, 0, 3, "txtTlsCaFile", "TLS_CA_FILE", "CA Certificates File:",
                 "A PEM file of certificate authorities trusted besides the "
                 "system's, for FTPS (TLS_CA_FILE)");
    QWidget* fingerprints = AddValue(
        hostGrid, 3, 0, 3, "txtTlsFingerprints", "TLS_FINGERPRINTS", "Trusted Certificates:",
        "SHA-256 fingerprints of FTPS certificates trusted as they are, separated by "
        "blanks; FINGERPRINT@HOST trusts one at that host only (TLS_FINGERPRINTS)");
    QWidget* sshKey = AddValue(hostGrid, 4, 0, 3, "txtSshKeyFile", "SSH_KEY_FILE", "SSH Key File:",
                               "The private key file for SFTP logins; empty tries your own keys "
                               "in ~/.ssh and a running ssh-agent (SSH_KEY_FILE)");
    QWidget* webConnections =
        AddValue(hostGrid, 5, 0, 1, "txtWebConnections", "WEB_CONNECTIONS", "Web Connections:",
                 "Requests to a live site's server at once, for http:// and https:// hosts "
                 "(WEB_CONNECTIONS)",
                 1, common::kMaximumWebConnections);
    QCheckBox* robots =
        AddBox("chkWebRobots", "WEB_ROBOTS", "Honour robots.txt",
               "Leave out of a live site's crawl what its robots.txt disallows (WEB_ROBOTS)",
               o.WEB_ROBOTS);
    // The box carries its own caption, so it fills both the label and the field column of the
    // right half, beside Web Connections.
    hostGrid->addWidget(robots, 5, 2, 1, 2);
    QWidget* webFiles =
        AddValue(hostGrid, 6, 0, 3, "txtWebFiles", "WEB_FILES", "Live Site's Files:",
                 "A local folder holding the files of a live site, listed beside it "
                 "(WEB_FILES)");
    // Columns 1 and 3 hold the fields, so they share the extra width when the dialog grows, while
    // the label columns keep theirs.
    hostGrid->setColumnStretch(1, 1);
    hostGrid->setColumnStretch(3, 1);

    auto* masksLabel = new QLabel("User-Defined File Masks (Example: .class, .dot)", this);
    masksLabel->setObjectName("lblFileMasks");
    masksLabel->setToolTip("Specify Custom Display File Masks");
    m_fileMasks = new QLineEdit(this);
    m_fileMasks->setObjectName("txtFileMasks");
    m_fileMasks->setToolTip("Specify Custom Display File Masks");
    // The mask field carries the same property as the other controls but is not registered in
    // m_values, so Load and Ok each deal with it by name.
    m_fileMasks->setProperty("setting", "FILEMASKS");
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
    // The help object is captured by reference and must live as long as the dialog.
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
    layout->addWidget(hosts);
    layout->addWidget(masksLabel);
    layout->addWidget(m_fileMasks);
    layout->addLayout(buttons);

    // The tab order follows the screen, column by column, and not the order of creation. Boxes
    // made through add are fetched by object name because add returns nothing, so renaming one
    // there means renaming it here too; a name that matches nothing gives a null pointer.
    QWidget* order[] = {findChild<QWidget*>("chkTraceWindow"),
                        sound,
                        versioneer,
                        logFile,
                        debug,
                        ignoreCase,
                        fragments,
                        listMaximum,
                        jobs,
                        saveMessages,
                        findChild<QWidget*>("chkSaveDirectory"),
                        findChild<QWidget*>("chkSaveFile"),
                        findChild<QWidget*>("chkSaveReferences"),
                        findChild<QWidget*>("chkSaveUnused"),
                        findChild<QWidget*>("chkSaveInvalid"),
                        findChild<QWidget*>("chkSaveIgnored"),
                        findChild<QWidget*>("chkSaveDuplicate"),
                        connections,
                        urlParallel,
                        transferMaximum,
                        lowSpeed,
                        caFile,
                        fingerprints,
                        sshKey,
                        webConnections,
                        robots,
                        webFiles,
                        m_fileMasks,
                        ok,
                        cancel};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    // Load walks both lists and writes to the mask field, so it can only run once all the controls
    // exist.
    Load();
}

// Creates and registers a box without placing it in a layout; that is left to the caller. The
// address of setting is kept, so it must refer to a field that stays put for the dialog's
// lifetime, not to a local copy.
QCheckBox* frmConfig2::AddBox(const char* name, const char* key, const QString& caption,
                              const QString& tip, std::int16_t& setting) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    box->setProperty("setting", key);
    if (!tip.isEmpty()) box->setToolTip(tip);
    m_boxes.push_back({box, &setting});
    return box;
}

// Adds a label and its field to the grid and registers the field under its key. The pointer key is
// stored as it is, which suits the string literals passed by the constructor; a temporary buffer
// would dangle by the time Load or Ok used it.
QWidget* frmConfig2::AddValue(QGridLayout* grid, int row, int column, int span, const char* name,
                              const char* key, const QString& caption, const QString& tip, int low,
                              int high) {
    auto* label = new QLabel(caption, this);
    // Derives the label's name from the field's: txtJobs gives lblJobs.
    label->setObjectName(QString(name).replace("txt", "lbl"));
    QWidget* control = nullptr;
    // A range with high above low gives a spin box, which keeps the number within bounds by
    // itself. Otherwise a line edit takes free text, and a bad entry only shows up when
    // StoreValues applies it.
    if (high > low) {
        auto* spin = new QSpinBox(this);
        spin->setRange(low, high);
        control = spin;
    } else {
        control = new QLineEdit(this);
    }
    control->setObjectName(name);
    control->setProperty("setting", key);
    control->setToolTip(tip);
    label->setToolTip(tip);
    label->setBuddy(control);
    grid->addWidget(label, row, column);
    // The field sits one column right of its label, so a label in column 2 has its field in column
    // 3.
    grid->addWidget(control, row, column + 1, 1, span);
    m_values.push_back({control, key});
    return control;
}

void frmConfig2::Load() {
    // TRACE_WINDOW, then the mask text, then the rest in creation order.
    ShowCheckValue(m_boxes.front().box, *m_boxes.front().setting);
    m_fileMasks->setText(ToQt(m_program.options.FileMaskText));
    for (std::size_t i = 1; i < m_boxes.size(); ++i)
        ShowCheckValue(m_boxes[i].box, *m_boxes[i].setting);
    for (const Value& value : m_values) {
        const QString text = ToQt(SettingText(m_program, value.key));
        if (auto* spin = qobject_cast<QSpinBox*>(value.control)) {
            // The spin box pulls a number outside its range to the nearest end: a stored 0 for
            // FTP_CONNECTIONS shows as 1. Text that is not a number converts to 0 first.
            spin->setValue(text.toInt());
        } else {
            static_cast<QLineEdit*>(value.control)->setText(text);
        }
    }
}

// Applies the registered values one by one and returns the first refusal, or an empty text when
// all were taken. It does not stop at a refusal, so later values are still applied; deciding what
// becomes of the changes is left to Ok.
std::string frmConfig2::StoreValues() {
    std::string refusal;
    for (const Value& value : m_values) {
        const auto* spin = qobject_cast<const QSpinBox*>(value.control);
        // The number is taken from value() and not from the displayed text, so a box showing One
        // Per Core stores 0. Blanks around free text are dropped.
        const QString text = spin ? QString::number(spin->value())
                                  : static_cast<const QLineEdit*>(value.control)->text().trimmed();
        const std::string problem = settings::ApplySetting(m_program, value.key, FromQt(text));
        if (refusal.empty()) refusal = problem;
    }
    return refusal;
}

// Hands two steps to StoreUnlessRefused: store copies the controls into the options, refusal gives
// the reason against them. They share refusedValue, which store fills and refusal reads, so
// refusal means something only after store has run.
void frmConfig2::Ok() {
    std::string refusedValue;
    const auto store = [this, &refusedValue] {
        *m_boxes.front().setting = ReadCheckValue(m_boxes.front().box, *m_boxes.front().setting);
        m_program.options.FileMaskText = FromQt(m_fileMasks->text());
        for (std::size_t i = 1; i < m_boxes.size(); ++i) {
            *m_boxes[i].setting = ReadCheckValue(m_boxes[i].box, *m_boxes[i].setting);
        }
        refusedValue = StoreValues();
        // Splitting needs the new mask text, which was put into the options a few steps above.
        settings::SplitFileMasks(m_program);
    };
    const auto refusal = [this, &refusedValue] {
        // A value turned down on its own is reported first; the check of the settings as a whole
        // runs only when each single value was accepted.
        return refusedValue.empty() ? settings::SettingsRefusal(m_program) : refusedValue;
    };
    // On a refusal the dialog stays open with the entries as typed, and nothing is written to the
    // settings file.
    if (!StoreUnlessRefused(this, m_program, store, refusal)) return;
    settings::SaveConfigurations(m_program, m_messages);
    accept();
}

}  // namespace zentrel::app
