// The main window over real runs of local fixture sites.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "ContextMenu.h"
#include "GuiTestSupport.h"
#include "HelpWindow.h"
#include "ResultsModel.h"
#include "common/PathHelpers.h"
#include "frmDebug.h"
#include "frmThinking.h"
#include "results/DisplayItems.h"
#include "results/DisplayList.h"
#include "results/Report.h"

using namespace zentrel;
using namespace zentrel::test;

namespace {

// The title carries the list's name, its row count and any suffix such as " - partial: the run was
// stopped" or " - 1 deleted", so the tests read the state of the shown list from this one string.
QString FrameCaption(app::frmMain& w) { return Child<QGroupBox>(&w, "Frame2")->title(); }

// Compares whole message lines, not parts of them, so an expected text must be complete, paths
// included. Both iterators come from the one local copy of the messages.
bool HasMessage(const Fixture& f, const std::string& text) {
    const auto lines = f.Messages();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// Progress that nobody sees: the expected rows come straight from the results logic.
class NoProgress : public platform::ProgressView {
public:
    void InitializeThinking(const std::string&) override {}
    void UpdateThinking(int, int) override {}
    void RemoveThinking() override {}
};

}  // namespace

// Qt Test runs the private slots as test functions in the order declared, apart from init(), which
// it calls before each of them. Run sits in the plain private section, so it is a helper and not a
// test of its own.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void startUpState();
    void wholeLocalRunThroughTheDialogs();
    void stopEndsTheRunAborted();
    void listMaximumSaysHowToRaiseIt();
    void thirtyOneThousandRowsAtOnce();
    void contextMenuInRemoteMode();
    void contextMenuDeleteAndMoveLocally();
    void contextMenuOfIgnoredReferencesTouchesNothing();
    void saveWritesTheReport();
    void saveWhereItCannotBeWrittenSaysSo();
    void keyboardReachesEverything();
    void keysStartAndStopAndTheFocusFollows();
    void deleteKeyAsksAndNamesTheRealFile();
    void minimumSizeKeepsCaptionsWhole();
    void printProducesTheReportLines();
    void resizeScalesTheMainWindow();
    void exitDisconnectsOnlyWhenConnected();

private:
    // Starts a run through the real profile dialog on startPath and waits for its end.
    void Run(app::frmMain& w, const QString& startPath, bool stopAtOnce = false,
             bool allowRoot = true);
    std::unique_ptr<Fixture> m_f;
};

// Gives the coming test a new fixture with its own program state, messages and temporary folder.
// The assignment builds the new fixture first and then destroys the previous one; by then the
// earlier test's window, a local of that test, is gone.
void MainWindowTest::init() { m_f = std::make_unique<Fixture>(); }

// By default a failed QVERIFY in here returns from this helper and not from the calling test: the
// failure is recorded, but the caller goes on to its next line. With stopAtOnce the run is
// expected to end early, and the caller checks LastOutcome for Aborted.
void MainWindowTest::Run(app::frmMain& w, const QString& startPath, bool stopAtOnce,
                         bool allowRoot) {
    // Must come before the click. IsRunning is checked right after click() returns, with no
    // waiting, so the profile dialog has to be answered while the click is still being handled.
    StartFixtureProfile(startPath, allowRoot);
    // Connected before the start so that the spy is listening for the whole run.
    QSignalSpy finished(&w, &app::frmMain::runFinished);
    Child<QToolButton>(&w, "cmdStart")->click();
    QVERIFY(w.IsRunning());
    // A second run cannot start while one is active.
    Child<QToolButton>(&w, "cmdStart")->click();
    // The Stop button is not expected to be enabled at once, and click() on a disabled button does
    // nothing, so the event loop is spun until the button is ready.
    if (stopAtOnce) {
        QTRY_VERIFY(Child<QToolButton>(&w, "cmdStop")->isEnabled());
        Child<QToolButton>(&w, "cmdStop")->click();
    }
    // wait() counts an emission that arrives after it is called, so the run must still be going at
    // this line. A caller that stops the run therefore needs a site big enough to outlast the
    // click on Stop. The limit is two minutes.
    QVERIFY(finished.wait(120000));
    QVERIFY(!w.IsRunning());
}

// Pins the window before any run: what acts on results is locked, what starts or explains a run is
// open, and the table has neither columns nor a caption.
void MainWindowTest::startUpState() {
    auto w = m_f->MakeWindow();
    w->show();
    QCOMPARE(w->windowTitle(), QString("Zentrel checking..."));
    QVERIFY(!Child<QMenu>(w.get(), "mnuFile")->isEnabled());
    // The control's name is passed as the failure text, since the line number alone would not tell
    // which turn of the loop failed.
    for (const char* name : {"cmdSave", "cmdPrint", "cmdStop"}) {
        QVERIFY2(!Child<QToolButton>(w.get(), name)->isEnabled(), name);
    }
    for (const char* name : {"cmdStart", "cmdOptions", "cmdHelp"}) {
        QVERIFY2(Child<QToolButton>(w.get(), name)->isEnabled(), name);
    }
    // The selectors are disabled before a run, yet already show their first entry. These entries
    // decide what the end of the first run displays, as in the directory listing that
    // wholeLocalRunThroughTheDialogs expects.
    const std::pair<const char*, const char*> firsts[] = {
        {"cmbDisplay", "Host Directory List"}, {"cmbSort", "None"}, {"cmbMask", "All Files"}};
    for (auto [name, first] : firsts) {
        auto* combo = Child<QComboBox>(w.get(), name);
        QVERIFY(!combo->isEnabled());
        QCOMPARE(combo->currentText(), QString(first));
    }
    QCOMPARE(w->Model().columnCount(), 0);
    QVERIFY(FrameCaption(*w).isEmpty());
    QStringList menus;
    for (QAction* a : w->menuBar()->actions()) menus << a->text();
    QCOMPARE(menus, QStringList({"&File", "&Options", "&About", "&Help"}));
    QCOMPARE(Child<QWidget>(w.get(), "Message")->toolTip(), QString("Zentrel Trace"));
    // A fresh data folder gets its settings file and no message.
    QVERIFY(std::filesystem::exists(m_f->program.ProgramFile("Zentrel.ini")));
    // Checked last, so a message caused by creating the settings file or by showing the window
    // would be caught as well.
    QVERIFY(m_f->Messages().empty());
}

