// The desktop program's end: closing the main window, after a run with its sound cues or in the
// middle of one, leaves nothing to wait for. The times are printed, not asserted.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <fstream>

#include "GuiTestSupport.h"
#include "QtSoundPlayer.h"

using namespace zentrel;
using namespace zentrel::test;

class ExitTest : public QObject {
    Q_OBJECT
private slots:
    void closingAfterARunWithSoundsEndsAtOnce();
    void closingDuringARunStopsItFirst();

private:
    /// Starts a run of startPath through the profile dialog, with the sound cues on.
    static void StartRun(app::frmMain& w, common::Program& program, const QString& startPath);
    /// Closes the window and destroys it and the sound player, as the program's end does;
    /// prints how long each step took. outcome is the window's last run's.
    static void CloseAndReport(std::unique_ptr<app::frmMain>& w,
                               std::unique_ptr<app::QtSoundPlayer>& sound, const char* when,
                               scan::RunOutcome& outcome);
};

void ExitTest::StartRun(app::frmMain& w, common::Program& program, const QString& startPath) {
    program.options.SOUND = 1;
    StartFixtureProfile(startPath);
    w.findChild<QToolButton*>("cmdStart")->click();
}

void ExitTest::CloseAndReport(std::unique_ptr<app::frmMain>& w,
                              std::unique_ptr<app::QtSoundPlayer>& sound, const char* when,
                              scan::RunOutcome& outcome) {
    QSignalSpy ended(w.get(), &app::frmMain::programEnded);
    QElapsedTimer clock;
    clock.start();
    w->close();
    const qint64 closed = clock.elapsed();
    // Nothing of the run outlives the window: its thread has ended when close returns.
    QVERIFY(!w->IsRunning());
    QCOMPARE(ended.count(), 1);
    outcome = w->LastOutcome();
    w.reset();
    const qint64 windowGone = clock.elapsed();
    sound.reset();
    const qint64 soundGone = clock.elapsed();
    qInfo("%s: window closed after %lld ms, destroyed after %lld ms, sound player after %lld ms",
          when, closed, windowGone, soundGone);
}

void ExitTest::closingAfterARunWithSoundsEndsAtOnce() {
    Fixture f;
    const QString site = f.CopyFixture("gui/site");
    auto sound = std::make_unique<app::QtSoundPlayer>();
    auto w =
        std::make_unique<app::frmMain>(f.program, app::Components{f.ftp, f.http, *sound, f.opener});
    w->show();
    QSignalSpy finished(w.get(), &app::frmMain::runFinished);
    StartRun(*w, f.program, site + "/index.html");
    QVERIFY(finished.wait(60000));
    // The finish cue has been asked for and may still be playing.
    QTRY_VERIFY(sound->LastRequested().endsWith(".WAV"));
    scan::RunOutcome outcome{};
    CloseAndReport(w, sound, "after a run", outcome);
    QCOMPARE(outcome, scan::RunOutcome::Finished);
}

void ExitTest::closingDuringARunStopsItFirst() {
    Fixture f;
    // Enough pages that the run is still going when the window closes.
    const QString site = f.temp.path() + "/many";
    QDir().mkpath(site);
    {
        std::ofstream index((site + "/index.html").toStdString());
        for (int i = 0; i < 4000; ++i) {
            index << "<a href=\"p" << i << ".html\">" << i << "</a>\n";
            std::ofstream((site + "/p" + QString::number(i) + ".html").toStdString())
                << "<a href=\"index.html\">back</a><img src=\"missing" << i << ".gif\">";
        }
    }
    auto sound = std::make_unique<app::QtSoundPlayer>();
    auto w =
        std::make_unique<app::frmMain>(f.program, app::Components{f.ftp, f.http, *sound, f.opener});
    w->show();
    StartRun(*w, f.program, site + "/index.html");
    QVERIFY(w->IsRunning());
    // A close that comes before the run's thread has begun stops the run all the same: the
    // window does not wait for the whole site to be checked.
    scan::RunOutcome outcome{};
    CloseAndReport(w, sound, "during a run", outcome);
    QCOMPARE(outcome, scan::RunOutcome::Aborted);
    // A stop, however early: not a start file that could not be found.
    const std::vector<std::string> messages = f.Messages();
    QVERIFY(!messages.empty());
    QCOMPARE(messages.back(), std::string("Zentrel Aborted"));
    QVERIFY(std::find(messages.begin(), messages.end(), "Unable to locate Start File - Aborting") ==
            messages.end());
}

QTEST_MAIN(ExitTest)
#include "ExitTest.moc"
