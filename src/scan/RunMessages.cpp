#include "RunMessages.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/RunError.h"
#include "platform/LocalFiles.h"

namespace zentrel::scan {

namespace {

const char* const kLogFile = "Zentrel.log";

}  // namespace

RunMessages::RunMessages(common::Program& program, platform::RunView& view, HostTrace& trace)
    : m_program(program), m_view(view), m_trace(trace) {}

void RunMessages::MessageHandler(bool debugMode, const std::string& messageText) {
    Post(debugMode, messageText, m_program.state.LocalMode);
}

void RunMessages::PostFromOtherThread(const std::string& messageText) {
    Post(false, messageText, m_localMode.load());
}

void RunMessages::SetLocalMode(bool localMode) {
    m_program.state.LocalMode = localMode;
    m_localMode.store(localMode);
}

void RunMessages::Post(bool debugMode, const std::string& messageText, bool localMode) {
    if (debugMode && m_program.options.DEBUG != 1) return;
    // One message at a time, so the view sees the messages in list order from any thread.
    std::lock_guard<std::recursive_mutex> post(m_postMutex);
    if (!debugMode) {
        {
            std::lock_guard lock(m_program.visibleListsMutex);
            common::VisibleStringList& list = m_program.Message;
            if (list.Count() >= common::kVisibleListEntries) list.RemoveAt(0);
            list.Append(messageText);
            if (list.Count() > 6) {
                const long last = static_cast<long>(list.Count()) - 1;
                list.SetTopIndex(std::min(list.TopIndex() + 1, last));
            }
        }
        if (!localMode && m_program.options.TRACE_WINDOW == 1) {
            m_trace.Trace("Zentrel : " + messageText);
        }
    }
    if (m_program.options.LOG_FILE == 1) AppendToLog(messageText);
    // Last, so a view that stops the run from here posts after this message is complete.
    if (!debugMode) m_view.MessagePosted(messageText);
}

void RunMessages::AppendToLog(const std::string& text) {
    try {
        platform::AppendToFile(m_program.ProgramFile(kLogFile), text + "\r\n");
    } catch (const common::RunError&) {
        // A log that cannot be written never stops the message or the run.
    }
}

void RunMessages::ReportListMaximum(const std::string& name) {
    m_listMaximumReported.store(true);
    MessageHandler(false, "Exceeded List Maximum (" + name + ") - List Truncated");
}

void RunMessages::CheckListMaximum(const common::StringList& list, const std::string& name) {
    if (list.Count() < m_program.ListMaximum()) return;
    ReportListMaximum(name);
    m_program.state.AbortFlag.store(true);
}

void RunMessages::StartRun() {
    m_listMaximumReported.store(false);
    std::error_code ignored;
    std::filesystem::remove(m_program.ProgramFile(kLogFile), ignored);
}

}  // namespace zentrel::scan
