/*
 * Builds the main window, loads the start-up state and shuts things down when the window closes.
 * The constructor runs in a fixed order: controls are made at one design size, that geometry is
 * recorded, menus and status bar follow, the smallest size and the remembered place are applied,
 * and Load fills the view. After that, a resize of the client area rescales the controls, and a
 * selector choice rebuilds the result list through DisplayNow. A non-null m_thread marks an active
 * run: OptionsClicked refuses to open while it is set, and closing stops the run and waits for it.
 */
#include "frmMain.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "AppInfo.h"
#include "AureateAd.h"
#include "ContextMenu.h"
#include "DisplayText.h"
#include "MessageBoxes.h"
#include "QtRunView.h"
#include "ResultsModel.h"
#include "common/Version.h"
#include "frmAbout.h"
#include "frmConfig2.h"
#include "frmDebug.h"
#include "frmProfile.h"
#include "frmThinking.h"
#include "results/DisplayItems.h"
#include "settings/Configuration.h"

namespace zentrel::app {

namespace {

// The client area's design size; every control's design geometry is measured in it.
constexpr QSize kDesignSize(760, 560);

// The client area tells the window about every change of its size.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget* parent, std::function<void()> resized)
        : QWidget(parent), m_resized(std::move(resized)) {}
    // The opening size comes from here: resize(sizeHint()) in the window's constructor reaches it
    // through the central widget, with the menu and status bars added to it.
    QSize sizeHint() const override { return kDesignSize; }

protected:
    void resizeEvent(QResizeEvent*) override { m_resized(); }

private:
    std::function<void()> m_resized;
};

}  // namespace

// Members are initialised in the order the class declares them, and some need an earlier one: the
// engine takes the run view, the trace window the engine, the profile dialog the help. Reordering
// the declarations would hand out objects not yet built.
frmMain::frmMain(common::Program& program, Components components, QWidget* parent)
    : QMainWindow(parent),
      m_program(program),
      m_components(components),
      m_runView(std::make_unique<QtRunView>(
          this, *this, program, [this](const RunCounts& counts) { ShowCounts(counts); })),
      m_engine(std::make_unique<scan::ScanEngine>(program, *m_runView, components.ftp,
                                                  components.http, components.sound)),
      m_help(program.assetFolder, kHelpFileName),
      m_thinking(new frmThinking(this)),
      m_debug(new frmDebug(program, *m_engine, this)),
      m_profile(new frmProfile(program, m_help, this)) {
    setObjectName("frmMain");
    setWindowTitle(common::kAppTitle);
    BuildControls();
    // The design geometry is recorded at the design size, whatever size the window opens at.
    m_client->resize(kDesignSize);
    // Called by hand because Qt holds back the resize event of a widget that is not shown yet.
    ResizeControls();
    // Needs BuildControls first: the F5 and Escape actions copy the pointers of the Start and Stop
    // buttons.
    BuildMenus();
    statusBar()->setObjectName("StatusBar");
    m_counts = new QLabel(statusBar());
    m_counts->setObjectName("lblCounts");
    statusBar()->addPermanentWidget(m_counts);
    // Must come before RestoreWindowState, because the calculation takes the controls' present
    // geometry for their design geometry.
    m_client->setMinimumSize(MinimumClientSize());
    resize(sizeHint());
    // Also brings back the first column's width, which the lists built in Load then use. Without a
    // remembered state, or with one off every screen, the size set above stays.
    RestoreWindowState();
    // A folder or page from a file manager starts a new profile on it.
    setAcceptDrops(true);
    Load();
}

frmMain::~frmMain() {
    // Both waits keep background work from outliving what it uses: the engine and the run view are
    // destroyed as soon as this body ends.
    m_contextMenu->WaitForHostDelete();
    if (m_thread) {
        m_engine->Stop();
        m_thread->wait();
    }
}

