#pragma once

#include <string>

namespace dk {

// Reads the fields of a text, first to last:
// - commas and line ends (LF, CR LF, CR) separate fields;
// - blanks and tabs in front of a field are skipped;
// - a field that begins with a double quote runs to the next double quote, or to the
//   end of its line when none follows; the quotes are not part of it;
// - any other field runs up to the next comma or line end, its trailing blanks dropped;
// - a blank line, and the line end at the end of the text, hold no field.
// Values are held as written, byte for byte; a UTF-8 byte-order mark at the start is
// dropped.
class FieldReader
{
public:
    explicit FieldReader(std::string text);

    // True when no field is left.
    bool atEnd() const;

    // The next field; empty text when none is left.
    std::string next();

private:
    void skipBlanksAndLineEnds();
    void skipPastDelimiter();

    std::string m_text;
    std::size_t m_pos = 0;
};

} // namespace dk
