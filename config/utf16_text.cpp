#include "utf16_text.h"

namespace dk {

namespace {

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void putUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

Utf16ToUtf8::Utf16ToUtf8(ByteOrder order) : m_order(order) {}

void Utf16ToUtf8::append(const char* bytes, std::size_t count, std::string& out)
{
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (m_firstByte < 0) {
            m_firstByte = byte;
            continue;
        }
        const auto first = static_cast<unsigned>(m_firstByte);
        m_firstByte = -1;
        take(static_cast<char16_t>(m_order == ByteOrder::LittleEndian ? first | (byte << 8)
                                                                      : (first << 8) | byte),
             out);
    }
}

void Utf16ToUtf8::finish(std::string& out)
{
    if (m_highSurrogate != 0)
        out += '\0';
    if (m_firstByte >= 0)
        out += '\0';
    m_highSurrogate = 0;
    m_firstByte = -1;
}

void Utf16ToUtf8::take(char16_t unit, std::string& out)
{
    if (m_highSurrogate != 0) {
        const char16_t high = m_highSurrogate;
        m_highSurrogate = 0;
        if (isLowSurrogate(unit)) {
            putUtf8(0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(unit) - 0xDC00), out);
            return;
        }
        out += '\0'; // the high half had no partner; `unit` stands on its own
    }
    if (isHighSurrogate(unit))
        m_highSurrogate = unit;
    else if (isLowSurrogate(unit))
        out += '\0';
    else
        putUtf8(unit, out);
}

} // namespace dk
