#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a character of a name is, for every part of DuneKite that counts them (the filter's
// "?", its case folding, the palette's name part). Names are UTF-8 on every host: Windows
// names come in through the wide calls. A character is one sequence of strict UTF-8 (no
// overlong form such as C0 80, no surrogate, nothing past U+10FFFF); any other byte is a
// character of its own, so that a name that is not text still has characters to count.
namespace dk::utf8 {

struct Decoded
{
    char32_t code = 0;
    std::size_t length = 0; // 0 when no valid sequence starts there
};

// Whether a sequence of a surrogate code point (U+D800 to U+DFFF) is a character. Strict
// UTF-8 has none; the Windows names take them (WTF-8), so that a lone surrogate, which NTFS
// allows in a name, comes back from UTF-8 to the same UTF-16 (host/windows/wide_text.h).
enum class Surrogates {
    Refused,
    Kept,
};

// The sequence that starts at text[at], which must be inside the text.
Decoded decodeAt(std::string_view text, std::size_t at,
                 Surrogates surrogates = Surrogates::Refused);

// The bytes of the character that starts at text[at]: its sequence, else 1.
inline std::size_t characterLength(std::string_view text, std::size_t at)
{
    if (static_cast<unsigned char>(text[at]) < 0x80)
        return 1;
    const std::size_t length = decodeAt(text, at).length;
    return length == 0 ? 1 : length;
}

// Writes the code point, which must be a valid one, in UTF-8 at `out`, which has room for
// four bytes, and returns the position after it: for readers that write a whole file's
// characters in place (the configuration's UTF-16). Out of line on purpose: inlined, it
// made the UTF-16 reader's loop longer (7% more instructions a unit, callgrind).
char* put(char32_t code, char* out);

// Appends the code point, which must be a valid one, in UTF-8.
void append(char32_t code, std::string& out);

} // namespace dk::utf8
