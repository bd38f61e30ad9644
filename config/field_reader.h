#pragma once

#include "config/utf16_text.h"
#include "host/path_form.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dk {

// Reads the fields of a text, first to last:
// - commas and line ends (LF, CR LF, CR) separate fields;
// - blanks and tabs in front of a field are skipped;
// - a field that begins with a double quote runs to the next double quote, or to the
//   end of its line when none follows; the quotes are not part of it;
// - any other field runs up to the next comma or line end, its trailing blanks dropped;
// - a blank line, and the line end at the end of the text, hold no field.
// The text's encoding is told by its start: a UTF-16 byte-order mark (FF FE little-endian,
// FE FF big-endian) means UTF-16 text, which is read as its UTF-8 (utf16_text.h says what
// becomes of units that stand for no character); a UTF-8 mark is dropped; any other text
// is read byte for byte, as written.
// A field is kept up to a limit, by default the most bytes a path can take on this host:
// whatever the size of the text, the reader holds one piece of it and no more of a field.
class FieldReader
{
public:
    // Writes up to `capacity` bytes of the text to `buffer` and says how many; 0 at its
    // end. What it throws reaches the caller of atEnd() or next().
    using Source = std::function<std::size_t(char* buffer, std::size_t capacity)>;

    struct Field
    {
        std::string text;  // the field, or its first `longest` bytes when it is longer
        bool whole = true; // false when the field was longer than `longest` bytes

        bool operator==(const Field&) const = default;
    };

    // Reads the text piece by piece, keeping no more than `longest` bytes of a field.
    explicit FieldReader(Source source, std::size_t longest = paths::kLongestPathBytes);

    // Reads a text held whole in memory.
    explicit FieldReader(std::string text, std::size_t longest = paths::kLongestPathBytes);

    // True when no field is left. May read ahead from the source.
    bool atEnd();

    // The next field; empty text when none is left.
    Field next();

    // What the text's start told of its encoding. May read ahead from the source.
    enum class Encoding {
        AsWritten, // no mark: the fields are the bytes as written
        Utf8,      // a UTF-8 mark: the fields are the bytes as written, and are UTF-8
        Utf16,     // a UTF-16 mark: the fields are the text's UTF-8
    };
    Encoding encoding();

private:
    void start();
    void append(const char* bytes, std::size_t count);
    std::size_t readPiece();
    bool fill(std::size_t wanted);
    int peek();
    void take(Field* field, unsigned char stop, bool trailingBlanksDropped);
    void skipBlanksAndLineEnds();
    void skipPastDelimiter();

    Source m_source;
    std::size_t m_longest;
    std::unique_ptr<char[]> m_piece; // what the source writes to
    std::string m_buffer;            // the text read so far, from m_pos on not yet used
    std::size_t m_pos = 0;
    Encoding m_encoding = Encoding::AsWritten;
    std::optional<Utf16ToUtf8> m_utf16; // set when the text is UTF-16
    bool m_sourceEnded = false;
    bool m_started = false;
};

} // namespace dk
