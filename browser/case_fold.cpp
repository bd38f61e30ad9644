/*
 * Folds the letter case of UTF-8 names. needsFolding() looks for a non-ASCII character that the
 * run table changes, and folded() builds the folded copy; both walk the bytes the same way,
 * decoding with decodeAt() and mapping with foldCodePoint(). ASCII capitals go through byteTable()
 * instead, so needsFolding() is false for "ABC" while folded() still gives "abc". Bytes that are
 * no valid UTF-8 are kept and stepped over one at a time.
 */
#include "case_fold.h"

#include "case_fold_table.h"
#include "path_form.h"

#include <algorithm>

namespace dk::casefold {

namespace {

struct Decoded
{
    char32_t code;
    std::size_t length; // 0 when the bytes at the place are no valid UTF-8
};

// The strict UTF-8 reading: no overlong forms, no surrogates, nothing past U+10FFFF.
Decoded decodeAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    // C3 84 has lead 0xC3, which leaves 3; the next byte adds 4, giving (3 << 6) | 4 = 0xC4. C0
    // and C1 could only begin overlong forms. ASCII also ends in length 0, so callers handle it
    // themselves.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    // Must come before the loop, which reads the following bytes without a bounds check.
    if (at + length > text.size())
        return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {0, 0};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // E0 9F BF decodes to 0x7FF, below the 0x800 that three bytes must reach, so it is refused as
    // overlong.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {0, 0};
    return {code, length};
}

void appendUtf8(char32_t code, std::string& out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

const std::array<unsigned char, 256>& byteTable()
{
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> ascii{};
        for (int c = 0; c < 256; ++c)
            ascii[static_cast<std::size_t>(c)] =
                static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        return ascii;
    }();
    return table;
}

char32_t foldCodePoint(char32_t c)
{
    const FoldRun* end = kFoldRuns + kFoldRunCount;
    // Finds the first run that starts after c, so the one before it is the only candidate. This
    // relies on the runs being sorted by their first code.
    const FoldRun* run = std::upper_bound(
        kFoldRuns, end, c, [](char32_t code, const FoldRun& r) { return code < r.first; });
    if (run == kFoldRuns)
        return c;
    --run;
    // With a step of 2 from 0x100, 0x102 belongs to the run and 0x101 stays as it is.
    if (c > run->last || (c - run->first) % run->step != 0)
        return c;
    return static_cast<char32_t>(static_cast<std::int64_t>(c) + run->delta);
}

bool needsFolding(std::string_view name)
{
    if constexpr (!paths::kMultiByteNames)
        return false;
    for (std::size_t i = 0; i < name.size();) {
        if (static_cast<unsigned char>(name[i]) < 0x80) {
            ++i;
            continue;
        }
        const Decoded at = decodeAt(name, i);
        // Moving on by one byte lets a valid character right after a broken one still be found.
        if (at.length == 0) {
            ++i;
            continue;
        }
        if (foldCodePoint(at.code) != at.code)
            return true;
        i += at.length;
    }
    return false;
}

std::string folded(std::string_view name)
{
    const std::array<unsigned char, 256>& bytes = byteTable();
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        // An empty Decoded has length 0, which sends ASCII down the same single-byte path as
        // invalid bytes.
        const Decoded at = paths::kMultiByteNames && lead >= 0x80 ? decodeAt(name, i) : Decoded{};
        if (at.length == 0) {
            out += static_cast<char>(bytes[lead]);
            ++i;
            continue;
        }
        const char32_t small = foldCodePoint(at.code);
        if (small == at.code)
            out.append(name.substr(i, at.length));
        else
            appendUtf8(small, out);
        i += at.length;
    }
    return out;
}

} // namespace dk::casefold
