/*
 * Builds the parts of the engine and hands each call or event to the part that does the work. The
 * constructor registers the engine as the host's event handler, so lines that arrive during a
 * transfer come back through DirItem to the directory scan and through FtpReply to the trace.
 * HostHandler runs one check on the calling thread and then records whether a list maximum ended
 * it, which HitListMaximum and StopAdvice report until the next run.
 */
#include "scan/ScanEngine.h"

#include "Cues.h"
#include "DirectoryScan.h"
#include "FileRetrieval.h"
#include "HostHandler.h"
#include "HostTrace.h"
#include "RunContext.h"
#include "RunMessages.h"
#include "SiteHost.h"
#include "WebSite.h"

namespace zentrel::scan {

// Fields are built in the order they are declared, whatever the initializer list says, and each
// takes references to earlier ones: host needs web, trace needs host, context needs messages and
// cues. Moving a field up would hand out a reference to an object not yet built.
struct ScanEngine::Impl {
    Impl(common::Program& program, platform::RunView& view, platform::FtpXCtl& ftp,
         platform::HttpClient& http, platform::SoundPlayer& sound)
        : web(program, http),
          host(ftp, web),
          trace(program, view, host),
          messages(program, view, trace),
          cues(program, sound),
          context{program, view, host, http, messages, cues, ListIndexes(program)},
          directories(context),
          retrieval(context) {
        context.site = &host;
    }

    WebSite web;
    SiteHost host;
    HostTrace trace;
    RunMessages messages;
    Cues cues;
    RunContext context;
    DirectoryScan directories;
    FileRetrieval retrieval;
    bool hitListMaximum = false;
    ListMaximumAdvice advice;
};

ScanEngine::ScanEngine(common::Program& program, platform::RunView& view, platform::FtpXCtl& ftp,
                       platform::HttpClient& http, platform::SoundPlayer& sound)
    : m_impl(std::make_unique<Impl>(program, view, ftp, http, sound)) {
    m_impl->host.SetEvents(this);
    // Stop, Ctrl-C and closing the window end a transfer in progress, not only the loops.
    m_impl->host.SetStopFlag(&program.state.AbortFlag);
    http.SetStopFlag(&program.state.AbortFlag);
}

// The FTP and HTTP objects belong to the caller and can outlive the engine, so the pointers to it
// and to AbortFlag are taken back here. m_impl still exists while this body runs.
ScanEngine::~ScanEngine() {
    m_impl->context.ftp.SetEvents(nullptr);
    m_impl->context.ftp.SetStopFlag(nullptr);
    m_impl->context.http.SetStopFlag(nullptr);
}

RunOutcome ScanEngine::HostHandler() {
    m_impl->hitListMaximum = false;
    scan::HostHandler run(m_impl->context, m_impl->directories, m_impl->retrieval, m_impl->trace,
                          *this, *this);
    m_impl->trace.SetRunActive(true);
    const RunOutcome outcome = run.Run();
    m_impl->trace.SetRunActive(false);
    // Both conditions count: a run ended by Stop alone is aborted too, but no list reached its
    // maximum.
    m_impl->hitListMaximum =
        outcome == RunOutcome::Aborted && m_impl->messages.ListMaximumReported();
    // Any other ending empties the advice, so that of an earlier run does not linger.
    m_impl->advice = m_impl->hitListMaximum ? run.Advice() : ListMaximumAdvice{};
    return outcome;
}

void ScanEngine::Stop() {
    // Called from another thread: reads nothing that the run writes but atomics, and posts
    // under the message locks.
    m_impl->messages.PostFromOtherThread("Stopping Zentrel...Please Wait");
    m_impl->context.SetStopped();
}

void ScanEngine::MessageHandler(bool debugMode, const std::string& messageText) {
    m_impl->messages.MessageHandler(debugMode, messageText);
}

void ScanEngine::ReportListMaximum(const std::string& name) {
    m_impl->messages.ReportListMaximum(name);
}

platform::Retrieval ScanEngine::RetrieveFile(bool isStartFile) {
    return m_impl->retrieval.RetrieveFile(isStartFile);
}

void ScanEngine::GetDirectory() { m_impl->directories.GetDirectory(); }
std::string ScanEngine::TakePage() { return m_impl->retrieval.TakePage(); }

void ScanEngine::Trace(std::string msg) { m_impl->trace.Trace(std::move(msg)); }

void ScanEngine::SaveTrace(const std::filesystem::path& file) { m_impl->trace.SaveTrace(file); }

void ScanEngine::DirItem(const std::string& item) { m_impl->directories.DirItem(item); }

void ScanEngine::FtpReply(const std::string& line) { m_impl->trace.FtpReply(line); }

bool ScanEngine::HitListMaximum() const { return m_impl->hitListMaximum; }

const ListMaximumAdvice& ScanEngine::StopAdvice() const { return m_impl->advice; }

}  // namespace zentrel::scan
