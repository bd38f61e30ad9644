#include "config/utf16_text.h"

#include "text/utf8.h"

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

} // namespace

Utf16ToUtf8::Utf16ToUtf8(ByteOrder order) : m_order(order) {}

void Utf16ToUtf8::append(const char* bytes, std::size_t count, std::string& out)
{
    // Written in place: at most three bytes for each unit, and a NUL for a pending half.
    const std::size_t before = out.size();
    out.resize(before + (count / 2 + 2) * 3);
    char* at = out.data() + before;
    // The state in locals: stores through `at` could otherwise touch the members, as far
    // as the compiler knows, and it would reload them for every byte.
    char16_t high = m_highSurrogate;
    std::size_t i = 0;
    if (m_firstByte >= 0 && count > 0) {
        at = take(
            unitOf(static_cast<unsigned char>(m_firstByte), static_cast<unsigned char>(bytes[0])),
            high, at);
        m_firstByte = -1;
        i = 1;
    }
    for (; i + 1 < count; i += 2)
        at = take(
            unitOf(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1])),
            high, at);
    if (i < count)
        m_firstByte = static_cast<unsigned char>(bytes[i]);
    m_highSurrogate = high;
    out.resize(static_cast<std::size_t>(at - out.data()));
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

char16_t Utf16ToUtf8::unitOf(unsigned char first, unsigned char second) const
{
    return static_cast<char16_t>(m_order == ByteOrder::LittleEndian ? first | (second << 8)
                                                                    : (first << 8) | second);
}

char* Utf16ToUtf8::take(char16_t unit, char16_t& high, char* out)
{
    if (high != 0) {
        const char16_t pending = high;
        high = 0;
        if (isLowSurrogate(unit))
            return utf8::put(
                0x10000 + ((char32_t(pending) - 0xD800) << 10) + (char32_t(unit) - 0xDC00), out);
        *out++ = '\0'; // the high half had no partner; `unit` stands on its own
    }
    if (isHighSurrogate(unit)) {
        high = unit;
        return out;
    }
    if (isLowSurrogate(unit)) {
        *out++ = '\0';
        return out;
    }
    return utf8::put(unit, out);
}

} // namespace dk
