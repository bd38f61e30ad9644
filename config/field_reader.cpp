#include "field_reader.h"

#include <algorithm>

namespace dk {

namespace {

// Big enough that a file is read in few calls, small enough to stay out of the way.
constexpr std::size_t kPiece = 64 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

bool isNeitherBlankNorLineEnd(char c)
{
    return !isBlank(c) && !isLineEnd(c);
}

bool isDelimiter(char c)
{
    return c == ',' || isLineEnd(c);
}

bool isQuoteOrLineEnd(char c)
{
    return c == '"' || isLineEnd(c);
}

} // namespace

FieldReader::FieldReader(Source source) : m_source(std::move(source)) {}

FieldReader::FieldReader(std::string text) : m_buffer(std::move(text)), m_sourceEnded(true) {}

bool FieldReader::atEnd()
{
    start();
    skipBlanksAndLineEnds();
    return peek() < 0;
}

std::string FieldReader::next()
{
    start();
    skipBlanksAndLineEnds();
    std::string field;
    if (peek() == '"') {
        ++m_pos;
        take(&field, isQuoteOrLineEnd);
        if (peek() == '"')
            ++m_pos;
        // Whatever stands between the closing quote and the delimiter is no field.
        take(nullptr, isDelimiter);
    } else {
        take(&field, isDelimiter);
        while (!field.empty() && isBlank(field.back()))
            field.pop_back();
    }
    skipPastDelimiter();
    return field;
}

void FieldReader::start()
{
    if (m_started)
        return;
    m_started = true;
    if (fill(3) && m_buffer.compare(m_pos, 3, "\xEF\xBB\xBF") == 0)
        m_pos += 3;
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
        // Left uninitialised: the source writes what it has, and only the pages it writes
        // are touched (a piece set to zeros first was 16 page faults for a five-byte file).
        if (!m_piece)
            m_piece.reset(new char[kPiece]);
        const std::size_t got = std::min(m_source(m_piece.get(), kPiece), kPiece);
        m_buffer.append(m_piece.get(), got);
        m_sourceEnded = got == 0;
    }
    return true;
}

// The byte at the reading position, or -1 at the end of the text.
int FieldReader::peek()
{
    return fill(1) ? static_cast<unsigned char>(m_buffer[m_pos]) : -1;
}

// Moves past the bytes up to the first that `stops` accepts, or to the end of the text,
// appending them to `field` when there is one.
void FieldReader::take(std::string* field, bool (*stops)(char))
{
    while (fill(1)) {
        const auto begin = m_buffer.cbegin() + static_cast<std::ptrdiff_t>(m_pos);
        const auto end = std::find_if(begin, m_buffer.cend(), stops);
        if (field != nullptr)
            field->append(begin, end);
        m_pos = static_cast<std::size_t>(end - m_buffer.cbegin());
        if (m_pos < m_buffer.size())
            return;
    }
}

void FieldReader::skipBlanksAndLineEnds()
{
    take(nullptr, isNeitherBlankNorLineEnd);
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
