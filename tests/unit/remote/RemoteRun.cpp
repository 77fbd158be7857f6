/*
 * Wires one program to real FTP and HTTP components and starts it as a remote, web or local run.
 * The constructor sets the defaults, folders and switches and then builds the engine over them. A
 * run method fills in the profile and calls HostHandler, whose outcome it returns. Tests may
 * change other settings between construction and the run, and read the results from the shared
 * program and view afterwards.
 */
#include "RemoteRun.h"

#include <algorithm>

#include "settings/Configuration.h"

namespace zentrel::remote_test {

platform::FtpLimits ShortFtpLimits() {
    platform::FtpLimits limits;
    limits.connectSeconds = 2;
    limits.responseSeconds = 2;
    limits.lowSpeedSeconds = 2;
    return limits;
}

platform::HttpLimits ShortHttpLimits() {
    platform::HttpLimits limits;
    limits.connectSeconds = 2;
    limits.totalSeconds = 2;
    limits.lowSpeedSeconds = 2;
    return limits;
}

RemoteRun::RemoteRun(const std::filesystem::path& dataFolder, platform::FtpLimits limits)
    : ftp(limits) {
    // The defaults come first, or they would overwrite the folders and switches set below.
    settings::SetDefaults(program);
    program.dataFolder = dataFolder;
    program.assetFolder = dataFolder / "assets";
    program.options.TRACE_WINDOW = 1;
    program.options.LOG_FILE = 1;
    program.options.DEBUG = 1;
    program.profile.GET_STATS = 1;
    program.profile.CHECK_DUPES = 1;
    // The engine is the last member, so the objects passed to it are built before it and destroyed
    // after it.
    engine = std::make_unique<scan::ScanEngine>(program, view, ftp, http, sound);
}

scan::RunOutcome RemoteRun::Remote(const testsupport::FtpServer& server,
                                   const std::string& startPath) {
    return Remote(server.Port(), server.Options().user, server.Options().password, startPath);
}

scan::RunOutcome RemoteRun::Remote(int port, const std::string& user, const std::string& password,
                                   const std::string& startPath) {
    program.profile.HOST_NAME = "127.0.0.1";
    program.profile.HOST_PORT = static_cast<std::int16_t>(port);
    program.profile.USER_NAME = user;
    program.profile.USER_PASSWORD = password;
    program.profile.START_PATH = startPath;
    return engine->HostHandler();
}

scan::RunOutcome RemoteRun::Web(const std::string& origin, const std::string& startPath) {
    program.profile.HOST_NAME = origin;
    program.profile.HOST_PORT = 0;
    program.profile.START_PATH = startPath;
    return engine->HostHandler();
}

scan::RunOutcome RemoteRun::Local(const std::filesystem::path& startPage) {
    // The empty host name is what makes this a local run; port and login keep their values.
    program.profile.HOST_NAME.clear();
    program.profile.START_PATH = startPage.string();
    return engine->HostHandler();
}

bool RemoteRun::Posted(const std::string& text) const {
    return std::find(view.messages.begin(), view.messages.end(), text) != view.messages.end();
}

bool RemoteRun::PostedStartingWith(const std::string& prefix) const {
    // rfind with position 0 can match only at the start of the message, so this is a prefix test.
    return std::any_of(view.messages.begin(), view.messages.end(),
                       [&](const std::string& m) { return m.rfind(prefix, 0) == 0; });
}

}  // namespace zentrel::remote_test
