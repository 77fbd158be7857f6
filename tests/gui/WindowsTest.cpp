// The small windows and helpers: progress dialog, resizing, help access, banner, sounds.
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>

#include "AppInfo.h"
#include "AureateAd.h"
#include "GuiTestSupport.h"
#include "HelpAccess.h"
#include "QtSoundPlayer.h"
#include "cResize.h"
#include "frmSplash.h"
#include "frmThinking.h"

using namespace zentrel;
using namespace zentrel::test;

// Drives the small windows and helpers through their public calls and checks what a user would see
// or what lies on disk: titles, geometry, page text, banner state and asset files. Every slot
// builds its own objects, so the tests share no fixture and don't depend on their order. A slot
// ending in _data fills a table, and Qt Test runs the slot of the same name once per row, where
// QFETCH reads the values. Assets are found through ZENTREL_ASSET_DIR, and windows are really
// shown, so a usable Qt platform with a screen is needed.
class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    void progressTitlesAndBar();
    void resizeKeepsProportions_data();
    void resizeKeepsProportions();
    void resizeRecordsLateControls();
    void helpFailureMessages_data();
    void helpFailureMessages();
    void helpOpensContents();
    void bannerSetUp();
    void bannerWithStatusTrueIsLeftAlone();
    void cueFilesAreWaves();
    void iconsAtEverySize();
    void splashIsPaintedInTheMiddle();
    void helpOpensBesideItsOwnerOnScreen();
    void soundPlayerIsHarmlessWithoutDevice();
};

void WindowsTest::progressTitlesAndBar() {
    app::frmThinking thinking;
    thinking.InitializeThinking("Sorting");
    QCOMPARE(thinking.windowTitle(), QString("Sorting...PleaseWait"));
    QVERIFY(thinking.isVisible());
    thinking.UpdateThinking(0, 9);
    QCOMPARE(thinking.Percent(), 0.0);
    // 1 of 3 gives 33.333..., checked to 0.0001 because QCOMPARE on doubles is far stricter, about
    // one part in 10^12.
    thinking.UpdateThinking(1, 3);
    QVERIFY(qAbs(thinking.Percent() - 100.0 / 3) < 1e-4);
    thinking.UpdateThinking(9, 9);
    QCOMPARE(thinking.Percent(), 100.0);
    // Open: a new title only, the bar stays.
    thinking.InitializeThinking("Checking References");
    QCOMPARE(thinking.windowTitle(), QString("Checking References...PleaseWait"));
    QCOMPARE(thinking.Percent(), 100.0);
    thinking.RemoveThinking();
    QVERIFY(!thinking.isVisible());
    // After RemoveThinking the same call starts over: the bar drops from 100 to 0, unlike the call
    // made while the dialog was open.
    thinking.InitializeThinking("Building List");
    QCOMPARE(thinking.Percent(), 0.0);
    QCOMPARE(thinking.findChild<QLabel*>("Label1")->text(), QString("Thinking...Please Wait"));
}

void WindowsTest::resizeKeepsProportions_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("same") << QSize(400, 300);
    QTest::newRow("double width") << QSize(800, 300);
    QTest::newRow("half height") << QSize(400, 150);
    // Both factors become 0, so everything collapses. The return to 400 x 300 at the end of the
    // test then succeeds only if the recorded geometry is used, as nothing can be scaled up from
    // 0.
    QTest::newRow("minimized") << QSize(0, 0);
    QTest::newRow("both grown") << QSize(600, 450);
}

