#include "config/field_reader.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace dk {

namespace {

// Big enough that a file is read in few calls, small enough to stay out of the way.
constexpr std::size_t kPiece = 64 * 1024;

constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Where each scan stops, as bits of a table of the 256 byte values: a long field costs
// a lookup a byte, not a call.
enum Stop : unsigned char {
    kAtDelimiter = 1,              // a comma or a line end: the end of an unquoted field
    kAtQuoteOrLineEnd = 2,         // the end of a quoted field
    kAtNeitherBlankNorLineEnd = 4, // the start of the next field
};

constexpr std::array<unsigned char, 256> kStops = [] {
    std::array<unsigned char, 256> stops{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        if (c == ',' || isLineEnd(c))
            stops[byte] |= kAtDelimiter;
        if (c == '"' || isLineEnd(c))
            stops[byte] |= kAtQuoteOrLineEnd;
        if (!isBlank(c) && !isLineEnd(c))
            stops[byte] |= kAtNeitherBlankNorLineEnd;
    }
    return stops;
}();

bool startsWith(const std::string& text, std::string_view mark)
{
    return text.compare(0, mark.size(), mark) == 0;
}

} // namespace

FieldReader::FieldReader(Source source, std::size_t longest)
    : m_source(std::move(source)), m_longest(longest)
{
}

FieldReader::FieldReader(std::string text, std::size_t longest)
    : FieldReader(
          [text = std::move(text), given = std::size_t(0)](char* buffer,
                                                           std::size_t capacity) mutable {
              const std::size_t count = text.copy(buffer, capacity, given);
              given += count;
              return count;
          },
          longest)
{
}

bool FieldReader::atEnd()
{
    start();
    skipBlanksAndLineEnds();
    return peek() < 0;
}

FieldReader::Field FieldReader::next()
{
    start();
    skipBlanksAndLineEnds();
    Field field;
    if (peek() == '"') {
        ++m_pos;
        take(&field, kAtQuoteOrLineEnd, false);
        if (peek() == '"')
            ++m_pos;
        // Whatever stands between the closing quote and the delimiter is no field.
        take(nullptr, kAtDelimiter, false);
    } else {
        take(&field, kAtDelimiter, true);
        while (field.whole && !field.text.empty() && isBlank(field.text.back()))
            field.text.pop_back();
    }
    skipPastDelimiter();
    return field;
}

FieldReader::Encoding FieldReader::encoding()
{
    start();
    return m_encoding;
}

// Reads the first bytes of the text, enough to tell its encoding by its mark.
void FieldReader::start()
{
    if (m_started)
        return;
    m_started = true;
    std::string head;
    while (head.size() < 3) {
        const std::size_t got = readPiece();
        if (got == 0)
            break;
        head.append(m_piece.get(), got);
    }
    std::size_t mark = 0;
    if (startsWith(head, "\xEF\xBB\xBF")) {
        m_encoding = Encoding::Utf8;
        mark = 3;
    } else if (startsWith(head, "\xFF\xFE")) {
        m_encoding = Encoding::Utf16;
        m_utf16.emplace(Utf16ToUtf8::ByteOrder::LittleEndian);
        mark = 2;
    } else if (startsWith(head, "\xFE\xFF")) {
        m_encoding = Encoding::Utf16;
        m_utf16.emplace(Utf16ToUtf8::ByteOrder::BigEndian);
        mark = 2;
    }
    append(head.data() + mark, head.size() - mark);
    if (m_sourceEnded && m_utf16)
        m_utf16->finish(m_buffer);
}

// Appends bytes of the text, as they came from the source, to what is left to read.
void FieldReader::append(const char* bytes, std::size_t count)
{
    if (m_utf16)
        m_utf16->append(bytes, count, m_buffer);
    else
        m_buffer.append(bytes, count);
}

// Lets the source write the next piece of the text to m_piece and says how many bytes it
// wrote; 0 at the end of the text, from then on without asking the source again.
std::size_t FieldReader::readPiece()
{
    if (m_sourceEnded)
        return 0;
    // Left uninitialised: the source writes what it has, and only the pages it writes
    // are touched (a piece set to zeros first was 16 page faults for a five-byte file).
    if (!m_piece)
        m_piece.reset(new char[kPiece]);
    const std::size_t got = std::min(m_source(m_piece.get(), kPiece), kPiece);
    m_sourceEnded = got == 0;
    return got;
}

// Makes `wanted` unused bytes available, reading from the source as needed; false when
// the text ends before.
bool FieldReader::fill(std::size_t wanted)
{
    while (m_buffer.size() - m_pos < wanted) {
        if (m_sourceEnded)
            return false;
        m_buffer.erase(0, m_pos);
        m_pos = 0;
        const std::size_t got = readPiece();
        append(m_piece.get(), got);
        if (got == 0 && m_utf16)
            m_utf16->finish(m_buffer);
    }
    return true;
}

// The byte at the reading position, or -1 at the end of the text.
int FieldReader::peek()
{
    return fill(1) ? static_cast<unsigned char>(m_buffer[m_pos]) : -1;
}

// Moves past the bytes up to the first where the scan `stop` ends, or to the end of the
// text, appending them to `field` when there is one, as far as it has room. Blanks past
// the room do not spoil a field whose trailing blanks are dropped anyway.
void FieldReader::take(Field* field, unsigned char stop, bool trailingBlanksDropped)
{
    const auto stops = [stop](char c) {
        return (kStops[static_cast<unsigned char>(c)] & stop) != 0;
    };
    while (fill(1)) {
        const auto begin = m_buffer.cbegin() + static_cast<std::ptrdiff_t>(m_pos);
        const auto end = std::find_if(begin, m_buffer.cend(), stops);
        if (field != nullptr && field->whole) {
            const std::size_t room = m_longest - field->text.size();
            const auto kept = begin + static_cast<std::ptrdiff_t>(
                                          std::min(static_cast<std::size_t>(end - begin), room));
            field->text.append(begin, kept);
            if (kept != end && !(trailingBlanksDropped && std::all_of(kept, end, isBlank)))
                field->whole = false;
        }
        m_pos = static_cast<std::size_t>(end - m_buffer.cbegin());
        if (m_pos < m_buffer.size())
            return;
    }
}

void FieldReader::skipBlanksAndLineEnds()
{
    take(nullptr, kAtNeitherBlankNorLineEnd, false);
}

void FieldReader::skipPastDelimiter()
{
    const int c = peek();
    if (c == ',' || c == '\n') {
        ++m_pos;
    } else if (c == '\r') {
        ++m_pos;
        if (peek() == '\n')
            ++m_pos;
    }
}

} // namespace dk
