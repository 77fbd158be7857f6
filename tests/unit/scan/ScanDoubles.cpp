/*
 * Implements the test doubles that stand in for the window, the FTP component and the web client.
 * They write down each call they get and answer from tables that the test fills, so a run can be
 * replayed without a network. Lines from the FTP double go back to the engine through the events
 * object, during the call that asked for them. Without one, connecting and listing still work but
 * deliver nothing.
 */
#include "ScanDoubles.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "common/RunError.h"

namespace zentrel::scan::testing {

void RecordingView::UpdateThinking(int value, int maximum) {
    // Updates are left out of the call list unless asked for, but the hook runs either way.
    if (recordUpdates) Add("Update " + std::to_string(value) + "/" + std::to_string(maximum));
    if (onUpdate) onUpdate(value, maximum);
}

void RecordingView::MessagePosted(const std::string& text) {
    // Recorded before the hook runs, so messages that a hook causes come after the one that set it
    // off.
    messages.push_back(text);
    Add("Message " + text);
    if (onMessage) onMessage(text);
}

void ScriptedFtp::SetFtpNoPassive(bool noPassive) {
    calls.push_back(std::string("NoPassive ") + (noPassive ? "1" : "0"));
}

void ScriptedFtp::SetFtpPort(std::int16_t port) { calls.push_back("Port " + std::to_string(port)); }

void ScriptedFtp::SetFtpPassword(const std::string& value) {
    // The value is kept apart; the call log shows only that a password was set.
    password = value;
    calls.push_back("Password");
}

void ScriptedFtp::SetFtpAccount(const std::string& account) {
    calls.push_back("Account " + account);
}

void ScriptedFtp::FtpConnect() {
    calls.push_back("Connect");
    // Thrown before any reply is raised and before the connected state changes.
    if (connectFails) throw common::RunError(10061, "Connection refused");
    for (const Reply& reply : connectDialogue) {
        // Set before the line is raised, because a listener may ask for the operation from inside
        // FtpReply. It goes back to 0 after the last line.
        m_operation = reply.operation;
        if (m_events) m_events->FtpReply(reply.line);
    }
    m_operation = 0;
    m_connected = connects;
}

void ScriptedFtp::SetNumericOptions(std::int32_t first, std::int16_t second) {
    calls.push_back("Options " + std::to_string(first) + "," + std::to_string(second));
}

std::int16_t ScriptedFtp::FtpConnected() {
    calls.push_back("Connected?");
    return m_connected ? 1 : 0;
}

void ScriptedFtp::Raise(const std::string& directory) {
    // Checked first, so a directory can have a listing and still fail.
    if (failingListings.contains(directory)) {
        throw common::RunError(550, "Requested action not taken");
    }
    auto it = listings.find(directory);
    // An unknown directory looks like an empty one: no lines and no error.
    if (it == listings.end() || !m_events) return;
    for (const auto& line : it->second) m_events->DirItem(line);
}

void ScriptedFtp::FtpList(const std::string& directory) {
    calls.push_back("List " + directory);
    Raise(directory);
}

void ScriptedFtp::FtpList() {
    calls.push_back("List");
    Raise("");
}

std::string ScriptedFtp::FtpGetBytes(const std::string& hostPath) {
    calls.push_back("Get " + hostPath);
    auto it = files.find(hostPath);
    if (it == files.end())
        throw platform::TransferError(platform::TransferFault::Refused, 550, "File unavailable",
                                      "550 File unavailable");
    return it->second;
}

void ScriptedFtp::FtpRemoveDirectory(const std::string& hostPath) {
    calls.push_back("Rmd " + hostPath);
}

bool ScriptedFtp::FtpIsDirectory(const std::string& path) {
    calls.push_back("IsDirectory " + path);
    return directories.contains(path);
}

void ScriptedFtp::FtpDisconnect() {
    calls.push_back("Disconnect");
    m_connected = false;
}

std::vector<platform::HttpAnswer> FakeHttp::FetchAll(const std::vector<std::string>& urls,
                                                     const platform::FetchControl& control) {
    ++fetchAllCalls;
    // The parameter hides the member of the same name, hence the explicit this.
    this->control = control;
    std::vector<platform::HttpAnswer> results;
    // Gives one answer for each address, in the same order and with repeats, so answers can be
    // matched to addresses by index.
    for (const auto& url : urls) {
        fetched.push_back(url);
        auto it = answers.find(url);
        results.push_back(it != answers.end()
                              ? it->second
                              : platform::HttpAnswer{false, 0, "", "Could not resolve host"});
    }
    return results;
}

}  // namespace zentrel::scan::testing