void frmMain::BuildControls() {
    m_client = new ClientArea(this, [this] { ResizeControls(); });
    m_client->setObjectName("ClientArea");
    setCentralWidget(m_client);
    // Sets the design geometry and registers the control for scaling; a control created without it
    // would keep its size when the window grows. Coordinates are relative to the parent: the Sort
    // On box at (250, 40) in Frame2, itself at (8, 258), stands at (258, 298) in the client area.
    auto place = [this](QWidget* control, int x, int y, int w, int h) {
        control->setGeometry(x, y, w, h);
        m_controls.push_back(control);
    };

    m_banner = new AureateAd(m_client);
    place(m_banner, 0, 0, 760, 56);

    // Buttons are 64 by 58, so columns at 8 and 78 and rows 64 apart leave gaps of 6 both ways.
    auto button = [&](QToolButton*& b, const char* name, const QString& caption,
                      QStyle::StandardPixmap icon, int x, int y) {
        b = new QToolButton(m_client);
        b->setObjectName(name);
        b->setText(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(28, 28));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        place(b, x, y, 64, 58);
    };
    button(m_cmdStart, "cmdStart", "&Start", QStyle::SP_MediaPlay, 8, 64);
    button(m_cmdStop, "cmdStop", "S&top", QStyle::SP_MediaStop, 78, 64);
    button(m_cmdSave, "cmdSave", "Sa&ve", QStyle::SP_DialogSaveButton, 8, 128);
    button(m_cmdPrint, "cmdPrint", "&Print", QStyle::SP_FileDialogContentsView, 78, 128);
    button(m_cmdOptions, "cmdOptions", "Opt&ions", QStyle::SP_FileDialogDetailedView, 8, 192);
    button(m_cmdHelp, "cmdHelp", "He&lp", QStyle::SP_DialogHelpButton, 78, 192);

    auto* hostActivity = new QGroupBox("Host Activity", m_client);
    hostActivity->setObjectName("HostActivity");
    place(hostActivity, 150, 60, 602, 192);
    m_message = new QListWidget(hostActivity);
    m_message->setObjectName("Message");
    m_message->setToolTip("Zentrel Trace");
    m_message->setUniformItemSizes(true);
    QScrollBar* scroll = m_message->verticalScrollBar();
    // Growth of the range alone does not change the value, so the flag still tells whether the end
    // was in view before a line was added. Scrolling back to the end turns following on again.
    connect(scroll, &QScrollBar::valueChanged, this,
            [this, scroll](int value) { m_followNewest = value == scroll->maximum(); });
    // A resize changes the range; the newest line stays in view if it was.
    connect(scroll, &QScrollBar::rangeChanged, this, [this, scroll](int, int maximum) {
        if (m_followNewest) scroll->setValue(maximum);
    });
    place(m_message, 10, 22, 582, 160);

    m_frame2 = new QGroupBox(ToQt(std::string(results::kInitialCaption)), m_client);
    m_frame2->setObjectName("Frame2");
    place(m_frame2, 8, 258, 744, 294);
    // Makes a label and its box as a pair; the label's object name swaps the "cmb" prefix for
    // "lbl", so cmbSort gets lblSort. The signal used is activated, which only a user's choice
    // sends: code that calls setCurrentIndex must call DisplayNow itself.
    auto selector = [&](QComboBox*& combo, const char* name, const char* label, const auto& items,
                        std::string_view tip, int x, int w) {
        auto* caption = new QLabel(label, m_frame2);
        caption->setObjectName(QString("lbl") + QString(name).mid(3));
        place(caption, x, 20, w, 18);
        combo = new QComboBox(m_frame2);
        combo->setObjectName(name);
        for (std::string_view item : items) combo->addItem(ToQt(std::string(item)));
        combo->setToolTip(ToQt(std::string(tip)));
        caption->setBuddy(combo);
        place(combo, x, 40, w, 24);
        // Any choice rebuilds the view, the entry already chosen too; a sort chosen there
        // goes upwards.
        connect(combo, &QComboBox::activated, this, [this, box = combo] {
            if (box == m_cmbSort) m_sortOrder = Qt::AscendingOrder;
            DisplayNow();
        });
    };
    selector(m_cmbDisplay, "cmbDisplay", "Display", results::kDisplayItems, results::kDisplayTip,
             10, 230);
    selector(m_cmbSort, "cmbSort", "Sort On", results::kSortItems, results::kSortTip, 250, 140);
    selector(m_cmbMask, "cmbMask", "File Mask", results::kMaskItems, results::kMaskTip, 400, 180);

    m_model = new ResultsModel(this);
    m_listView = new QTableView(m_frame2);
    m_listView->setObjectName("ListView1");
    m_listView->setModel(m_model);
    m_listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->setShowGrid(false);
    m_listView->setWordWrap(false);
    // Tab leaves the list; the arrows walk its rows.
    m_listView->setTabKeyNavigation(false);
    // Key presses go to the view itself and mouse events to its viewport, so eventFilter has to
    // watch both.
    m_listView->installEventFilter(this);
    m_listView->viewport()->installEventFilter(this);
    m_listView->verticalHeader()->hide();
    m_listView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_listView->verticalHeader()->setDefaultSectionSize(m_listView->fontMetrics().height() + 4);
    // The last column takes the width the others leave; the first of two starts at half.
    QHeaderView* header = m_listView->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Section -1 shows no mark; ShowSortIndicator sets one once a sorted list is displayed.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sectionClicked, this, &frmMain::HeaderClicked);
    // Keeps only widths the user drags. Without the m_sizingColumns test, the default of half the
    // view would be stored as a chosen width and would no longer follow the window's size.
    connect(header, &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        if (!m_sizingColumns && section == 0 && m_model->columnCount() == 2)
            m_firstColumnWidth = width;
    });
    place(m_listView, 10, 72, 724, 212);
    m_contextMenu =
        new ContextMenu(m_program, m_components.opener, m_components.ftp, *m_engine, this);
    // The event filter sees the mouse release before the view does, so m_lastClick is already set
    // when clicked arrives. A double-click is reported on the second press and therefore uses the
    // position of the first release.
    connect(m_listView, &QTableView::clicked, this, [this] { OpenContextMenu(m_lastClick); });
    connect(m_listView, &QTableView::doubleClicked, this, [this] { OpenContextMenu(m_lastClick); });

    // The list has the keyboard again once an action's questions are answered.
    connect(m_contextMenu, &ContextMenu::gone, this,
            [this](const QString& path, const QString& movedTo) {
                MarkGone(FromQt(path), FromQt(movedTo));
            });
    connect(m_contextMenu, &ContextMenu::acted, this, [this] {
        activateWindow();
        m_listView->setFocus();
    });
    connect(m_cmdStart, &QToolButton::clicked, this, &frmMain::StartClicked);
    // Stop does not wait for the thread; closeEvent and the destructor, which need it finished,
    // add their own wait.
    connect(m_cmdStop, &QToolButton::clicked, this, [this] { m_engine->Stop(); });
    connect(m_cmdSave, &QToolButton::clicked, this, &frmMain::SaveClicked);
    connect(m_cmdPrint, &QToolButton::clicked, this, &frmMain::PrintClicked);
    connect(m_cmdOptions, &QToolButton::clicked, this, &frmMain::OptionsClicked);
    connect(m_cmdHelp, &QToolButton::clicked, this, [this] { m_help.ShowContents(this); });

    QWidget* order[] = {m_cmdStart, m_cmdStop,    m_cmdSave, m_cmdPrint, m_cmdOptions, m_cmdHelp,
                        m_message,  m_cmbDisplay, m_cmbSort, m_cmbMask,  m_listView};
    // Each call links one pair, so the chain holds only if the pairs are set from first to last.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void frmMain::BuildMenus() {
    auto item = [this](QMenu* menu, const char* name, const QString& caption, auto slot,
                       const QKeySequence& shortcut) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_mnuFile = menuBar()->addMenu("&File");
    m_mnuFile->setObjectName("mnuFile");
    m_mnuSave = item(
        m_mnuFile, "mnuSave", "&Save", [this] { SaveClicked(); }, QKeySequence::Save);
    m_mnuPrint = item(
        m_mnuFile, "mnuPrint", "&Print", [this] { PrintClicked(); }, QKeySequence::Print);
    QAction* exit = item(
        m_mnuFile, "mnuExit", "E&xit", [this] { close(); }, QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Ctrl+Q ends the program even while the File menu is locked, as the close box does.
    addAction(exit);
    // F5 starts a run and Escape stops it, as in browsers and file managers.
    for (auto [key, button] : {std::pair{Qt::Key_F5, m_cmdStart}, {Qt::Key_Escape, m_cmdStop}}) {
        // The action belongs to the window rather than to a menu. It goes through the button, so
        // the key obeys the same enabled state as the mouse: F5 does nothing while Start is
        // disabled.
        auto* action = new QAction(this);
        action->setShortcut(key);
        connect(action, &QAction::triggered, button, [button = button] {
            if (button->isEnabled()) button->click();
        });
        addAction(action);
    }
    m_mnuOptions = menuBar()->addAction("&Options");
    m_mnuOptions->setObjectName("mnuOptions");
    connect(m_mnuOptions, &QAction::triggered, this, &frmMain::OptionsClicked);
    QAction* about = menuBar()->addAction("&About");
    about->setObjectName("mnuAbout");
    connect(about, &QAction::triggered, this, &frmMain::AboutClicked);
    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    item(
        help, "mnuContents", "&Contents", [this] { m_help.ShowContents(this); },
        QKeySequence::HelpContents);
    item(help, "mnuWebSite", "&Web Site", [this] { WebSiteClicked(); }, {});
}