void MainWindowTest::wholeLocalRunThroughTheDialogs() {
    const QString site = m_f->CopyFixture("gui/site");
    auto w = m_f->MakeWindow();
    w->show();
    // Listens to the model's change signals and checks the model's consistency after them,
    // reporting a violation as a test failure. It is created before the run so that the rebuilds
    // made by the run and by each later selection are covered.
    QAbstractItemModelTester tester(&w->Model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    Run(*w, site + "/index.html");
    QCOMPARE(w->LastOutcome(), scan::RunOutcome::Finished);
    QCOMPARE(w->windowTitle(), QString("Zentrel"));
    QVERIFY(HasMessage(*m_f, "Zentrel Finished"));
    QVERIFY(Child<QMenu>(w.get(), "mnuFile")->isEnabled());
    QVERIFY(Child<QToolButton>(w.get(), "cmdStart")->isEnabled());
    QVERIFY(!Child<QToolButton>(w.get(), "cmdStop")->isEnabled());
    // The run's end shows the list chosen in the selector.
    QCOMPARE(FrameCaption(*w), QString("Host Directory Listing (1 Entries)"));

    // Each display item, mask and sort shows exactly what the results logic computes.
    NoProgress progress;
    // Takes the view through each display item under three sort orders and calculates the same
    // list a second time, directly from the program's data. The mask stays at "All Files" here;
    // masks are exercised further down.
    for (std::string_view item : results::kDisplayItems) {
        for (std::string_view sort : {"None", "Name", "Path"}) {
            Select(*w, "cmbSort", sort);
            Select(*w, "cmbDisplay", item);
            const auto expected = results::DisplayList(m_f->program, std::string(item), "All Files",
                                                       std::string(sort), progress, w->Engine());
            // DisplayList can come back without a result. A failure here leaves the test before
            // the dereferences below.
            QVERIFY(expected);
            QCOMPARE(FrameCaption(*w).toStdString(), expected->caption);
            QCOMPARE(w->Model().columnCount(), int(expected->headers.size()));
            QCOMPARE(w->Model().rowCount(), int(expected->rows.size()));
            // Goes row by row in view order, so a wrong sort fails even when the set of rows is
            // right. The row count was compared just before, which keeps the index into the
            // expected rows within range. The first column alone is compared.
            for (int r = 0; r < w->Model().rowCount(); ++r) {
                QCOMPARE(w->Model().index(r, 0).data().toString().toStdString(),
                         expected->rows[std::size_t(r)][0]);
            }
        }
    }
    // The loops end on "Path" and on the last display item, so both selectors are set again before
    // the fixed expectations that follow.
    Select(*w, "cmbSort", "None");
    Select(*w, "cmbDisplay", "Invalid References");
    QCOMPARE(FrameCaption(*w), QString("Invalid References (1 Files)"));
    QCOMPARE(w->Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QString("Referenced in"));
    // In a reference list column 0 is the referring page and column 1 the reference itself, so the
    // broken target is looked for in column 1.
    QVERIFY(w->Model().index(0, 1).data().toString().endsWith("missing.html"));

    // A mask drops rows and the count with them.
    Select(*w, "cmbDisplay", "Host File List");
    QCOMPARE(FrameCaption(*w), QString("Host File Listing (6 Files)"));
    // The count follows the visible rows: of the six files of the fixture site three are images,
    // so the caption goes from 6 to 3.
    Select(*w, "cmbMask", "Image Files");
    QCOMPARE(FrameCaption(*w), QString("Host File Listing (3 Files)"));

    // New user masks act at once under "User Defined".
    WhenModal(
        "QDialog",
        [](QWidget* d) {
            d->findChild<QLineEdit*>("txtFileMasks")->setText(".txt");
            d->findChild<QPushButton*>("cmdOk")->click();
        },
        "frmConfig2");
    Child<QToolButton>(w.get(), "cmdOptions")->click();
    // With ".txt" as the mask one of the six files is left, unused.txt, which also shows that the
    // new value reached the list without another run.
    Select(*w, "cmbMask", "User Defined");
    QCOMPARE(FrameCaption(*w), QString("Host File Listing (1 Files)"));
    QVERIFY(w->Model().index(0, 0).data().toString().endsWith("unused.txt"));
}

// Runs three times in one window: a small site to its end, a large one that is stopped, then the
// small one again. This shows that a stopped run replaces the earlier lists, and that its partial
// mark goes away with the next finished run.
void MainWindowTest::stopEndsTheRunAborted() {
    // A site large enough that Stop lands in the middle of the run.
    const QString site = m_f->temp.path() + "/big";
    QDir().mkpath(site);
    // The pages form a ring: p0 links to p1 and so on, and the modulo sends p3999 back to p0, so
    // starting at p0 can reach them all. The image index steps by 7, for example page 1000 uses
    // 7000 % 4000 = 3000, so p3000.gif. As 7 and 4000 share no factor, each image is used by
    // exactly one page.
    constexpr int kPages = 4000;
    for (int i = 0; i < kPages; ++i) {
        std::ofstream page((site + QString("/p%1.html").arg(i)).toStdString());
        page << "<html><body><a href=\"p" << (i + 1) % kPages << ".html\">next</a>"
             << "<img src=\"p" << (i * 7) % kPages << ".gif\"></body></html>\n";
        std::ofstream((site + QString("/p%1.gif").arg(i)).toStdString()) << "GIF89a";
    }
    auto w = m_f->MakeWindow();
    w->show();
    const QString small = m_f->CopyFixture("gui/site");
    Run(*w, small + "/index.html");
    Select(*w, "cmbDisplay", "Host File List");
    // Kept from the finished run, so that the caption after the stopped run can be shown to differ
    // from it. The same list stays selected for both runs.
    const QString earlierCaption = FrameCaption(*w);
    const int earlierRows = w->Model().rowCount();
    QVERIFY(earlierRows > 0);
    Run(*w, site + "/p0.html", true);
    QCOMPARE(w->LastOutcome(), scan::RunOutcome::Aborted);
    QVERIFY(HasMessage(*m_f, "Stopping Zentrel...Please Wait"));
    QVERIFY(HasMessage(*m_f, "Zentrel Aborted"));
    QVERIFY(!HasMessage(*m_f, "Zentrel Finished"));
    // The view shows the stopped run's lists, the ones Save and the actions use, marked partial.
    QCOMPARE(w->Model().rowCount(), int(m_f->program.FileList.Count()));
    QVERIFY(FrameCaption(*w) != earlierCaption);
    QVERIFY2(FrameCaption(*w).endsWith(" - partial: the run was stopped"),
             qPrintable(FrameCaption(*w)));
    QVERIFY(w->Model().RowTexts(0)[0].find("/big/") != std::string::npos);
    QCOMPARE(w->windowTitle(), QString("Zentrel"));
    // A stop asked for by the user leaves no text in the status bar, unlike the stop at the list
    // maximum, which explains itself there.
    QVERIFY(w->statusBar()->currentMessage().isEmpty());
    // Every rebuild keeps the mark, until a run finishes.
    Select(*w, "cmbDisplay", "Host Directory List");
    QVERIFY(FrameCaption(*w).endsWith(" - partial: the run was stopped"));
    Run(*w, small + "/index.html");
    QCOMPARE(FrameCaption(*w), QString("Host Directory Listing (1 Entries)"));
}

// The page names 31050 images that do not exist on disk; the references alone are enough to go
// past the maximum of 31000 entries by 50.
void MainWindowTest::listMaximumSaysHowToRaiseIt() {
    const QString site = m_f->temp.path() + "/wide";
    QDir().mkpath(site);
    {
        // The inner block closes the stream, which writes out its buffer. Without it the run could
        // read a page that is cut off.
        std::ofstream index((site + "/index.html").toStdString());
        for (int i = 0; i < 31050; ++i) index << "<img src=\"i" << i << ".gif\">\n";
    }
    auto w = m_f->MakeWindow();
    m_f->program.options.LIST_MAXIMUM = common::kLowestListMaximum;
    w->show();
    Run(*w, site + "/index.html");
    // The outcome is the same Aborted as after a press of Stop, so the status bar text is what
    // tells the user why the run ended and which value to set.
    QCOMPARE(w->LastOutcome(), scan::RunOutcome::Aborted);
    QCOMPARE(w->statusBar()->currentMessage(),
             QString("The Reference List reached the list maximum of 31000 entries. Set List "
                     "Maximum to 47000 in the Options dialog (LIST_MAXIMUM), enough for this "
                     "site, and start the run again."));
}

// Puts the rows straight into the file list without a run, which isolates the table and its model
// at exactly the list maximum.
void MainWindowTest::thirtyOneThousandRowsAtOnce() {
    auto w = m_f->MakeWindow();
    m_f->program.options.LIST_MAXIMUM = common::kLowestListMaximum;
    for (int i = 0; i < 31000; ++i)
        m_f->program.FileList.Append("/www/f" + std::to_string(i) + ".html");
    QAbstractItemModelTester tester(&w->Model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    Select(*w, "cmbDisplay", "Host File List");
    // A list that is exactly as long as the maximum keeps its 31000 rows, and the caption counts
    // them all, although the message about the maximum is still issued.
    QCOMPARE(w->Model().rowCount(), 31000);
    QCOMPARE(FrameCaption(*w), QString("Host File Listing (31000 Files)"));
    // Polled, since the message may show up only after the event loop has run.
    QTRY_VERIFY(HasMessage(*m_f, "Exceeded List Maximum (Results List) - List Truncated"));
}

// Sets up remote state by hand instead of running against a server. It checks how the menu
// captions are put together from the selected row and the base URL.
void MainWindowTest::contextMenuInRemoteMode() {
    auto w = m_f->MakeWindow();
    common::Program& p = m_f->program;
    p.state.LocalMode = false;
    p.state.BaseURL = "http://www.example.com/";
    // The reference comes first and the page that contains it second, while the list shows them
    // the other way round: row 0 reads "(base file)", then "/www/index.html".
    p.AppendReference("/www/index.html", "(base file)");
    p.AppendReference("HTTP://other.example/x.html", "/www/index.html");
    p.DirectoryList.Append("/www/img/");
    auto* view = Child<QTableView>(w.get(), "ListView1");
    // The six entries are three pairs, View, Delete and Move. Within a pair the even index acts on
    // column 0 and the odd one on column 1. An entry that does not apply has an empty caption.
    auto captions = [&] {
        QStringList texts;
        for (std::size_t i = 0; i < 6; ++i) texts << w->RightClick().Entry(i)->text();
        return texts;
    };
    Select(*w, "cmbDisplay", "Host File References");
    view->selectRow(0);
    // selectRow alone sends no clicked signal, so the signal is emitted by hand to stand for the
    // mouse click that brings up the menu.
    emit view->clicked(view->model()->index(0, 0));
    // The base URL is joined to the entry as it is. It ends in a slash and the path begins with
    // one, which gives "com//www" in the second caption. Both Move entries are blank in remote
    // mode.
    QCOMPARE(captions(), QStringList({"View http://www.example.com/(base file)",
                                      "View http://www.example.com//www/index.html",
                                      "Delete (base file)", "Delete /www/index.html", "", ""}));
    view->selectRow(1);
    emit view->clicked(view->model()->index(1, 0));
    // A reference that already has its scheme, here in capitals, is shown without the base URL in
    // front. It lies on another host, so it can be viewed but gets no Delete entry.
    QCOMPARE(captions(), QStringList({"View http://www.example.com//www/index.html",
                                      "View HTTP://other.example/x.html", "Delete /www/index.html",
                                      "", "", ""}));
    QVERIFY(!w->RightClick().Entry(3)->isVisible());
    w->RightClick().Entry(1)->trigger();
    // The fixture's opener records the address, so what View would open can be checked.
    QCOMPARE(m_f->opener.opened.back(), std::string("HTTP://other.example/x.html"));
    w->RightClick().close();
    Select(*w, "cmbDisplay", "Host Directory List");
    view->selectRow(0);
    emit view->clicked(view->model()->index(0, 0));
    // A directory row fills one column, so its delete entry is the even one of the pair, index 2.
    QCOMPARE(captions().at(2), QString("Delete /www/img/"));
    // No selection: every entry is inert.
    view->clearSelection();
    // An invalid index together with an empty selection stands for a click beside the rows.
    // Captions of the row chosen before must not linger, or an entry would act on a row that is no
    // longer selected.
    emit view->clicked(QModelIndex());
    QCOMPARE(captions(), QStringList({"", "", "", "", "", ""}));
    w->RightClick().close();
}

void MainWindowTest::contextMenuDeleteAndMoveLocally() {
    const QString site = m_f->CopyFixture("gui/site");
    auto w = m_f->MakeWindow();
    w->show();
    Run(*w, site + "/index.html");
    Select(*w, "cmbDisplay", "Unused Host Files");
    auto* view = Child<QTableView>(w.get(), "ListView1");
    // The lookup returns -1 when the file is not listed, and the check after it ends the test
    // before that value could be used as a row.
    const int row = [&] {
        for (int r = 0; r < w->Model().rowCount(); ++r) {
            if (w->Model().index(r, 0).data().toString().endsWith("unused.txt")) return r;
        }
        return -1;
    }();
    QVERIFY(row >= 0);
    const std::string entry = w->Model().RowTexts(row)[0];
    // Local paths are shown as the system writes them.
    const std::string target = (site + "/unused.txt").toStdString();
    QCOMPARE(entry, target);
    view->selectRow(row);
    emit view->clicked(view->model()->index(row, 0));
    QCOMPARE(w->RightClick().Entry(0)->text().toStdString(), "View " + target);
    QCOMPARE(w->RightClick().Entry(2)->text().toStdString(), "Delete " + target);
    QCOMPARE(w->RightClick().Entry(4)->text().toStdString(), "Move " + target);
    // Closing the popup does not disable its actions. The entry is triggered directly below, which
    // works whether or not the menu is on screen.
    w->RightClick().close();

    // Delete asks every time; No, the default, leaves the file.
    QString question;
    // Return presses the box's default button. The box is answered through the keyboard so that
    // the default itself, and not a chosen button, decides that the file stays.
    WhenModal("QMessageBox", [&](QWidget* box) {
        question = static_cast<QMessageBox*>(box)->text();
        QCOMPARE(static_cast<QMessageBox*>(box)->defaultButton(),
                 static_cast<QMessageBox*>(box)->button(QMessageBox::No));
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    // The question is compared on the next line without waiting, so the box must have been opened
    // and answered by the time trigger() returns.
    w->RightClick().Entry(2)->trigger();
    QCOMPARE(question.toStdString(), "Delete " + target + "?");
    QVERIFY(QFile::exists(site + "/unused.txt"));

    // Move it away: the row stays, as the run's lists and totals do, marked as moved, and
    // offers nothing more to act on.
    const QString caption = FrameCaption(*w);
    const QString destination = m_f->temp.path() + "/moved.txt";
    // The answer for the file dialog is prepared first, as the dialog comes up while the Move
    // entry is being handled.
    ChooseFile(destination);
    w->RightClick().Entry(4)->trigger();
    QVERIFY(!QFile::exists(site + "/unused.txt"));
    // The content is compared too, so a move that left an empty file at the destination would
    // fail.
    QCOMPARE(ReadFile(destination), std::string("not linked\n"));
    QVERIFY(HasMessage(*m_f, "File " + target + " Moved To " + destination.toStdString()));
    QCOMPARE(w->Model().RowTexts(row)[0], entry);
    QVERIFY(w->Model().index(row, 0).data(Qt::FontRole).value<QFont>().strikeOut());
    QVERIFY(w->Model()
                .index(row, 0)
                .data(Qt::ToolTipRole)
                .toString()
                .endsWith("Moved to " + destination));
    QCOMPARE(FrameCaption(*w), caption + " - 1 moved");
    // The menu is built anew for the same row. View, Delete and Move of column 0 (0, 2 and 4) must
    // now be hidden, because the path in the row no longer names a file.
    emit view->clicked(view->model()->index(row, 0));
    w->RightClick().close();
    for (std::size_t entryIndex : {0u, 2u, 4u})
        QVERIFY(!w->RightClick().Entry(entryIndex)->isVisible());

    // A real local delete.
    Select(*w, "cmbDisplay", "Host File List");
    // The path is brought to forward slashes to match the form in which RowTexts gives it.
    const std::string photo = common::ToSlashes((site + "/img/photo.jpg").toStdString());
    int photoRow = -1;
    for (int r = 0; r < w->Model().rowCount(); ++r) {
        if (w->Model().RowTexts(r)[0] == photo) photoRow = r;
    }
    QVERIFY(photoRow >= 0);
    view->selectRow(photoRow);
    emit view->clicked(view->model()->index(photoRow, 0));
    w->RightClick().close();
    AnswerMessageBox(QMessageBox::Yes);
    w->RightClick().Entry(2)->trigger();
    QVERIFY(!QFile::exists(site + "/img/photo.jpg"));
    QVERIFY(w->Model().index(photoRow, 0).data(Qt::FontRole).value<QFont>().strikeOut());
    // The full file list contains both files, so both counts appear, deletions before moves.
    QVERIFY(FrameCaption(*w).endsWith(" - 1 deleted, 1 moved"));
    // The marks follow the files into every list that shows them, and end with a new run.
    Select(*w, "cmbDisplay", "Host File References");
    // This list shows references, and unused.txt is referenced by no page, so the moved file has
    // no row here. What remains is the one deletion, photo.jpg.
    QVERIFY2(FrameCaption(*w).endsWith(" - 1 deleted"), qPrintable(FrameCaption(*w)));
    Run(*w, site + "/index.html");
    Select(*w, "cmbDisplay", "Host File List");
    // A new run builds its lists from the files now on disk, so the caption has to be free of any
    // suffix, whatever its wording.
    QVERIFY(!FrameCaption(*w).contains(" - "));
}

void MainWindowTest::contextMenuOfIgnoredReferencesTouchesNothing() {
    // Page text that names files outside the site: an absolute path (ignored without "Allow
    // /'s"), a hidden folder, a telephone link.
    const QString site = m_f->temp.path() + "/site";
    const QString outside = m_f->temp.path() + "/outside.txt";
    QDir().mkpath(site);
    std::ofstream(outside.toStdString()) << "keep me\n";
    std::ofstream((site + "/index.html").toStdString())
        << "<a href=\"" << outside.toStdString() << "\">x</a><a href=\".hidden/x.html\">h</a>"
        << "<a href=\"tel:123\">t</a>\n";
    QDir().mkpath(m_f->temp.path() + "/.hidden");
    std::ofstream((m_f->temp.path() + "/.hidden/x.html").toStdString()) << "keep\n";
    auto w = m_f->MakeWindow();
    w->show();
    // The last argument starts the profile without "Allow /'s", which is what turns the absolute
    // path into an ignored reference.
    Run(*w, site + "/index.html", false, false);
    Select(*w, "cmbDisplay", "Ignored References");
    QCOMPARE(w->Model().rowCount(), 3);
    auto* view = Child<QTableView>(w.get(), "ListView1");
    for (int row = 0; row < w->Model().rowCount(); ++row) {
        // Clicks with real mouse events on column 1, the ignored reference. The cell's position is
        // relative to the viewport and the event goes to the window, so it has to be mapped first.
        const QRect cell = view->visualRect(w->Model().index(row, 1));
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {},
                          view->viewport()->mapTo(w.get(), cell.center()));
        QTRY_VERIFY(w->RightClick().isVisible());
        // The referring page is a file of the site; the ignored reference is nothing to act on.
        QCOMPARE(w->RightClick().Entry(2)->text(), "Delete " + site + "/index.html");
        // The odd entries belong to the ignored reference. They are triggered although blank and
        // hidden: if one still acted on a path, the file checks at the end would show it.
        for (std::size_t entry : {1u, 3u, 5u}) {
            QVERIFY(w->RightClick().Entry(entry)->text().isEmpty());
            QVERIFY(!w->RightClick().Entry(entry)->isVisible());
            w->RightClick().Entry(entry)->trigger();
        }
        // An open popup takes the mouse input, so it has to be gone before the next row is
        // clicked.
        QTest::keyClick(w->RightClick().windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!w->RightClick().isVisible());
    }
    // On disk: everything the page named is still there.
    QCOMPARE(ReadFile(outside), std::string("keep me\n"));
    QCOMPARE(ReadFile(m_f->temp.path() + "/.hidden/x.html"), std::string("keep\n"));
    QVERIFY(QFile::exists(site + "/index.html"));
}

void MainWindowTest::saveWritesTheReport() {
    const QString site = m_f->CopyFixture("gui/site");
    auto w = m_f->MakeWindow();
    w->show();
    Run(*w, site + "/index.html");
    const QString file = m_f->temp.path() + "/report.txt";
    ChooseFile(file);
    Child<QToolButton>(w.get(), "cmdSave")->click();
    // Byte for byte the same text as the report logic produces, with its CR LF line ends, so the
    // save may neither translate line ends nor add anything.
    QCOMPARE(ReadFile(file), results::ReportText(m_f->program));
    QVERIFY(ReadFile(file).find("Invalid References Listing\r\n") != std::string::npos);
    QVERIFY(HasMessage(*m_f, "File " + file.toStdString() + " Written"));
}

void MainWindowTest::saveWhereItCannotBeWrittenSaysSo() {
    const QString site = m_f->CopyFixture("gui/site");
    auto w = m_f->MakeWindow();
    w->show();
    Run(*w, site + "/index.html");
    // The dialog opens in the documents folder, not in the checked site.
    QString opened;
    // The folder in this path is never created, so opening the file for writing has to fail.
    const QString blocked = m_f->temp.path() + "/no-such-folder/report.txt";
    WhenModal("QFileDialog", [&](QWidget* widget) {
        auto* dialog = static_cast<QFileDialog*>(widget);
        // Read before setDirectory below changes it; this is the folder the program itself
        // proposed.
        opened = dialog->directory().absolutePath();
        // The dialog loads folders on a thread and may then select a file it finds, so the name is
        // typed only once the chosen folder has loaded.
        const QString folder = m_f->temp.path();
        // Connected before setDirectory, so that the signal for the chosen folder cannot be
        // missed. The dialog is the context object, so the connection ends with it.
        QObject::connect(
            dialog->findChild<QFileSystemModel*>(), &QFileSystemModel::directoryLoaded, dialog,
            [dialog, folder](const QString& path) {
                // The starting folder and others may report as loaded too; those signals are
                // passed over.
                if (path != folder) return;
                dialog->findChild<QLineEdit*>("fileNameEdit")->setText("no-such-folder/report.txt");
                // accept() is protected in QFileDialog but public in QDialog. The call is virtual,
                // so the cast still ends in the file dialog's own version.
                static_cast<QDialog*>(dialog)->accept();
            });
        dialog->setDirectory(folder);
    });
    QString notice;
    AnswerMessageBox(QMessageBox::Ok, &notice);
    // Shortcuts reach the active window, so the window is activated and the change waited for
    // before Ctrl+S is sent.
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w.get());
    QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!notice.isEmpty());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A test machine may have no documents folder. The home folder is then the expected start.
    QCOMPARE(opened, QFileInfo(documents).isDir() ? documents : QDir::homePath());
    QVERIFY2(notice.startsWith("Error: ") && notice.endsWith("(" + blocked + ")"),
             qPrintable(notice));
    QVERIFY(!HasMessage(*m_f, "File " + blocked.toStdString() + " Written"));
}

void MainWindowTest::keyboardReachesEverything() {
    const QString site = m_f->CopyFixture("gui/site");
    auto w = m_f->MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Before any run the File menu is locked: Ctrl+S saves nothing.
    QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    // Nothing can be waited for when nothing should happen, so a dialog gets a short time to
    // appear before its absence is checked.
    QTest::qWait(50);
    QVERIFY(!QApplication::activeModalWidget());
    Run(*w, site + "/index.html");
    Select(*w, "cmbDisplay", "Host File List");
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w.get());
    auto* view = Child<QTableView>(w.get(), "ListView1");
    view->setFocus();
    // Makes row 1 the current one without a mouse click, so the menus below can come from the keys
    // alone.
    view->setCurrentIndex(w->Model().index(1, 0));
    // Tab leaves the list instead of walking its cells.
    QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != view);
    view->setFocus();
    // The Menu key, Shift+F10 and Return must lead to the same menu for the current row. Each turn
    // closes the menu with Escape, so that the next key starts from a closed one.
    for (auto [key, modifiers] :
         {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier},
          std::pair{Qt::Key_Return, Qt::NoModifier}}) {
        QTest::keyClick(w->windowHandle(), key, modifiers);
        QTRY_VERIFY(w->RightClick().isVisible());
        QCOMPARE(w->RightClick().Entry(2)->text().toStdString(),
                 "Delete " + w->Model().RowTexts(1)[0]);
        QTest::keyClick(w->RightClick().windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!w->RightClick().isVisible());
    }
    // A double-click leaves the row's menu open.
    const QPoint cell =
        view->viewport()->mapTo(w.get(), view->visualRect(w->Model().index(2, 0)).center());
    // Goes to row 2 while row 1 is current, so the caption proves that the menu belongs to the
    // clicked row. The short wait lets the remaining events of the double-click arrive, any of
    // which might close the menu again.
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, cell);
    QTest::qWait(QApplication::doubleClickInterval() / 4);
    QVERIFY(w->RightClick().isVisible());
    QCOMPARE(w->RightClick().Entry(2)->text().toStdString(), "Delete " + w->Model().RowTexts(2)[0]);
    QTest::keyClick(w->RightClick().windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!w->RightClick().isVisible());

    // F1 opens the help; Escape closes it.
    QTest::keyClick(w->windowHandle(), Qt::Key_F1);
    app::HelpWindow& help = w->Help().Window();
    QTRY_VERIFY(help.isVisible());
    QTest::keyClick(help.windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!help.isVisible());
    // Ctrl+P prints, Ctrl+Q ends the program.
    w->Printer().SetPdfFile(m_f->temp.path() + "/keys.pdf");
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w.get());
    QTest::keyClick(w->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(HasMessage(*m_f, "Printing Completed"));
    // The spy has to exist before the key is sent. The count is compared with exactly 1, so an
    // ending that is announced twice would fail as well.
    QSignalSpy ended(w.get(), &app::frmMain::programEnded);
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w.get());
    QTest::keyClick(w->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    QTRY_COMPARE(ended.count(), 1);
}

