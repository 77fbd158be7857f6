#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace zentrel::results {

/// Gathers the small pieces of a large output and hands them to a stream in blocks, so a
/// report of a million lines is never held whole in memory and costs no call per piece.
class BlockWriter {
public:
    explicit BlockWriter(std::ostream& out) : m_out(out) { m_block.reserve(kBlock + 4096); }
    ~BlockWriter() { Flush(); }
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    BlockWriter& operator<<(std::string_view text) {
        m_block += text;
        return Spill();
    }
    BlockWriter& operator<<(char c) {
        m_block += c;
        return Spill();
    }
    /// count copies of c.
    void Fill(std::size_t count, char c) {
        m_block.append(count, c);
        Spill();
    }
    /// The block being gathered, for writers that append to it directly (then Spill).
    std::string& Block() { return m_block; }
    /// Hands the block to the stream once it is large.
    BlockWriter& Spill() {
        if (m_block.size() >= kBlock) Flush();
        return *this;
    }
    /// Hands what was gathered to the stream.
    void Flush() {
        m_out.write(m_block.data(), static_cast<std::streamsize>(m_block.size()));
        m_block.clear();
    }

private:
    static constexpr std::size_t kBlock = std::size_t{64} * 1024;

    std::ostream& m_out;
    std::string m_block;
};

}  // namespace zentrel::results