// Runs last in the constructor, because DisplayNow needs the selectors, the model, the engine and
// the progress window. The defaults go in before the configurations are read, so that they cannot
// overwrite what the read sets.
void frmMain::Load() {
    m_cmdStop->setEnabled(false);
    m_program.state.ProfileName.clear();
    settings::SetDefaults(m_program);
    QtUserNotice notice(this);
    settings::ReadConfigurations(m_program, *m_engine, notice);
    m_program.state.AbortFlag = false;
    for (QComboBox* combo : {m_cmbSort, m_cmbMask, m_cmbDisplay}) {
        // Setting the index in code does not send activated, hence the explicit rebuild.
        combo->setCurrentIndex(0);
        DisplayNow();
    }
    // Cleared after the read and the list builds, so nothing those steps leave in the flags
    // carries over into the first run.
    m_program.state.HaveStats = false;
    m_program.state.StartCueFlag = false;
    m_program.state.FinishCueFlag = false;
    m_program.state.ErrorCueFlag = false;
    // The window's own version: no override exists while it is being built.
    frmMain::DisableControls();
    SetUpBanner(*m_banner);
}

void frmMain::SetUpBanner(AureateAd& banner) {
    // A true status leaves the banner wholly untouched, its visibility included.
    if (banner.Status()) return;
    banner.setVisible(true);
    banner.SetMode(1);
    banner.SetSoftwareId(kBannerSoftwareId);
    banner.SetVersionMajor(common::kVersionMajor);
    banner.SetVersionMinor(common::kVersionMinor);
    banner.SetVersionRevision(common::kVersionRevision);
    banner.Start();
    // The banner is created before the other controls and so lies beneath them in the stacking
    // order until it is raised.
    banner.raise();
    banner.setVisible(true);
}