void MainWindowTest::keysStartAndStopAndTheFocusFollows() {
    // A site large enough that the run is still going when Escape comes, on a fast machine
    // too: Escape stops it long before its end.
    const QString site = m_f->temp.path() + "/big";
    QDir().mkpath(site);
    constexpr int kPages = 20000;
    for (int i = 0; i < kPages; ++i) {
        // The temporary stream is closed at the end of the statement, so each page is complete on
        // disk before the next is written.
        std::ofstream((site + QString("/p%1.html").arg(i)).toStdString())
            << "<a href=\"p" << (i + 1) % kPages << ".html\">next</a>\n";
    }
    auto w = m_f->MakeWindow();
    w->show();
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w.get());
    QSignalSpy finished(w.get(), &app::frmMain::runFinished);
    // The profile dialog's answer must be ready before F5, as the run is expected to be active as
    // soon as the key has been handled.
    StartFixtureProfile(site + "/p0.html");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QVERIFY(w->IsRunning());
    // Asks the window for its own focus widget, which it remembers even while another window is
    // active. The check therefore does not depend on the window manager.
    QTRY_COMPARE(w->focusWidget(), Child<QToolButton>(w.get(), "cmdStop"));
    // The trace window shown during a run hands the keyboard back to the window.
    w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), w.get());
    w->ShowTraceWindow();
    QVERIFY(w->TraceWindow().isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), w.get());
    QVERIFY(w->IsRunning());
    // Sent to the main window, which must have kept the keyboard after the trace window came up.
    // If it had not, Escape would not reach the run.
    QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
    QVERIFY(finished.wait(60000));
    QCOMPARE(w->LastOutcome(), scan::RunOutcome::Aborted);
    QTRY_COMPARE(w->focusWidget(), Child<QToolButton>(w.get(), "cmdStart"));
    // Alt and the underlined letter press a button.
    QCOMPARE(Child<QToolButton>(w.get(), "cmdStop")->text(), QString("S&top"));
}

