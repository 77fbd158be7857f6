// Runs the program on a site and saves screenshots of its windows as the screen shows them
// (window manager frames included): the main window with results, the result view's context
// menu on a local file and on an ignored reference, the profile dialog, the options dialog, the
// trace window, the print dialog, the FTPS certificate and SFTP host key questions and the
// partial view of a stopped run.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

#include <QKeyEvent>
#include <QScreen>
#include <QTableView>

#include "ContextMenu.h"
#include "QtDesktopOpener.h"
#include "ResultsModel.h"
#include "common/Program.h"
#include "frmDebug.h"
#include "frmMain.h"
#include "platform/CurlHttp.h"
#include "platform/NetworkFtp.h"
#include "platform/SoundPlayer.h"
#include "settings/DataFolder.h"

namespace app = zentrel::app;
namespace common = zentrel::common;
namespace platform = zentrel::platform;
namespace settings = zentrel::settings;

namespace {

// Set once from the first positional argument, before any timer can call Save.
QString g_folder;

// Copies the window's rectangle from the screen instead of rendering the widget, so frames and
// open menus on top of it are in the picture. The window must therefore be visible and already
// painted, which is why callers wait some hundred milliseconds first. A file that cannot be
// written is reported on stderr and the tour goes on.
void Save(QWidget* window, const QString& name) {
    const QString file = g_folder + "/" + name + ".png";
    const QRect frame = window->frameGeometry();
    const QPixmap shot =
        window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (!shot.save(file)) std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

// Chooses an entry of the display list as a user would. setCurrentIndex does not emit activated,
// which Qt keeps for choices made by the user, so it is emitted by hand.
void Show(app::frmMain& window, const char* item) {
    auto* combo = window.findChild<QComboBox*>("cmbDisplay");
    const int index = combo->findText(item);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Opens the context menu of a row with the Menu key, as a keyboard user does.
void OpenMenuOnRow(app::frmMain& window, int row) {
    auto* view = window.findChild<QTableView*>("ListView1");
    view->setFocus();
    view->selectRow(row);
    // Posted rather than sent: the function returns at once and the key is handled later by the
    // event loop. The event queue owns the event and deletes it.
    QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Menu, {}));
}

// Finds the first row whose last column ends with the given text. For "site/about.html" and
// "about.html" the comparison starts at offset 15 - 10 = 5. The size test comes first because the
// unsigned subtraction would wrap for a shorter text. Row 0 is the answer when no row matches.
int RowEndingWith(app::frmMain& window, const std::string& end) {
    for (int r = 0; r < window.Model().rowCount(); ++r) {
        const std::string text = window.Model().RowTexts(r).back();
        if (text.size() >= end.size() &&
            text.compare(text.size() - end.size(), end.size(), end) == 0)
            return r;
    }
    return 0;
}

// Runs action on the modal window called name once it is up.
void WhenModal(const QString& name, const std::function<void(QWidget*)>& action) {
    // Looks every 100 ms and sets a new timer until the window is up, then runs action once. The
    // timers also fire inside a modal dialog's own event loop, so the wait must be started before
    // the click that opens the dialog. Everything is captured by copy, because the arguments are
    // gone when the timer fires. Another modal window in front only prolongs the wait.
    QTimer::singleShot(100, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == name) {
            action(modal);
        } else {
            WhenModal(name, action);
        }
    });
}

