// What desktop users expect of the main window: its place and widths kept across a restart,
// header clicks that sort in step with the selector, drops from a file manager, live counts
// and a trace window clear of the buttons.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <fstream>

#include "GuiTestSupport.h"
#include "ResultsModel.h"
#include "frmDebug.h"
#include "results/DisplayList.h"
#include "settings/WindowState.h"

using namespace zentrel;
using namespace zentrel::test;

namespace {

QHeaderView* Header(app::frmMain& w) {
    return Child<QTableView>(&w, "ListView1")->horizontalHeader();
}

// A click as the mouse gives it: the header flips its own mark, then reports the section.
void ClickHeader(app::frmMain& w, int section) {
    QHeaderView* header = Header(w);
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

std::vector<std::string> EntryColumn(app::frmMain& w) {
    std::vector<std::string> texts;
    for (int r = 0; r < w.Model().rowCount(); ++r) texts.push_back(w.Model().RowTexts(r).back());
    return texts;
}

class NoProgress : public platform::ProgressView {
public:
    void InitializeThinking(const std::string&) override {}
    void UpdateThinking(int, int) override {}
    void RemoveThinking() override {}
};

// Sends a drag of urls over the window and drops it there; true when the window took it.
bool Drop(app::frmMain& w, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint at = w.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&w, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&w, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

}  // namespace

class HabitsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_f = std::make_unique<Fixture>(); }
    void placeAndWidthsSurviveARestart();
    void storedPlaceOffEveryScreenOrBrokenIsNotUsed_data();
    void storedPlaceOffEveryScreenOrBrokenIsNotUsed();
    void headerAndSelectorSortInStep();
    void droppedFolderOrPageOpensANewProfile();
    void countsGrowDuringARunAndShowTheTotals();
    void traceWindowStaysClearOfTheButtons_data();
    void traceWindowStaysClearOfTheButtons();

private:
    void Run(app::frmMain& w, const QString& startPath);
    std::unique_ptr<Fixture> m_f;
};

void HabitsTest::Run(app::frmMain& w, const QString& startPath) {
    StartFixtureProfile(startPath);
    QSignalSpy finished(&w, &app::frmMain::runFinished);
    Child<QToolButton>(&w, "cmdStart")->click();
    QVERIFY(finished.wait(120000));
}

void HabitsTest::placeAndWidthsSurviveARestart() {
    const QRect place(40, 30, 780, 660);
    {
        auto w = m_f->MakeWindow();
        w->show();
        w->setGeometry(place);
        Select(*w, "cmbDisplay", "Host File References");
        Header(*w)->resizeSection(0, 333);
        w->close();
    }
    {
        // The next start, in the same data folder, opens where the last one was left.
        auto w = m_f->MakeWindow();
        w->show();
        QCOMPARE(w->geometry(), place);
        Select(*w, "cmbDisplay", "Host File References");
        QCOMPARE(Header(*w)->sectionSize(0), 333);
        // The one-column lists take the full width, whatever the first column was.
        Select(*w, "cmbDisplay", "Host File List");
        QCOMPARE(Header(*w)->sectionSize(0), Header(*w)->viewport()->width());
        w->showMaximized();
        QTRY_VERIFY(w->isMaximized());
        w->close();
    }
    auto w = m_f->MakeWindow();
    w->show();
    QTRY_VERIFY(w->isMaximized());
    // Back from maximised, it has the place it had before.
    w->showNormal();
    QTRY_COMPARE(w->geometry(), place);
    // In a file of its own: the settings file stays as the user's settings made it.
    QVERIFY(std::filesystem::exists(settings::WindowStateFile(m_f->program.dataFolder)));
    QVERIFY(ReadFile(QString::fromStdString(m_f->program.ProgramFile("Zentrel.ini").string()))
                .find("333") == std::string::npos);
}

void HabitsTest::storedPlaceOffEveryScreenOrBrokenIsNotUsed_data() {
    QTest::addColumn<QString>("content");
    QTest::newRow("on a screen now gone") << "X=5000\nY=4000\nWIDTH=700\nHEIGHT=600\n";
    QTest::newRow("above every screen") << "X=20\nY=-3000\nWIDTH=700\nHEIGHT=600\n";
    QTest::newRow("not a number") << "X=20\nY=twenty\nWIDTH=700\nHEIGHT=600\n";
    QTest::newRow("no height") << "X=20\nY=20\nWIDTH=700\n";
    QTest::newRow("beyond any screen") << "X=20\nY=20\nWIDTH=99999999999\nHEIGHT=600\n";
    QTest::newRow("not text") << QString::fromLatin1("\x01\x02X=\xff\n", 6);
}

void HabitsTest::storedPlaceOffEveryScreenOrBrokenIsNotUsed() {
    QFETCH(QString, content);
    const QRect fresh = [this] {
        auto w = m_f->MakeWindow();
        w->show();
        return w->geometry();
    }();
    std::filesystem::remove(settings::WindowStateFile(m_f->program.dataFolder));
    std::ofstream(settings::WindowStateFile(m_f->program.dataFolder)) << content.toStdString();
    auto w = m_f->MakeWindow();
    w->show();
    QCOMPARE(w->geometry(), fresh);
}

