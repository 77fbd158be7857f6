#pragma once

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QTableView>
#include <QThread>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

#include "HelpAccess.h"
#include "QtRunView.h"
#include "ReportPrinter.h"
#include "ResultsModel.h"
#include "cResize.h"
#include "common/Program.h"
#include "platform/DesktopOpener.h"
#include "platform/FtpClient.h"
#include "platform/HttpClient.h"
#include "platform/RunView.h"
#include "platform/SoundPlayer.h"
#include "scan/ScanEngine.h"

class QMimeData;

namespace zentrel::app {

class AureateAd;
class ContextMenu;
class frmDebug;
class frmProfile;
class frmThinking;

/// The outside world the main window works with.
struct Components {
    platform::FtpXCtl& ftp;
    platform::HttpClient& http;
    platform::SoundPlayer& sound;
    platform::DesktopOpener& opener;
};

/// The main window: buttons, message list, result view and menus. A run executes on a worker
/// thread; its view calls arrive here on the UI thread, in order.
class frmMain : public QMainWindow, public platform::RunView {
    Q_OBJECT
public:
    frmMain(common::Program& program, Components components, QWidget* parent = nullptr);
    ~frmMain() override;
    Q_DISABLE_COPY_MOVE(frmMain)

    /// The banner set-up: nothing when its status reads true, else properties, start, raise.
    static void SetUpBanner(AureateAd& banner);

    scan::ScanEngine& Engine() { return *m_engine; }
    HelpAccess& Help() { return m_help; }
    ReportPrinter& Printer() { return m_printer; }
    ResultsModel& Model() { return *m_model; }
    ContextMenu& RightClick() { return *m_contextMenu; }
    frmDebug& TraceWindow() { return *m_debug; }
    frmThinking& Thinking() { return *m_thinking; }
    bool IsRunning() const { return m_thread != nullptr; }
    scan::RunOutcome LastOutcome() const { return m_lastOutcome; }
    /// The documentation page that Web Site opens.
    QString DocumentationPage() const;

    // The run's view, on the UI thread.
    void InitializeThinking(const std::string& caption) override;
    void UpdateThinking(int value, int maximum) override;
    void RemoveThinking() override;
    void MessagePosted(const std::string& text) override;
    void TraceLine(const std::string& line) override;
    void TraceCleared() override;
    void ShowTraceWindow() override;
    void DisableControls() override;
    void EnableControls() override;
    void SetRunButtons(bool running) override;
    void ClearFrameCaption() override;
    void DisplayList() override;

signals:
    /// A run has ended and its results are shown.
    void runFinished();
    /// Exit or the close box: the program ends.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    /// The window's place and the first column's width as the data folder remembers them.
    void RestoreWindowState();
    void SaveWindowState();
    /// The frame caption: the list's own, whether it is partial, what was deleted or moved.
    void ShowCaption();
    /// A deleted or moved file: marked gone wherever the view shows it, until the next run.
    void MarkGone(const std::string& path, const std::string& movedTo);
    /// A header click: the sorted column again reverses the order; the entry column of a list
    /// that sorts sorts it by name when it was not sorted.
    void HeaderClicked(int section);
    /// The header's sort mark as the selector and the order say.
    void ShowSortIndicator();
    /// The two-column lists' first column at its remembered width (else half the view).
    void ApplyColumnWidth();
    /// The dropped local folder or page, when the drop is one the window takes.
    QString DroppedStartPath(const QMimeData* data) const;
    void ShowCounts(const RunCounts& counts);
    /// Start, or a dropped start path: the profile dialog shown by showProfile, then the run.
    void StartRun(const std::function<void()>& showProfile);
    void BuildMenus();
    void Load();
    void ResizeControls();
    void StartClicked();
    void RunEnded();
    void Defer(std::function<void()> call);
    void RefreshMessages();
    void DisplayNow();
    /// Opens the context menu for the selected row at a screen position.
    void OpenContextMenu(const QPoint& position);
    /// The Delete key: the Delete entry of the current row and column, asking as the menu does.
    void DeleteCurrentRow();
    /// The context menu asked for by keyboard: beside the current row.
    void OpenContextMenuAtRow();
    /// The smallest client size at which every control still shows its caption whole.
    QSize MinimumClientSize() const;
    /// Where the Save dialog opens: the last report's folder, else the user's documents.
    QString ReportFolder() const;
    void SaveClicked();
    void PrintClicked();
    void OptionsClicked();
    void AboutClicked();
    void WebSiteClicked();

    common::Program& m_program;
    Components m_components;
    std::unique_ptr<QtRunView> m_runView;
    std::unique_ptr<scan::ScanEngine> m_engine;
    HelpAccess m_help;
    ReportPrinter m_printer;
    cResize m_resize;
    std::vector<QWidget*> m_controls;
    QWidget* m_client = nullptr;
    AureateAd* m_banner = nullptr;
    QToolButton* m_cmdStart = nullptr;
    QToolButton* m_cmdStop = nullptr;
    QToolButton* m_cmdSave = nullptr;
    QToolButton* m_cmdPrint = nullptr;
    QToolButton* m_cmdOptions = nullptr;
    QToolButton* m_cmdHelp = nullptr;
    QListWidget* m_message = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QComboBox* m_cmbDisplay = nullptr;
    QComboBox* m_cmbSort = nullptr;
    QComboBox* m_cmbMask = nullptr;
    QTableView* m_listView = nullptr;
    ResultsModel* m_model = nullptr;
    ContextMenu* m_contextMenu = nullptr;
    QMenu* m_mnuFile = nullptr;
    QAction* m_mnuOptions = nullptr;
    frmThinking* m_thinking = nullptr;
    frmDebug* m_debug = nullptr;
    frmProfile* m_profile = nullptr;
    QThread* m_thread = nullptr;
    std::vector<std::function<void()>> m_deferred;
    /// Added to the frame caption while the view shows the lists of a run that did not finish.
    QString m_partialNote;
    /// The caption the results logic gave the shown list.
    QString m_listCaption;
    /// The order of a sorted list: reversed by a second click on its header.
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    /// Whether the shown list takes the sort choice.
    bool m_listSortable = false;
    /// The first column's width in the two-column lists, as the user left it; 0: half.
    int m_firstColumnWidth = 0;
    /// Set while the window itself sizes the columns, so only the user's widths are kept.
    bool m_sizingColumns = false;
    /// The normal geometry read at start: kept when the window never showed in normal state.
    QRect m_restoredGeometry;
    QLabel* m_counts = nullptr;
    QString m_reportFolder;
    QAction* m_mnuSave = nullptr;
    QAction* m_mnuPrint = nullptr;
    /// The message list shows its newest line until the user scrolls away from it.
    bool m_followNewest = true;
    QPoint m_lastClick;
    scan::RunOutcome m_lastOutcome = scan::RunOutcome::Finished;
};

}  // namespace zentrel::app
