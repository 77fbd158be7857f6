#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/Program.h"
#include "platform/RunServices.h"

namespace zentrel::fuzz {

/// Stands in for the scan engine under reference extraction: each retrieval delivers the next
/// of the files the fuzz input carries, whatever its name, so chains of map files are easy to
/// reach. Messages are built by the extractor and dropped here.
class MemoryServices : public platform::RunServices {
public:
    explicit MemoryServices(const common::Program& program) : m_program(program) {}

    void MessageHandler(bool, const std::string&) override {}
    void ReportListMaximum(const std::string&) override {}
    platform::Retrieval RetrieveFile(bool) override {
        if (m_program.state.AbortFlag) return platform::Retrieval::Stopped;
        if (m_next == files.size()) return platform::Retrieval::Unreadable;
        m_taken = m_next++;
        return platform::Retrieval::Fetched;
    }
    std::string TakePage() override { return m_taken < files.size() ? files[m_taken] : ""; }

    /// The files that retrievals deliver, in order.
    std::vector<std::string> files;

private:
    const common::Program& m_program;
    std::size_t m_next = 0;
    std::size_t m_taken = static_cast<std::size_t>(-1);
};

}  // namespace zentrel::fuzz