void HabitsTest::headerAndSelectorSortInStep() {
    const QString site = m_f->CopyFixture("gui/site");
    auto w = m_f->MakeWindow();
    w->show();
    Run(*w, site + "/index.html");
    NoProgress progress;
    auto rows = [&](const char* display, const char* sort) {
        const auto shown =
            results::DisplayList(m_f->program, display, "All Files", sort, progress, w->Engine());
        std::vector<std::string> texts;
        for (const auto& row : shown->rows) texts.push_back(row[0]);
        return texts;
    };
    auto* sort = Child<QComboBox>(w.get(), "cmbSort");
    Select(*w, "cmbDisplay", "Host File List");
    const auto byName = rows("Host File List", "Name");
    QVERIFY(byName != rows("Host File List", "None"));

    // Unsorted, a header click sorts by name; the selector says so, and so does the header.
    ClickHeader(*w, 0);
    QCOMPARE(sort->currentText(), QString("Name"));
    QCOMPARE(Header(*w)->sortIndicatorSection(), 0);
    QCOMPARE(Header(*w)->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(EntryColumn(*w), byName);
    // A second click reverses, a third goes back.
    ClickHeader(*w, 0);
    QCOMPARE(sort->currentText(), QString("Name"));
    QCOMPARE(Header(*w)->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(EntryColumn(*w), std::vector<std::string>(byName.rbegin(), byName.rend()));
    ClickHeader(*w, 0);
    QCOMPARE(EntryColumn(*w), byName);

    // The selector moves the header's mark: Path sorts upwards, from a reversed order too, and
    // None shows no mark.
    ClickHeader(*w, 0);
    Select(*w, "cmbSort", "Path");
    QCOMPARE(Header(*w)->sortIndicatorSection(), 0);
    QCOMPARE(Header(*w)->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(EntryColumn(*w), rows("Host File List", "Path"));
    ClickHeader(*w, 0);
    QCOMPARE(sort->currentText(), QString("Path"));
    QCOMPARE(Header(*w)->sortIndicatorOrder(), Qt::DescendingOrder);
    Select(*w, "cmbSort", "None");
    QCOMPARE(Header(*w)->sortIndicatorSection(), -1);
    QCOMPARE(EntryColumn(*w), rows("Host File List", "None"));

    // In the reference list the sort keys are the references: the referring pages' header
    // does not sort.
    Select(*w, "cmbDisplay", "Host File References");
    ClickHeader(*w, 0);
    QCOMPARE(sort->currentText(), QString("None"));
    QCOMPARE(Header(*w)->sortIndicatorSection(), -1);
    ClickHeader(*w, 1);
    QCOMPARE(sort->currentText(), QString("Name"));
    QCOMPARE(Header(*w)->sortIndicatorSection(), 1);
    // Lists that keep the order they were found in are not sorted by a click either.
    Select(*w, "cmbDisplay", "Invalid References");
    QCOMPARE(Header(*w)->sortIndicatorSection(), -1);
    const auto invalid = EntryColumn(*w);
    ClickHeader(*w, 1);
    QCOMPARE(Header(*w)->sortIndicatorSection(), -1);
    QCOMPARE(EntryColumn(*w), invalid);
}

void HabitsTest::droppedFolderOrPageOpensANewProfile() {
    const QString site = m_f->CopyFixture("gui/site");
    auto w = m_f->MakeWindow();
    w->show();
    // Anything but one local folder or page is refused, and nothing opens.
    const QList<QList<QUrl>> refused = {
        {QUrl::fromLocalFile(site + "/unused.txt")},
        {QUrl::fromLocalFile(site + "/img/logo.gif")},
        {QUrl::fromLocalFile(site + "/absent.html")},
        {QUrl("http://127.0.0.1/index.html")},
        {QUrl::fromLocalFile(site + "/index.html"), QUrl::fromLocalFile(site + "/about.html")}};
    for (const QList<QUrl>& urls : refused) {
        QVERIFY2(!Drop(*w, urls), qPrintable(urls.constFirst().toString()));
        QApplication::processEvents();
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A page: the profile dialog, a new profile starting at it, its name still to be given.
    QString startPath;
    QString name = "?";
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            startPath = d->findChild<QLineEdit*>("StartPath")->text();
            name = d->findChild<QComboBox*>("cmboProfiles")->currentText();
            QCOMPARE(QApplication::focusWidget(), d->findChild<QComboBox*>("cmboProfiles"));
            d->findChild<QPushButton*>("cmdCancel")->click();
        },
        "frmProfile");
    QVERIFY(Drop(*w, {QUrl::fromLocalFile(site + "/about.html")}));
    QTRY_COMPARE(startPath, site + "/about.html");
    QCOMPARE(name, QString());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(!w->IsRunning());

    // A folder starts at its index page, and the run goes as Start's does.
    QSignalSpy finished(w.get(), &app::frmMain::runFinished);
    WhenModal(
        "QDialog",
        [&](QWidget* d) {
            startPath = d->findChild<QLineEdit*>("StartPath")->text();
            d->findChild<QComboBox*>("cmboProfiles")->lineEdit()->setText("dropped");
            d->findChild<QPushButton*>("cmdSave")->click();
            d->findChild<QPushButton*>("cmdStart")->click();
        },
        "frmProfile");
    QVERIFY(Drop(*w, {QUrl::fromLocalFile(site)}));
    QVERIFY(finished.wait(120000));
    QCOMPARE(startPath, site + "/index.html");
    QCOMPARE(m_f->program.state.ProfileName, std::string("dropped"));
    QCOMPARE(w->LastOutcome(), scan::RunOutcome::Finished);
}

void HabitsTest::countsGrowDuringARunAndShowTheTotals() {
    // A site big enough to take a while: each page links the next, every tenth a missing one.
    const QString site = m_f->temp.path() + "/generated";
    QDir().mkpath(site);
    constexpr int kPages = 3000;
    for (int i = 0; i < kPages; ++i) {
        std::ofstream page((site + QString("/p%1.html").arg(i)).toStdString());
        page << "<html><body><a href=\"p" << (i + 1) % kPages << ".html\">next</a>";
        if (i % 10 == 0) page << "<a href=\"missing" << i << ".html\">gone</a>";
        page << "<img src=\"logo.gif\"></body></html>\n";
    }
    std::ofstream(QString(site + "/logo.gif").toStdString()) << "GIF89a";
    std::ofstream(QString(site + "/unused.txt").toStdString()) << "nobody";
    QFile::copy(site + "/p0.html", site + "/index.html");

    auto w = m_f->MakeWindow();
    w->show();
    auto* counts = Child<QLabel>(w.get(), "lblCounts");
    QStringList seen;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        if (w->IsRunning() && (seen.isEmpty() || seen.back() != counts->text()))
            seen << counts->text();
    });
    watch.start(2);
    Run(*w, site + "/p0.html");
    watch.stop();
    const QRegularExpression pattern(
        "^(\\d+) pages, (\\d+) references, (\\d+) invalid, (\\d+) unused$");
    const QString totals = QString("%1 pages, %2 references, %3 invalid, %4 unused")
                               .arg(kPages)
                               .arg(m_f->program.ReferenceCount())
                               .arg(m_f->program.InvalidReferences.Count())
                               .arg(m_f->program.UnusedList.Count());
    QCOMPARE(counts->text(), totals);
    QCOMPARE(m_f->program.InvalidReferences.Count(), std::size_t(kPages / 10));
    // Every count the run showed was on its way to the totals, never past them.
    // The crawl of this many pages outlasts several of the window's updates: some show it
    // under way.
    bool midway = false;
    int lastPages = 0;
    for (const QString& text : seen) {
        const auto match = pattern.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        const int pages = match.captured(1).toInt();
        QVERIFY(pages >= lastPages && pages <= kPages);
        QVERIFY(match.captured(2).toULongLong() <= m_f->program.ReferenceCount());
        midway = midway || (pages > 0 && pages < kPages);
        lastPages = pages;
    }
    QVERIFY2(midway, qPrintable(seen.join(" | ")));
}

