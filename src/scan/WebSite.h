#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "WebCrawl.h"
#include "common/Program.h"
#include "platform/FtpClient.h"
#include "platform/HttpClient.h"

namespace zentrel::scan {

/// Web mode's host: the live site crawled over HTTP(S) when it connects, then listed and read
/// as a remote host is, so the run files it as it files any other. Its listing holds the
/// site's addresses that answered 2xx and, with WEB_FILES, the files of that folder; a
/// file's bytes are the body the server sent (or the folder's file that was not asked for).
class WebSite : public platform::FtpXCtl {
public:
    WebSite(common::Program& program, platform::HttpClient& http);

    /// What the server sent for path: a page, a stylesheet, or anything else; nullopt for an
    /// address it did not serve or was not asked for.
    std::optional<WebItem::Type> TypeOf(const std::string& path) const;
    /// What the run should note: redirects, and addresses served that the host lacks.
    const std::vector<std::string>& Notes() const { return m_notes; }

    void SetEvents(platform::FtpEvents* events) override { m_events = events; }
    void SetStopFlag(const std::atomic<bool>* stop) override { m_stop = stop; }
    void SetTransferMaximum(std::int64_t bytes) override { m_transferMaximum = bytes; }
    void SetLowSpeedFloor(std::int64_t bytes) override { m_lowSpeedBytes = bytes; }
    void SetFtpNoPassive(bool) override {}
    void SetFtpHost(const std::string&) override {}
    void SetFtpPort(std::int16_t) override {}
    void SetFtpUser(const std::string&) override {}
    void SetFtpPassword(const std::string&) override {}
    void SetFtpAccount(const std::string&) override {}
    /// Crawls the site; a server fault raises WebCrawlAbort.
    void FtpConnect() override;
    void SetNumericOptions(std::int32_t, std::int16_t) override {}
    std::int16_t FtpConnected() override { return m_connected ? 1 : 0; }
    void FtpList(const std::string& directory) override;
    void FtpList() override { FtpList("/"); }
    void SetFtpFileMask(const std::string&) override {}
    std::string FtpGetBytes(const std::string& hostPath) override;
    void FtpDeleteFile(const std::string& hostPath) override;
    void FtpRemoveDirectory(const std::string& hostPath) override;
    void FtpDisconnect() override { m_connected = false; }
    std::int32_t FtpOperation() override { return 0; }
    bool FtpIsDirectory(const std::string& path) override;

private:
    struct Entry {
        std::int64_t size = 0;
        /// The body kept from the crawl, or nullptr for a file of WEB_FILES not asked for.
        const WebItem* item = nullptr;
    };
    /// Lists the files of WEB_FILES (a local folder) by site path.
    void ReadHostFiles();
    /// Lists what the crawl found beside the host's files.
    void List(WebCrawlResult& crawl);
    /// The listed name of an address ending in "/": its index page on the host or among
    /// what was crawled, else the first index name.
    std::string IndexName(const std::string& folder) const;
    void AddFile(const std::string& path, Entry entry);

    common::Program& m_program;
    platform::HttpClient& m_http;
    platform::FtpEvents* m_events = nullptr;
    const std::atomic<bool>* m_stop = nullptr;
    std::int64_t m_transferMaximum = 0;
    std::int64_t m_lowSpeedBytes = 1;
    bool m_connected = false;
    WebCrawlResult m_crawl;
    std::filesystem::path m_hostFolder;
    std::set<std::string> m_hostFiles;
    std::map<std::string, Entry> m_files;
    std::set<std::string> m_folders;
    /// Why each address asked was not served, read by the read-ahead's workers too.
    std::map<std::string, std::string> m_reasons;
    std::vector<std::string> m_notes;
};

}  // namespace zentrel::scan