void WindowsTest::resizeKeepsProportions() {
    QFETCH(QSize, size);
    QWidget client;
    client.resize(400, 300);
    auto* frame = new QWidget(&client);
    frame->setGeometry(40, 30, 200, 100);
    auto* inner = new QWidget(frame);
    // This geometry is relative to frame, not to client. The child must be scaled once by the
    // client's factors, not a second time through its parent.
    inner->setGeometry(10, 20, 100, 50);
    auto* combo = new QComboBox(&client);
    combo->setGeometry(100, 200, 120, 24);
    const std::vector<QWidget*> controls = {frame, inner, combo};
    app::cResize resize;
    resize.Resize(client, controls);
    // The first call records and moves nothing.
    QCOMPARE(frame->geometry(), QRect(40, 30, 200, 100));

    client.resize(size);
    resize.Resize(client, controls);
    // The factors are taken against the client size at the first Resize call. For 600 x 450 both
    // are 1.5; for 800 x 300 they are 2 and 1, so frame goes from (40, 30, 200, 100) to (80, 30,
    // 400, 100).
    const double w = size.width() / 400.0;
    const double h = size.height() / 300.0;
    // Each field is rounded on its own, so the expected right and bottom edges follow from the
    // rounded position and size.
    auto scaled = [&](QRect r) {
        return QRect(qRound(r.x() * w), qRound(r.y() * h), qRound(r.width() * w),
                     qRound(r.height() * h));
    };
    QCOMPARE(frame->geometry(), scaled(QRect(40, 30, 200, 100)));
    QCOMPARE(inner->geometry(), scaled(QRect(10, 20, 100, 50)));
    QCOMPARE(combo->x(), qRound(100 * w));
    QCOMPARE(combo->width(), qRound(120 * w));
    QCOMPARE(combo->height(), 24);  // the combo's own height

    // Back to the recorded size: the design geometry again, no accumulated rounding.
    client.resize(400, 300);
    resize.Resize(client, controls);
    QCOMPARE(frame->geometry(), QRect(40, 30, 200, 100));
    QCOMPARE(inner->geometry(), QRect(10, 20, 100, 50));
}

void WindowsTest::resizeRecordsLateControls() {
    QWidget client;
    client.resize(200, 100);
    auto* first = new QWidget(&client);
    first->setGeometry(10, 10, 50, 20);
    std::vector<QWidget*> controls = {first};
    app::cResize resize;
    resize.Resize(client, controls);
    auto* late = new QWidget(&client);
    late->setGeometry(100, 50, 40, 20);
    controls.push_back(late);
    // The late control is first seen when the client is already 400 wide, yet its geometry counts
    // as belonging to the recorded width of 200. The factor 2 therefore applies to it as well: x
    // 100 becomes 200 and width 40 becomes 80.
    client.resize(400, 100);
    resize.Resize(client, controls);
    QCOMPARE(first->geometry(), QRect(20, 10, 100, 20));
    QCOMPARE(late->geometry(), QRect(200, 50, 80, 20));
}

void WindowsTest::helpFailureMessages_data() {
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no help")
        << QString()
        << QString(
               "Unable to display Help Contents. There is no Help associated with this project.");
    QTest::newRow("missing") << QString("/nonexistent/Zentrel.chm")
                             << QString("The file /nonexistent/Zentrel.chm does not exist.\n");
    QTest::newRow("not chm") << QString("manual.html")
                             << QString("manual.html is not a valid HTML Help file.");
}

void WindowsTest::helpFailureMessages() {
    QFETCH(QString, helpFile);
    QFETCH(QString, expected);
    app::HelpAccess help(ZENTREL_ASSET_DIR, helpFile);
    QWidget window;
    window.setWindowTitle("Zentrel Options");
    QString text, title;
    // The answer is arranged before ShowContents because the box appears during that call; text
    // and title are read right after it.
    AnswerMessageBox(QMessageBox::Ok, &text, &title);
    help.ShowContents(&window);
    // The rows hold only the beginning of the message, so whatever follows it is left open; a
    // failure prints the whole text.
    QVERIFY2(text.startsWith(expected), qPrintable(text));
    if (helpFile.isEmpty()) QCOMPARE(title, QString("Zentrel Options"));
    QVERIFY(!help.Window().isVisible());
}

void WindowsTest::helpOpensContents() {
    app::HelpAccess help(ZENTREL_ASSET_DIR, "Zentrel.chm");
    // Without an owner window the help must still open.
    help.ShowContents(nullptr);
    QVERIFY(help.Window().isVisible());
    QTextBrowser* browser = help.Window().Browser();
    QVERIFY(browser->toPlainText().contains("Contents"));
    QVERIFY(browser->toPlainText().contains("Site profiles"));
    // The contents link to the pages inside the help file.
    browser->setSource(QUrl("profiles.html"));
    QVERIFY(browser->toPlainText().contains("Max Directory Depth"));
}

void WindowsTest::bannerSetUp() {
    app::AureateAd banner;
    app::frmMain::SetUpBanner(banner);
    QVERIFY(banner.isVisible());
    // Properties are read by name. An unknown name yields an invalid QVariant that converts to 0,
    // so the nonzero values also prove that the property exists.
    QCOMPARE(banner.property("mode").toInt(), 1);
    QVERIFY(banner.property("softwareId").toInt() > 0);
    QCOMPARE(banner.property("versionMajor").toInt(), 3);
    QCOMPARE(banner.property("versionMinor").toInt(), 5);
    QCOMPARE(banner.property("versionRevision").toInt(), 0);
    QVERIFY(banner.Started());
    QVERIFY(banner.CurrentTip().startsWith("Tip: "));
}

