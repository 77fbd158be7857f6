#pragma once

#include <cstdint>
#include <string>

namespace zentrel::settings {

/// Reads the records of a settings or profile file one delimited field at a time.
/// Every read past the end of the text raises RunError (input past end of file).
class RecordReader {
public:
    explicit RecordReader(std::string text) : m_text(std::move(text)) {}

    /// The next line, whole, without its line end.
    std::string ReadLine();
    /// The next delimited field: blanks skipped, up to the line end or the first comma; a
    /// field that begins with a double quote runs to the closing quote.
    std::string ReadField();
    /// The value of the next record: the text after the first "=" (the whole field without one).
    std::string ReadSettingText();
    /// The value of the next record as a rounded 16-bit number; RunError when out of range.
    std::int16_t ReadSettingValue();
    /// True when the next field begins with prefix (blanks skipped); nothing is consumed.
    bool NextFieldStartsWith(const std::string& prefix) const;

private:
    std::size_t SkipBlanks(std::size_t pos) const;
    bool IsLineEnd(std::size_t pos) const;
    void SkipLineEnd();

    std::string m_text;
    std::size_t m_pos = 0;
};

/// The text after the first "=" of a record, or the record whole when it has none.
std::string RecordValue(const std::string& record);
/// Why value cannot be stored as a record's value and read back as written, naming it:
/// name "value" holds a comma (it ends the field early) or a line break (it ends the record),
/// either of which shifts every later record; "" when value reads back as written.
std::string UnstorableValue(const std::string& name, const std::string& value);

}  // namespace zentrel::settings
