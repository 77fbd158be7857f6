#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Program.h"
#include "frmMain.h"
#include "platform/CurlHttp.h"
#include "platform/DesktopOpener.h"
#include "platform/NetworkFtp.h"
#include "platform/SoundPlayer.h"

namespace zentrel::test {

/// Records what the desktop was asked to open instead of starting a browser.
class RecordingOpener : public platform::DesktopOpener {
public:
    void ShellOpen(const std::string& target) override { opened.push_back(target); }
    std::vector<std::string> opened;
};

/// Runs action on the next modal window that is a T (and, when given, has objectName name),
/// as soon as it is shown. Drives dialogs that block in exec().
void WhenModal(const char* className, std::function<void(QWidget*)> action,
               const QString& name = {});
/// Clicks a button of the message box shown next, storing the box's text (and title) when asked.
void AnswerMessageBox(int button, QString* shownText = nullptr, QString* shownTitle = nullptr);
/// Chooses file in the file dialog shown next.
void ChooseFile(const QString& file);
/// Answers the profile dialog shown next: saves the local profile "fixture" of startPath (with
/// Allow /'s as allowRoot says) and starts it.
void StartFixtureProfile(const QString& startPath, bool allowRoot = true);

/// A data folder of its own, a copy of a fixture site and the program's components.
struct Fixture {
    Fixture();
    /// Copies tests/fixtures/<name> into the temporary folder; returns the copy's path.
    QString CopyFixture(const QString& name);
    /// A new main window over the program.
    std::unique_ptr<app::frmMain> MakeWindow();
    /// Lines of the message list, as the program holds them.
    std::vector<std::string> Messages() const;

    QTemporaryDir temp;
    common::Program program;
    platform::NetworkFtp ftp;
    platform::CurlHttp http;
    platform::SilentSoundPlayer sound;
    RecordingOpener opener;
};

/// The control called name under parent; a missing one ends the test.
template <typename T>
T* Child(QObject* parent, const char* name) {
    T* child = parent->findChild<T*>(name);
    if (!child) qFatal("no control %s", name);
    return child;
}
/// Chooses an entry of the selector combo as a user does: the selector reports it as
/// activated, changed or not.
void Select(app::frmMain& w, const char* combo, std::string_view item);

/// Reads a whole file as bytes.
std::string ReadFile(const QString& path);

}  // namespace zentrel::test
