// The run and its view: HostHandler on a worker thread, its view calls on the UI thread.
#include <QMenu>
#include <QStatusBar>
#include <mutex>

#include "ContextMenu.h"
#include "DisplayText.h"
#include "MessageBoxes.h"
#include "ResultsModel.h"
#include "TrustQuestions.h"
#include "WindowPlacement.h"
#include "common/Version.h"
#include "frmDebug.h"
#include "frmMain.h"
#include "frmProfile.h"
#include "frmThinking.h"

namespace zentrel::app {

void frmMain::StartClicked() {
    StartRun([this] { m_profile->ShowModal(); });
}

void frmMain::StartRun(const std::function<void()>& showProfile) {
    // A run and a delete on the host share the one FTP component.
    if (m_thread || m_contextMenu->HostDeleteRunning()) return;
    // The shown lists stay bound to the profile they came from until another run starts.
    const common::SiteProfile shownProfile = m_program.profile;
    const std::int16_t shownIgnoreValue = m_program.options.IGNORE_VALUE;
    const std::string shownProfileName = m_program.state.ProfileName;
    showProfile();
    if (m_program.profile.START_PATH.empty()) {
        m_program.profile = shownProfile;
        m_program.options.IGNORE_VALUE = shownIgnoreValue;
        m_program.state.ProfileName = shownProfileName;
        return;
    }
    {
        const std::lock_guard lock(m_program.visibleListsMutex);
        m_program.Message.Clear();
        m_program.Message.SetTopIndex(0);
        m_program.Message.SetSelected(-1);
    }
    RefreshMessages();
    statusBar()->clearMessage();
    m_runView->ResetCounts();
    ShowCounts({});
    // Cleared before the thread starts, so that a Stop or a close from now on is not lost.
    m_program.state.AbortFlag.store(false);
    m_thread = QThread::create([this] { m_lastOutcome = m_engine->HostHandler(); });
    m_thread->setObjectName("ZentrelRun");
    connect(m_thread, &QThread::finished, this, &frmMain::RunEnded, Qt::QueuedConnection);
    m_thread->start();
}

void frmMain::RunEnded() {
    if (!m_thread) return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // The lists now are this run's, whatever its end; the view shows them and says when they
    // are incomplete, so the actions never meet rows of one run and the host of another.
    switch (m_lastOutcome) {
        case scan::RunOutcome::Finished:
            m_partialNote.clear();
            break;
        case scan::RunOutcome::Aborted:
            m_partialNote = " - partial: the run was stopped";
            break;
        case scan::RunOutcome::Failed:
            m_partialNote = " - partial: the run failed";
            break;
    }
    // The view calls that read the result lists ran only now that the run is over.
    std::vector<std::function<void()>> calls;
    calls.swap(m_deferred);
    for (auto& call : calls) call();
    if (m_lastOutcome != scan::RunOutcome::Finished) DisplayNow();
    ShowCounts(m_runView->FinalCounts());
    if (m_lastOutcome == scan::RunOutcome::Failed) {
        const QString trusted = OfferRefusedTrust(this, m_program, m_components.ftp, *m_engine);
        if (!trusted.isEmpty()) statusBar()->showMessage(trusted);
    }
    if (m_engine->HitListMaximum()) {
        const scan::ListMaximumAdvice& advice = m_engine->StopAdvice();
        statusBar()->showMessage(
            QString("The %1 reached the list maximum of %2 entries. Set List Maximum to %3 in the "
                    "Options dialog (LIST_MAXIMUM), enough for this site, and start the run again.")
                .arg(QString::fromStdString(advice.listName))
                .arg(m_program.options.LIST_MAXIMUM)
                .arg(advice.enough));
    }
    emit runFinished();
}

// During a run the call is queued and RunEnded makes it later, in the order of arrival; otherwise
// it is made at once. The queue has no lock, so calls must come on the window's thread.
void frmMain::Defer(std::function<void()> call) {
    if (m_thread) {
        m_deferred.push_back(std::move(call));
    } else {
        call();
    }
}

void frmMain::InitializeThinking(const std::string& caption) {
    m_thinking->InitializeThinking(caption);
}

void frmMain::UpdateThinking(int value, int maximum) { m_thinking->UpdateThinking(value, maximum); }

void frmMain::RemoveThinking() { m_thinking->RemoveThinking(); }

void frmMain::MessagePosted(const std::string&) { RefreshMessages(); }

void frmMain::RefreshMessages() {
    QStringList lines;
    long top = 0;
    {
        // The lines are copied under the lock and the widget is filled after it, so the worker
        // never waits for the drawing.
        const std::lock_guard lock(m_program.visibleListsMutex);
        for (const std::string& line : m_program.Message.Items()) lines.append(ToQt(line));
        top = m_program.Message.TopIndex();
    }
    m_message->clear();
    m_message->addItems(lines);
    if (!lines.isEmpty()) {
        // The list follows its newest lines, as the top index says.
        m_message->scrollToItem(m_message->item(static_cast<int>(lines.size()) - 1));
        // With 10 lines and a top index of 4, the fifth line ends up at the top if enough lines
        // follow it. An index of 10 or more names no line, and the view stays at the newest one.
        if (top < m_message->count()) {
            m_message->scrollToItem(m_message->item(static_cast<int>(top)),
                                    QAbstractItemView::PositionAtTop);
        }
    }
}

void frmMain::TraceLine(const std::string&) { m_debug->Refresh(); }

void frmMain::TraceCleared() { m_debug->Refresh(); }

void frmMain::ShowTraceWindow() {
    m_debug->Refresh();
    // Beside the window, and where there is no room beside it never over the buttons that
    // end the run or keep its results.
    if (!m_debug->isVisible()) {
        QRect buttons;
        for (const QWidget* b : {m_cmdStart, m_cmdStop, m_cmdSave, m_cmdPrint})
            buttons |= QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
        PlaceBeside(*m_debug, *this, buttons);
    }
    // The trace is watched, not worked: the keyboard stays with the main window, also where
    // the window system activates every window shown.
    const bool active = isActiveWindow();
    m_debug->setAttribute(Qt::WA_ShowWithoutActivating);
    m_debug->show();
    if (active) activateWindow();
    // Activating the main window raised it; where the trace has to overlap it, it stays seen.
    m_debug->raise();
}

// Takes effect at once, unlike EnableControls, so nothing can be saved, printed or sorted from
// lists that the worker is changing.
void frmMain::DisableControls() {
    m_cmdSave->setEnabled(false);
    m_cmdPrint->setEnabled(false);
    m_mnuFile->setEnabled(false);
    m_mnuFile->menuAction()->setEnabled(false);
    m_mnuSave->setEnabled(false);
    m_mnuPrint->setEnabled(false);
    m_model->Clear();
    for (QComboBox* combo : {m_cmbDisplay, m_cmbSort, m_cmbMask}) combo->setEnabled(false);
    m_frame2->setTitle({});
    m_debug->SetSaveEnabled(false);
    setWindowTitle(QString(common::kAppTitle) + " checking...");
}

// The engine can ask for this while its thread still exists. Defer then holds the whole unlocking
// back until RunEnded.
void frmMain::EnableControls() {
    Defer([this] {
        m_mnuFile->setEnabled(true);
        m_mnuFile->menuAction()->setEnabled(true);
        m_mnuSave->setEnabled(true);
        m_mnuPrint->setEnabled(true);
        m_cmdSave->setEnabled(true);
        m_cmdPrint->setEnabled(true);
        for (QComboBox* combo : {m_cmbDisplay, m_cmbSort, m_cmbMask}) combo->setEnabled(true);
        m_debug->SetSaveEnabled(true);
        setWindowTitle(common::kAppTitle);
    });
}

void frmMain::SetRunButtons(bool running) {
    auto apply = [this, running] {
        m_cmdStart->setEnabled(!running);
        m_cmdStop->setEnabled(running);
        m_cmdOptions->setEnabled(!running);
        m_mnuOptions->setEnabled(!running);
        // The keyboard is where the next step is: Stop during a run, Start after it.
        (running ? m_cmdStop : m_cmdStart)->setFocus();
    };
    // Locking applies at once; unlocking waits for the run to be over.
    if (running) {
        apply();
    } else {
        Defer(apply);
    }
}

void frmMain::ClearFrameCaption() { m_frame2->setTitle({}); }

// DisplayNow returns without effect during a run, so a direct call would be lost; through Defer it
// is made once the run is over.
void frmMain::DisplayList() {
    Defer([this] { DisplayNow(); });
}

}  // namespace zentrel::app