void FillProfile(QWidget* d, const QString& name, const QString& host, const QString& port,
                 const QString& startPath, bool screenshot) {
    // As typed: a name no profile has gives a new form, so Save asks nothing.
    QLineEdit* nameBox = d->findChild<QComboBox*>("cmboProfiles")->lineEdit();
    nameBox->setText(name);
    // setText does not emit textEdited, so the signal that typing would cause is sent by hand.
    emit nameBox->textEdited(name);
    d->findChild<QLineEdit*>("HostName")->setText(host);
    // An empty host, as the first run passes, leaves the user name and password empty as well.
    d->findChild<QLineEdit*>("UserName")->setText(host.isEmpty() ? "" : "zentrel");
    d->findChild<QLineEdit*>("Password")->setText(host.isEmpty() ? "" : "zentrel");
    d->findChild<QLineEdit*>("txtHostPort")->setText(port);
    d->findChild<QLineEdit*>("StartPath")->setText(startPath);
    d->findChild<QCheckBox*>("chkGetStats")->setChecked(true);
    d->findChild<QCheckBox*>("chkCheckDupes")->setChecked(true);
    d->findChild<QPushButton*>("cmdSave")->click();
    // The screen shows the filled dialog once it has been repainted.
    QTimer::singleShot(screenshot ? 500 : 0, d, [d, screenshot] {
        if (screenshot) Save(d, "profile");
        d->findChild<QPushButton*>("cmdStart")->click();
    });
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument("folder", "Where the PNG files go.");
    parser.addPositionalArgument("start", "The start page of the local site.");
    const QCommandLineOption home("home", "Data folder.", "DIR");
    const QCommandLineOption ftpPort("ftp-port", "An FTP server on 127.0.0.1 serving the site.",
                                     "PORT");
    const QCommandLineOption ftpsPort(
        "ftps-port", "An FTPS server (explicit TLS) with a self-signed certificate.", "PORT");
    const QCommandLineOption slowPort(
        "slow-port", "An FTP server that answers slowly, for a stopped run.", "PORT");
    const QCommandLineOption sftpPort("sftp-port", "An SFTP server whose host key is not known.",
                                      "PORT");
    const QCommandLineOption sftpKey("sftp-key", "The key that logs in to the SFTP server.",
                                     "FILE");
    parser.addOptions({home, ftpPort, ftpsPort, slowPort, sftpPort, sftpKey});
    parser.process(app);
    // showHelp ends the process with status 64, so both arguments exist when at(0) and at(1) read
    // them.
    if (parser.positionalArguments().size() != 2) parser.showHelp(64);
    g_folder = parser.positionalArguments().at(0);
    const QString start = parser.positionalArguments().at(1);

    common::Program program;
    std::optional<std::filesystem::path> homeFolder;
    if (parser.isSet(home)) homeFolder = parser.value(home).toStdString();
    program.dataFolder = settings::ResolveDataFolder(homeFolder);
    program.assetFolder = settings::ResolveAssetFolder();
    platform::NetworkFtp ftp;
    platform::CurlHttp http;
    platform::SilentSoundPlayer sound;
    app::QtDesktopOpener opener;
    app::frmMain window(program, {ftp, http, sound, opener});
    window.resize(900, 700);
    window.show();

    // After the plain FTP run: the print dialog, the two trust questions and a stopped run.
    int remoteRuns = 0;
    const auto startRemote = [&](const char* name, const QString& host, const QString& port,
                                 const QString& startPath) {
        // The wait for the dialog is armed before the click that opens it. The strings are copied
        // into the lambda because it runs after startRemote has returned.
        WhenModal("frmProfile",
                  [=](QWidget* p) { FillProfile(p, name, host, port, startPath, false); });
        QMetaObject::invokeMethod(window.findChild<QToolButton*>("cmdStart"), "click",
                                  Qt::QueuedConnection);
    };
    // Saves the next message box and presses its default button, so the run continues with that
    // answer. It is armed before startRemote; both waits can be pending together because each one
    // reacts to its own object name.
    const auto askedAs = [&](const QString& shot) {
        WhenModal("MessageBox", [shot](QWidget* box) {
            QTimer::singleShot(500, box, [box, shot] {
                Save(box, shot);
                static_cast<QMessageBox*>(box)->defaultButton()->click();
            });
        });
    };
    // Drives the tour: the end of one run starts the next step. Remote runs are handled in the
    // switch and return there; the local run falls through to the timers below it.
    QObject::connect(&window, &app::frmMain::runFinished, &window, [&] {
        if (!program.state.LocalMode) {
            switch (++remoteRuns) {
                case 1:
                    QTimer::singleShot(300, [&] {
                        Save(&window.TraceWindow(), "trace");
                        window.TraceWindow().close();
                        // Turned on before the plain FTP run and off again here for the runs that
                        // follow.
                        program.options.TRACE_WINDOW = 0;
                        window.Printer().SetPdfFile({});
                        WhenModal("dlgPrint", [&](QWidget* d) {
                            // d is copied because it is a parameter of the enclosing lambda and is
                            // gone when the timer fires; the captures by reference belong to main,
                            // which stays in exec() until the tour ends.
                            QTimer::singleShot(500, d, [&, d] {
                                Save(d, "print");
                                static_cast<QDialog*>(d)->reject();
                                // The SFTP and slow runs are reached only through the end of the
                                // FTPS run, so without --ftps-port the tour ends here.
                                if (parser.isSet(ftpsPort)) {
                                    askedAs("certificate");
                                    startRemote("example-ftps", "ftpes://127.0.0.1",
                                                parser.value(ftpsPort), "/index.html");
                                } else {
                                    QApplication::quit();
                                }
                            });
                        });
                        QMetaObject::invokeMethod(window.findChild<QToolButton*>("cmdPrint"),
                                                  "click", Qt::QueuedConnection);
                    });
                    return;
                case 2:
                    program.options.SSH_KEY_FILE = parser.value(sftpKey).toStdString();
                    askedAs("hostkey");
                    // This run takes the start path of the local run, where the other servers are
                    // asked for /index.html.
                    startRemote("example-sftp", "sftp://127.0.0.1", parser.value(sftpPort), start);
                    return;
                case 3:
                    startRemote("example-slow", "127.0.0.1", parser.value(slowPort), "/index.html");
                    // The six seconds count from here, so they include opening and filling the
                    // profile dialog. The stopped run then reports its end through runFinished as
                    // the fourth remote run, which saves the partial view and quits.
                    QTimer::singleShot(6000,
                                       [&] { window.findChild<QToolButton*>("cmdStop")->click(); });
                    return;
                default:
                    Show(window, "Host File List");
                    QTimer::singleShot(500, [&] {
                        Save(&window, "partial");
                        QApplication::quit();
                    });
                    return;
            }
        }
        // The three timers below all start now and fire at 500, 1000 and 1500 ms. Each one first
        // saves what the step before it put on the screen, then prepares the next picture, so
        // their order must be kept.
        Show(window, "Invalid References");
        QTimer::singleShot(500, [&] {
            Save(&window, "main");
            Show(window, "Host File List");
            OpenMenuOnRow(window, RowEndingWith(window, "about.html"));
        });
        QTimer::singleShot(1000, [&] {
            Save(&window, "menu-file");
            window.RightClick().close();
            Show(window, "Ignored References");
            OpenMenuOnRow(window, RowEndingWith(window, "info@northwind.example"));
        });
        QTimer::singleShot(1500, [&] {
            Save(&window, "menu-ignored");
            window.RightClick().close();
            WhenModal("frmConfig2", [&](QWidget* d) {
                Save(d, "options");
                d->findChild<QPushButton*>("cmdCancel")->click();
                // Without --ftp-port the trace window is refreshed, saved and the tour ends. With
                // it, the plain FTP run starts and the same picture is taken after that run.
                if (!parser.isSet(ftpPort)) {
                    window.TraceWindow().Refresh();
                    window.TraceWindow().show();
                    QTimer::singleShot(300, [&] {
                        Save(&window.TraceWindow(), "trace");
                        QApplication::quit();
                    });
                    return;
                }
                program.options.TRACE_WINDOW = 1;
                WhenModal("frmProfile", [&](QWidget* p) {
                    FillProfile(p, "example-ftp", "127.0.0.1", parser.value(ftpPort), "/index.html",
                                false);
                });
                QMetaObject::invokeMethod(window.findChild<QToolButton*>("cmdStart"), "click",
                                          Qt::QueuedConnection);
            });
            QMetaObject::invokeMethod(window.findChild<QToolButton*>("cmdOptions"), "click",
                                      Qt::QueuedConnection);
        });
    });
    // Wait and click are both only queued here; nothing happens until exec() runs the loop. This
    // is the local run, and the only one that saves the filled profile dialog.
    WhenModal("frmProfile", [&](QWidget* d) { FillProfile(d, "example", {}, "21", start, true); });
    QMetaObject::invokeMethod(window.findChild<QToolButton*>("cmdStart"), "click",
                              Qt::QueuedConnection);
    return QApplication::exec();
}
