#include "field_reader.h"

namespace dk {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

} // namespace

FieldReader::FieldReader(std::string text) : m_text(std::move(text))
{
    if (m_text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        m_pos = 3;
}

bool FieldReader::atEnd() const
{
    for (std::size_t i = m_pos; i < m_text.size(); ++i) {
        if (!isBlank(m_text[i]) && !isLineEnd(m_text[i]))
            return false;
    }
    return true;
}

std::string FieldReader::next()
{
    skipBlanksAndLineEnds();
    std::string field;
    if (m_pos < m_text.size() && m_text[m_pos] == '"') {
        ++m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '"' && !isLineEnd(m_text[m_pos]))
            field += m_text[m_pos++];
        if (m_pos < m_text.size() && m_text[m_pos] == '"')
            ++m_pos;
        // Whatever stands between the closing quote and the delimiter is no field.
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && !isLineEnd(m_text[m_pos]))
            ++m_pos;
    } else {
        while (m_pos < m_text.size() && m_text[m_pos] != ',' && !isLineEnd(m_text[m_pos]))
            field += m_text[m_pos++];
        while (!field.empty() && isBlank(field.back()))
            field.pop_back();
    }
    skipPastDelimiter();
    return field;
}

void FieldReader::skipBlanksAndLineEnds()
{
    while (m_pos < m_text.size() && (isBlank(m_text[m_pos]) || isLineEnd(m_text[m_pos])))
        ++m_pos;
}

void FieldReader::skipPastDelimiter()
{
    if (m_pos >= m_text.size())
        return;
    if (m_text[m_pos] == ',') {
        ++m_pos;
        return;
    }
    if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n')
        ++m_pos;
    ++m_pos;
}

} // namespace dk