void MainWindowTest::deleteKeyAsksAndNamesTheRealFile() {
    // The site reaches a folder outside it through a link, and has a file of its own.
    const QString site = m_f->temp.path() + "/site";
    QDir().mkpath(site);
    QDir().mkpath(m_f->temp.path() + "/outside");
    std::ofstream((m_f->temp.path() + "/outside/m1.html").toStdString()) << "keep\n";
    std::ofstream((site + "/index.html").toStdString()) << "<a href=\"ext/m1.html\">m</a>\n";
    std::ofstream((site + "/old.txt").toStdString()) << "old\n";
    // A relative link target is read from the folder that holds the link: site/ext leads to
    // site/../outside, which is the folder beside the site.
    QVERIFY(QFile::link("../outside", site + "/ext"));
    auto w = m_f->MakeWindow();
    w->show();
    Run(*w, site + "/index.html");
    Select(*w, "cmbDisplay", "Host File List");
    auto* view = Child<QTableView>(w.get(), "ListView1");
    // Finds the row by its text, makes it current and sends the Delete key to the view. The
    // comparison after the loop makes sure that the key goes to the intended row and not to one
    // that was current before.
    const auto pressDeleteOn = [&](const QString& entry) {
        for (int r = 0; r < w->Model().rowCount(); ++r) {
            if (QString::fromStdString(w->Model().RowTexts(r)[0]) == entry) {
                view->setCurrentIndex(w->Model().index(r, 0));
            }
        }
        QCOMPARE(QString::fromStdString(w->Model().RowTexts(view->currentIndex().row())[0]), entry);
        w->activateWindow();
        view->setFocus();
        // A message box from the call before may still be giving the focus back, so the view's
        // focus is waited for.
        QTRY_COMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    };
    // Through the link: refused at once, naming the real file; nothing is asked.
    QString shown;
    // One box with an OK button is expected. It reports the refusal, so there is no Yes that could
    // remove the file.
    AnswerMessageBox(QMessageBox::Ok, &shown);
    pressDeleteOn(site + "/ext/m1.html");
    // The list entry reads site/ext/m1.html, but the message has to show the path after the link
    // is followed, so the user sees which file was meant.
    QVERIFY2(shown.contains(m_f->temp.path() + "/outside/m1.html"), qPrintable(shown));
    QCOMPARE(ReadFile(m_f->temp.path() + "/outside/m1.html"), std::string("keep\n"));
    QTRY_COMPARE(QApplication::focusWidget(), view);
    // The site's own file: the Delete key asks as the menu does, No the default.
    bool noIsDefault = false;
    WhenModal("QMessageBox", [&](QWidget* box) {
        auto* message = static_cast<QMessageBox*>(box);
        shown = message->text();
        // Noted here and checked after the box has closed, so a wrong default does not leave the
        // box unanswered.
        noIsDefault = message->defaultButton() == message->button(QMessageBox::No);
        message->button(QMessageBox::Yes)->click();
    });
    pressDeleteOn(site + "/old.txt");
    QCOMPARE(shown, "Delete " + site + "/old.txt?");
    QVERIFY(noIsDefault);
    QVERIFY(!QFile::exists(site + "/old.txt"));
    QTRY_COMPARE(QApplication::focusWidget(), view);
}

