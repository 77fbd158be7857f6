/*
 * Cuts the text of a settings or profile file into lines and fields, moving one cursor forward and
 * raising an error when a read starts at the end. The value readers drop the text before "="
 * without checking the key, so callers must read records in the order they were written.
 * UnstorableValue serves the writing side: it names values whose delimiters would break that
 * order.
 */
#include "RecordReader.h"

#include "common/NumberText.h"
#include "common/RunError.h"

namespace zentrel::settings {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

[[noreturn]] void PastEnd() {
    throw common::RunError(common::errors::kInputPastEnd, "Input past end of file");
}

}  // namespace

std::string RecordValue(const std::string& record) {
    // The first "=" splits the record, so a value may hold more of them: "#START_PATH=/a?b=c"
    // gives "/a?b=c".
    const std::size_t equals = record.find('=');
    return equals == std::string::npos ? record : record.substr(equals + 1);
}

std::string UnstorableValue(const std::string& name, const std::string& value) {
    const char* what = value.find(',') != std::string::npos               ? "a comma"
                       : value.find_first_of("\r\n") != std::string::npos ? "a line break"
                                                                          : nullptr;
    if (what == nullptr) return {};
    return name + " \"" + value + "\" holds " + what;
}

std::size_t RecordReader::SkipBlanks(std::size_t pos) const {
    while (pos < m_text.size() && IsBlank(m_text[pos])) ++pos;
    return pos;
}

bool RecordReader::IsLineEnd(std::size_t pos) const {
    return pos < m_text.size() && (m_text[pos] == '\r' || m_text[pos] == '\n');
}

void RecordReader::SkipLineEnd() {
    // "\r\n" counts as one line end, and so does a lone "\r" or "\n".
    if (m_pos < m_text.size() && m_text[m_pos] == '\r') ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == '\n') ++m_pos;
}

std::string RecordReader::ReadLine() {
    if (m_pos >= m_text.size()) PastEnd();
    std::size_t end = m_pos;
    while (end < m_text.size() && !IsLineEnd(end)) ++end;
    std::string line = m_text.substr(m_pos, end - m_pos);
    m_pos = end;
    SkipLineEnd();
    return line;
}

std::string RecordReader::ReadField() {
    m_pos = SkipBlanks(m_pos);
    if (m_pos >= m_text.size()) PastEnd();
    std::string field;
    if (m_text[m_pos] == '"') {
        // The search passes over commas and line ends, so a quoted field may hold both; without a
        // closing quote it takes the rest of the text.
        const std::size_t close = m_text.find('"', m_pos + 1);
        const std::size_t end = close == std::string::npos ? m_text.size() : close;
        field = m_text.substr(m_pos + 1, end - m_pos - 1);
        // Whatever follows the closing quote up to the delimiter is dropped.
        m_pos = end == m_text.size() ? end : end + 1;
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && !IsLineEnd(m_pos)) ++m_pos;
    } else {
        std::size_t end = m_pos;
        while (end < m_text.size() && m_text[end] != ',' && !IsLineEnd(end)) ++end;
        std::size_t last = end;
        while (last > m_pos && IsBlank(m_text[last - 1])) --last;
        field = m_text.substr(m_pos, last - m_pos);
        m_pos = end;
    }
    // One delimiter is consumed per field, so "a,,b" gives "a", "" and "b".
    if (m_pos < m_text.size() && m_text[m_pos] == ',') {
        ++m_pos;
    } else {
        SkipLineEnd();
    }
    return field;
}

std::string RecordReader::ReadSettingText() { return RecordValue(ReadField()); }

std::int16_t RecordReader::ReadSettingValue() { return common::LeadingInt16(ReadSettingText()); }

bool RecordReader::NextFieldStartsWith(const std::string& prefix) const {
    // At the end of the text the position equals the size, which compare allows, so a non-empty
    // prefix gives false instead of an exception.
    return m_text.compare(SkipBlanks(m_pos), prefix.size(), prefix) == 0;
}

}  // namespace zentrel::settings