void HabitsTest::traceWindowStaysClearOfTheButtons_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("maximized");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QTest::newRow("left edge") << screen.topLeft() << false;
    QTest::newRow("right edge") << QPoint(screen.right() - 300, screen.top()) << false;
    QTest::newRow("maximised") << screen.topLeft() << true;
}

void HabitsTest::traceWindowStaysClearOfTheButtons() {
    QFETCH(QPoint, at);
    QFETCH(bool, maximized);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    auto w = m_f->MakeWindow();
    w->move(at);
    if (maximized) {
        w->showMaximized();
        QTRY_VERIFY(w->isMaximized());
    } else {
        w->show();
    }
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->ShowTraceWindow();
    app::frmDebug& trace = w->TraceWindow();
    QVERIFY(trace.isVisible());
    const QRect placed = trace.frameGeometry();
    QVERIFY2(screen.contains(placed), qPrintable(QString("%1,%2 %3x%4")
                                                     .arg(placed.x())
                                                     .arg(placed.y())
                                                     .arg(placed.width())
                                                     .arg(placed.height())));
    for (const char* name : {"cmdStart", "cmdStop", "cmdSave", "cmdPrint"}) {
        auto* button = Child<QToolButton>(w.get(), name);
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(!placed.intersects(onScreen), name);
    }
    // Beside the window wherever the screen has room for a usable one.
    const QRect main = w->frameGeometry();
    if (screen.right() - main.right() >= 240 || main.left() - screen.left() >= 240)
        QVERIFY(!placed.intersects(main));
    // The keyboard stays with the main window.
    QVERIFY(w->isActiveWindow());
}

QTEST_MAIN(HabitsTest)
#include "HabitsTest.moc"