void MainWindowTest::minimumSizeKeepsCaptionsWhole() {
    auto w = m_f->MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Smaller than the window allows; the minimum size must hold the central widget wider than the
    // 200 asked for.
    w->resize(200, 150);
    QTRY_VERIFY(w->centralWidget()->width() > 200);
    for (const char* name : {"cmdStart", "cmdOptions", "cmbDisplay", "cmbMask", "lblDisplay",
                             "lblMask", "HostActivity"}) {
        auto* control = Child<QWidget>(w.get(), name);
        // The minimum size hint is the space a control needs for its content, so staying at or
        // above it keeps the captions from being cut.
        QVERIFY2(control->width() >= control->minimumSizeHint().width(), name);
        QVERIFY2(control->height() >= control->minimumSizeHint().height(), name);
    }
    // The newest message stays in view when the window changes size.
    for (int i = 0; i < 40; ++i) w->Engine().MessageHandler(false, "message " + std::to_string(i));
    // The messages arrive in the list through the event loop, hence the polling. The count also
    // shows that the list held nothing before.
    QTRY_COMPARE(Child<QListWidget>(w.get(), "Message")->count(), 40);
    auto* messages = Child<QListWidget>(w.get(), "Message");
    w->resize(w->width() + 200, w->height() + 200);
    // After the window grows, the scroll range changes. The list must have followed to its new
    // end, and the last item must lie wholly inside the visible part.
    QTRY_VERIFY(messages->verticalScrollBar()->value() == messages->verticalScrollBar()->maximum());
    const QRect last = messages->visualItemRect(messages->item(messages->count() - 1));
    QVERIFY(messages->viewport()->rect().contains(last));
}

