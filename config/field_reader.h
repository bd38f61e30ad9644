#pragma once

#include <cstddef>
#include <functional>
#include <memory>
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
    // Writes up to `capacity` bytes of the text to `buffer` and says how many; 0 at its
    // end. What it throws reaches the caller of atEnd() or next().
    using Source = std::function<std::size_t(char* buffer, std::size_t capacity)>;

    // Reads the text piece by piece: whatever its size, the reader holds one piece of it
    // and the field being read, never the whole text.
    explicit FieldReader(Source source);

    // Reads a text held whole in memory.
    explicit FieldReader(std::string text);

    // True when no field is left. May read ahead from the source.
    bool atEnd();

    // The next field; empty text when none is left.
    std::string next();

private:
    void start();
    bool fill(std::size_t wanted);
    int peek();
    void take(std::string* field, bool (*stops)(char));
    void skipBlanksAndLineEnds();
    void skipPastDelimiter();

    Source m_source;
    std::unique_ptr<char[]> m_piece; // what the source writes to
    std::string m_buffer; // bytes read from the source, from m_pos on not yet used
    std::size_t m_pos = 0;
    bool m_sourceEnded = false;
    bool m_started = false;
};

} // namespace dk
