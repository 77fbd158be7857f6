// The desktop program: splash, main window, and the end of the program.
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <chrono>
#include <thread>

#include "AppInfo.h"
#include "QtDesktopOpener.h"
#include "QtSoundPlayer.h"
#include "common/Program.h"
#include "common/RunError.h"
#include "common/Version.h"
#include "frmMain.h"
#include "frmSplash.h"
#include "platform/CurlHttp.h"
#include "platform/NetworkFtp.h"
#include "settings/DataFolder.h"

namespace app = zentrel::app;
namespace common = zentrel::common;
namespace platform = zentrel::platform;
namespace settings = zentrel::settings;

// Every object here lives on main's stack, and destruction runs in reverse order: the window goes
// before the four services it was given, and the QApplication goes last.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("zentrel");
    QApplication::setApplicationVersion(common::kVersionText);

    QCommandLineParser parser;
    parser.setApplicationDescription("Checks a web site for broken references and unused files.");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption home("home", "Keep settings, profiles and work files in DIR.", "DIR");
    parser.addOption(home);
    parser.process(app);

    common::Program program;
    // homeFolder stays empty without --home, which leaves the choice of folder to
    // ResolveDataFolder. A RunError from it ends the program with a message box and status 1,
    // before any window has been opened.
    try {
        std::optional<std::filesystem::path> homeFolder;
        if (parser.isSet(home)) homeFolder = parser.value(home).toStdString();
        program.dataFolder = settings::ResolveDataFolder(homeFolder);
    } catch (const common::RunError& error) {
        QMessageBox::critical(nullptr, common::kAppTitle,
                              QString::fromStdString(error.Description()));
        return 1;
    }
    program.assetFolder = settings::ResolveAssetFolder();
    QApplication::setWindowIcon(app::AppIcon(program.assetFolder));
    // The desktop entry's name, so task bars match the window to its icon.
    QGuiApplication::setDesktopFileName("zentrel");

    app::frmSplash splash;
    // No event is handled until exec() at the end, so the splash has to be on the screen before
    // the sleep starts.
    splash.ShowPainted();
    // About one second, without handling events; a steady clock needs no midnight care.
    std::this_thread::sleep_for(std::chrono::seconds(1));

    platform::NetworkFtp ftp;
    platform::CurlHttp http;
    app::QtSoundPlayer sound;
    app::QtDesktopOpener opener;
    app::frmMain window(program, {ftp, http, sound, opener});
    splash.close();
    window.show();
    // Queued, so quit() runs from the event loop and not inside the emission. A signal emitted
    // before exec() would also be kept until the loop runs, whereas a direct quit() would have no
    // loop to end.
    QObject::connect(&window, &app::frmMain::programEnded, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    return QApplication::exec();
}