void MainWindowTest::printProducesTheReportLines() {
    // The PDF is read back with an outside tool, so without it the test is skipped and not failed.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed");
    const QString site = m_f->CopyFixture("gui/site");
    auto w = m_f->MakeWindow();
    w->show();
    Run(*w, site + "/index.html");
    const QString pdf = m_f->temp.path() + "/print.pdf";
    w->Printer().SetPdfFile(pdf);
    Child<QToolButton>(w.get(), "cmdPrint")->click();
    QVERIFY(HasMessage(*m_f, "Printing Completed"));
    QProcess pdftotext;
    // "-layout" keeps the text where it stands on the page, and the final "-" sends it to standard
    // output.
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(pdftotext.waitForFinished(30000));
    const QString printed = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Every non-empty line of the print file appears on paper.
    const std::string tmp =
        ReadFile(QString::fromStdString(m_f->program.ProgramFile("Zentrel.tmp").string()));
    QVERIFY(!tmp.empty());
    for (const QString& line : QString::fromStdString(tmp).split("\r\n", Qt::SkipEmptyParts)) {
        // Compares the first word alone, since the spacing and breaks of text taken from a PDF
        // need not match the print file. A line "  Results For x" is looked up as "Results".
        const QString firstWord = line.simplified().section(' ', 0, 0);
        QVERIFY2(printed.contains(firstWord), qPrintable(line));
    }
    QVERIFY(printed.contains("Results For"));
    QVERIFY(printed.contains("Invalid References Listing"));
    QVERIFY(printed.contains("missing.html"));

    // Without a printer Qt's print dialog prints into the PDF file typed there; Escape cancels.
    if (!QPrinterInfo::defaultPrinter().isNull()) return;
    w->Printer().SetPdfFile({});
    const QString chosen = m_f->temp.path() + "/chosen.pdf";
    // Prepares the dialog's answer, then clicks Print. The final key decides the outcome: Escape
    // gives up the typed name, Return prints to it.
    const auto typeFileAndPress = [&](Qt::Key key) {
        WhenModal(
            "QPrintDialog",
            [&, key](QWidget* d) {
                auto* file = d->findChild<QLineEdit*>("filename");
                QVERIFY(file);
                QVERIFY(file->text().endsWith("/Zentrel.pdf"));
                d->activateWindow();
                file->setFocus();
                QTRY_COMPARE(QApplication::focusWidget(), file);
                // Selects the proposed name, so that typing replaces it. Otherwise the new path
                // would be added to the old text.
                QTest::keyClick(d->windowHandle(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), chosen);
                QTest::keyClick(QApplication::focusWidget(), key);
            },
            "dlgPrint");
        Child<QToolButton>(w.get(), "cmdPrint")->click();
    };
    // Cancelling goes first, while the file does not exist yet, so its absence proves that nothing
    // was printed.
    typeFileAndPress(Qt::Key_Escape);
    QVERIFY(!QFile::exists(chosen));
    typeFileAndPress(Qt::Key_Return);
    QProcess chosenText;
    chosenText.start("pdftotext", {"-layout", chosen, "-"});
    QVERIFY(chosenText.waitForFinished(30000));
    const QString onFile = QString::fromUtf8(chosenText.readAllStandardOutput());
    QVERIFY2(onFile.contains("Results For") && onFile.contains("missing.html"), qPrintable(onFile));
}

