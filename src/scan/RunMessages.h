#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "HostTrace.h"
#include "common/Program.h"
#include "common/StringList.h"
#include "platform/FileDescriptor.h"
#include "platform/MessageSink.h"
#include "platform/RunView.h"

namespace zentrel::scan {

/// MessageHandler: the message list (51 entries), the trace copy of remote runs and the log
/// file Zentrel.log. Safe to call from another thread while a run posts: messages are handled
/// one at a time, so the view's calls never overlap and follow the list's order.
class RunMessages : public platform::MessageSink {
public:
    RunMessages(common::Program& program, platform::RunView& view, HostTrace& trace);

    void MessageHandler(bool debugMode, const std::string& messageText) override;
    /// True when detail messages are written (DEBUG 1).
    bool DetailsWritten() const { return m_program.options.DEBUG == 1; }
    /// A detail message whose text is built only when it is written.
    template <typename BuildText>
    void Detail(BuildText build) {
        if (DetailsWritten()) MessageHandler(true, build());
    }
    /// A normal message from a thread other than the run's (Stop): reads only the run's mode
    /// as last chosen, never the RunState that the run is writing.
    void PostFromOtherThread(const std::string& messageText);
    /// Sets RunState.LocalMode for the run and keeps the copy that other threads read.
    void SetLocalMode(bool localMode);
    /// Posts "Exceeded List Maximum (" name ") - List Truncated".
    void ReportListMaximum(const std::string& name);
    /// After an addition: a list at the list maximum is reported under name and stops the run.
    void CheckListMaximum(const common::StringList& list, const std::string& name);
    /// Starts the log of a run and forgets earlier list-maximum reports. The log Zentrel.log is
    /// emptied so that it covers one run, and held (locked) until the next run starts; when
    /// another run holds it, this run logs to a file of its own and says where.
    void StartRun();
    /// True once a list reached the maximum in this run.
    bool ListMaximumReported() const { return m_listMaximumReported.load(); }
    /// The list that reached the maximum first in this run.
    const std::string& ListMaximumName() const { return m_listMaximumName; }

private:
    void Post(bool debugMode, const std::string& messageText, bool localMode);
    void AppendToLog(const std::string& text);

    common::Program& m_program;
    platform::RunView& m_view;
    HostTrace& m_trace;
    std::recursive_mutex m_postMutex;
    std::atomic<bool> m_listMaximumReported{false};
    std::string m_listMaximumName;
    std::atomic<bool> m_localMode{false};
    /// Takes Zentrel.log (emptied when fresh), or a log of the run's own when another run
    /// holds it; then the message that says where the log goes, else "".
    std::string OpenLog(bool fresh);

    /// The log this run writes, locked while it is held, and whether it was looked for since
    /// the run started.
    platform::FileDescriptor m_log;
    bool m_logOpened = false;
};

}  // namespace zentrel::scan