void frmMain::ResizeControls() { m_resize.Resize(*m_client, m_controls); }

// Finds the smallest client size by proportion. If the most demanding control is a 64 by 58 button
// that needs 48 by 40, the shares are 0.75 and about 0.69, giving 570 by 387. It is valid only
// while the controls still have their design geometry.
QSize frmMain::MinimumClientSize() const {
    // The layout scales every control alike: the control that needs the largest share of its
    // design size sets the smallest scale.
    double across = 0;
    double down = 0;
    for (const QWidget* control : m_controls) {
        // These three would push the minimum up with their own size hints; the two lists can
        // scroll what does not fit.
        if (control == m_banner || control == m_message || control == m_listView) continue;
        // A group box counts with its minimum hint alone: the empty QSize is -1 by -1 and enlarges
        // nothing.
        const QSize need = control->minimumSizeHint().expandedTo(
            qobject_cast<const QGroupBox*>(control) ? QSize() : control->sizeHint());
        const QRect design = control->geometry();
        if (design.width() > 0)
            across = std::max(across, static_cast<double>(need.width()) / design.width());
        if (design.height() > 0)
            down = std::max(down, static_cast<double>(need.height()) / design.height());
    }
    // The cap at 1.0 keeps the minimum from exceeding the design size: a control needing 80 of its
    // 64 has a share of 1.25 and still yields 760. Rounding up avoids losing a fraction of a
    // pixel.
    return {static_cast<int>(std::ceil(std::min(across, 1.0) * kDesignSize.width())),
            static_cast<int>(std::ceil(std::min(down, 1.0) * kDesignSize.height()))};
}

void frmMain::OptionsClicked() {
    // The dialog writes to the same program settings the worker thread is given, so it stays shut
    // during a run.
    if (IsRunning()) return;
    frmConfig2 options(m_program, *m_engine, m_help, this);
    // New user masks show at once.
    if (options.exec() == QDialog::Accepted && m_cmbMask->isEnabled()) DisplayNow();
}

void frmMain::AboutClicked() {
    // Allocated on the heap because show returns at once; a local window would vanish at the end
    // of this method.
    auto* about = new frmAbout(this);
    about->show();
    about->repaint();
}

QString frmMain::DocumentationPage() const {
    return QUrl::fromLocalFile(
               QString::fromStdString((m_program.assetFolder / "help" / "index.html").string()))
        .toString();
}

void frmMain::WebSiteClicked() {
    if (!MessageBoxes::AskYesNo(this, "Open the Zentrel Documentation page in your browser?")) {
        return;
    }
    m_components.opener.ShellOpen(FromQt(DocumentationPage()));
}

// The close is accepted in every case, without a question. Background work ends first, then the
// connection, then the window's state is saved.
void frmMain::closeEvent(QCloseEvent* event) {
    // A run still going is stopped first; its limits bound the wait.
    if (m_thread) {
        m_engine->Stop();
        m_thread->wait();
        RunEnded();
    }
    // The stop flag also cuts a delete's connect short.
    if (m_contextMenu->HostDeleteRunning()) m_program.state.AbortFlag.store(true);
    // The context menu was given the same FTP control, so its delete must be over before the
    // disconnect below.
    m_contextMenu->WaitForHostDelete();
    if (m_components.ftp.FtpConnected() == 1) m_components.ftp.FtpDisconnect();
    // Saved while the window still has its final place and state.
    SaveWindowState();
    m_debug->close();
    event->accept();
    // Sent last, so a receiver finds the run ended, the connection closed and the state dealt
    // with.
    emit programEnded();
}

}  // namespace zentrel::app