// Controls scale in proportion to the client area, separately in each direction, and their fonts
// stay as they are.
void MainWindowTest::resizeScalesTheMainWindow() {
    auto w = m_f->MakeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QWidget* client = w->centralWidget();
    const QSize design = client->size();
    auto* frame = Child<QWidget>(w.get(), "Frame2");
    auto* combo = Child<QComboBox>(w.get(), "cmbDisplay");
    const QRect frameDesign = frame->geometry();
    const QRect comboDesign = combo->geometry();
    // The window grows by one client width, and its borders do not grow, so the client area
    // becomes exactly twice as wide. A control at x 10 with width 100 then has to be at x 20 with
    // width 200, its y and height unchanged.
    w->resize(w->width() + design.width(), w->height());
    QTRY_COMPARE(client->width(), 2 * design.width());
    QCOMPARE(frame->geometry(), QRect(2 * frameDesign.x(), frameDesign.y(), 2 * frameDesign.width(),
                                      frameDesign.height()));
    QCOMPARE(combo->geometry(), QRect(2 * comboDesign.x(), comboDesign.y(), 2 * comboDesign.width(),
                                      comboDesign.height()));
    // Taken at double width and compared after the way back, so a font that changed with the size
    // would differ.
    const QFont font = combo->font();
    w->resize(w->width() - design.width(), w->height());
    // The original geometry has to return exactly; scaling from the current size instead of the
    // design size could gather rounding errors.
    QTRY_COMPARE(frame->geometry(), frameDesign);
    QCOMPARE(combo->font(), font);
}

// No connection was made here, so closing the window ends the program once and must not bring up
// the trace window.
void MainWindowTest::exitDisconnectsOnlyWhenConnected() {
    auto w = m_f->MakeWindow();
    w->show();
    QSignalSpy ended(w.get(), &app::frmMain::programEnded);
    w->close();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!w->TraceWindow().isVisible());
}

// Supplies main() with a QApplication and runs the test class. The .moc include after it is needed
// because the Q_OBJECT class is defined in a source file; without it the class's meta-object code
// would be missing at link time.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