void WindowsTest::bannerWithStatusTrueIsLeftAlone() {
    app::AureateAd banner;
    // The status must be set before SetUpBanner, which is then expected to leave mode, id and
    // version at 0 and the banner unstarted.
    banner.SetStatus(true);
    app::frmMain::SetUpBanner(banner);
    QCOMPARE(banner.Mode(), 0);
    QCOMPARE(banner.SoftwareId(), 0);
    QCOMPARE(banner.VersionMajor(), 0);
    QVERIFY(!banner.Started());
    QVERIFY(banner.isHidden());
}

void WindowsTest::cueFilesAreWaves() {
    for (const char* name : {"fastchug", "engine", "moo", "dhombls", "carcrsh", "klaxon"}) {
        const std::string bytes = ReadFile(QString(ZENTREL_ASSET_DIR) + "/" + name + ".WAV");
        // The size check leaves the slot on a short file, so the substr calls below can't start
        // beyond the end and throw.
        QVERIFY2(bytes.size() > 10000, name);
        QCOMPARE(bytes.substr(0, 4), std::string("RIFF"));
        // Bytes 4 to 7 hold the RIFF chunk size, which differs from file to file, so the
        // comparison resumes at byte 8.
        QCOMPARE(bytes.substr(8, 8), std::string("WAVEfmt "));
    }
}

void WindowsTest::iconsAtEverySize() {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // One arg call fills both places of %2: size 16 gives
        // icons/hicolor/16x16/apps/zentrel.png.
        const QString file =
            QString("%1/icons/hicolor/%2x%2/apps/zentrel.png").arg(ZENTREL_ASSET_DIR).arg(size);
        const QImage image(file);
        QVERIFY2(!image.isNull(), qPrintable(file));
        QCOMPARE(image.size(), QSize(size, size));
    }
    const QIcon icon = app::AppIcon(ZENTREL_ASSET_DIR);
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    QVERIFY(icon.availableSizes().contains(QSize(256, 256)));
}

void WindowsTest::splashIsPaintedInTheMiddle() {
    app::frmSplash splash;
    splash.ShowPainted();
    // No events are processed here between the two calls, so the window must already be exposed
    // when ShowPainted returns.
    QVERIFY(splash.windowHandle()->isExposed());
    const QPoint middle = splash.screen()->availableGeometry().center();
    // Centres are whole pixels, so an even width or height can shift them by one; 2 allows one
    // pixel on each axis.
    QVERIFY((splash.geometry().center() - middle).manhattanLength() <= 2);
}

void WindowsTest::helpOpensBesideItsOwnerOnScreen() {
    app::HelpAccess help(ZENTREL_ASSET_DIR, "Zentrel.chm");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The second owner starts 100 pixels before the right and bottom edges and, being 300 x 200,
    // hangs over both.
    for (const QPoint at : {QPoint(0, 0), QPoint(screen.right() - 100, screen.bottom() - 100)}) {
        QWidget owner;
        owner.setGeometry(QRect(at, QSize(300, 200)));
        owner.show();
        // Closing first makes the second round open the window anew for the other owner position.
        help.Window().close();
        help.ShowContents(&owner);
        QVERIFY(help.Window().isVisible());
        QVERIFY(screen.contains(help.Window().frameGeometry()));
        // Overlap is accepted only where the two can't fit side by side: widths of 600 and 300 on
        // a screen 800 wide, for example.
        QVERIFY(!help.Window().frameGeometry().intersects(owner.frameGeometry()) ||
                help.Window().width() + owner.width() > screen.width());
    }
}

void WindowsTest::soundPlayerIsHarmlessWithoutDevice() {
    app::QtSoundPlayer player;
    player.Play(std::filesystem::path(ZENTREL_ASSET_DIR) / "moo.WAV");
    player.Play("/nonexistent/klaxon.WAV");
    // The check polls while events run, as the request may be noted later; a missing file still
    // counts as the last request.
    QTRY_COMPARE(player.LastRequested(), QString("/nonexistent/klaxon.WAV"));
}

// Supplies main with the application object; the moc file is included below because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(WindowsTest)
#include "WindowsTest.moc"
