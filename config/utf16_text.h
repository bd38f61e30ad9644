#pragma once

#include <cstddef>
#include <string>

namespace dk {

// Turns UTF-16 text, handed over in pieces of any size (a piece may end inside a code
// unit or between the two halves of a surrogate pair), into UTF-8.
//
// A code unit that stands for no character (a surrogate without its partner, or a lone
// byte left over at the end of the text) becomes a NUL byte. No path holds one, so a
// field that has one is never taken for a path, while a damaged comment line in front of
// the last field does no harm. U+FFFD in its place would turn a damaged file into a
// path that names some other directory, without a word.
class Utf16ToUtf8
{
public:
    enum class ByteOrder { LittleEndian, BigEndian };

    explicit Utf16ToUtf8(ByteOrder order);

    // Appends the UTF-8 of `count` more bytes of the text to `out`.
    void append(const char* bytes, std::size_t count, std::string& out);

    // The text has ended: appends what is left of a pair or a unit.
    void finish(std::string& out);

private:
    char16_t unitOf(unsigned char first, unsigned char second) const;

    // Writes what `unit` gives at `out` and returns the position after it; `high` is the
    // high surrogate waiting for its partner, 0 when none.
    static char* take(char16_t unit, char16_t& high, char* out);

    ByteOrder m_order;
    int m_firstByte = -1;         // the first byte of a unit whose second has not come yet
    char16_t m_highSurrogate = 0; // waiting for its low partner; 0 when none
};

} // namespace dk
