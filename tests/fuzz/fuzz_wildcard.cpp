// The filter as the file list runs it (a name table that folds the name, the compiled
// matcher over it) against a deliberately plain matcher written here from the rules:
// recursion over pattern tokens and name characters, with a memo, on the folded pattern
// and name. Long patterns too: an input may ask for its pattern to be repeated up
// to the filter box's 32,767 characters; the matcher's work must then stay within what
// its states allow, whatever the pattern.
#include "browser/name_table.h"
#include "browser/wildcard.h"
#include "text/case_fold.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

unsigned char folded(unsigned char c)
{
    return dk::casefold::byteTable()[c];
}

constexpr std::size_t kFilterBoxLimit = 32767;

// The length of a strict UTF-8 sequence at name[i] (no overlong form, no surrogate,
// nothing past U+10FFFF), or 1 where none begins: decoded here on its own, by the ranges
// of the first two bytes.
std::size_t sequenceAt(std::string_view name, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(name[i + k]); };
    const unsigned char lead = at(0);
    std::size_t length = 1;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 1 || i + length > name.size() || at(1) < low || at(1) > high)
        return 1;
    for (std::size_t k = 2; k < length; ++k)
        if ((at(k) & 0xC0) != 0x80)
            return 1;
    return length;
}

// A name's characters: strict UTF-8 sequences, and each other byte on its own.
std::vector<std::string> characters(std::string_view name)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = sequenceAt(name, i);
        out.emplace_back(name.substr(i, length));
        i += length;
    }
    return out;
}

class PlainMatch
{
public:
    PlainMatch(std::string_view pattern, std::string_view name)
        : m_pattern(pattern), m_chars(characters(name)),
          m_memo((pattern.size() + 1) * (m_chars.size() + 1), -1)
    {
    }

    bool run() { return at(0, 0); }

private:
    // A "?" may match nothing when it and the "?"s after it reach a "." or the end.
    bool optional(std::size_t p) const
    {
        while (p < m_pattern.size() && m_pattern[p] == '?')
            ++p;
        return p == m_pattern.size() || m_pattern[p] == '.';
    }

    bool at(std::size_t p, std::size_t c)
    {
        signed char& memo = m_memo[p * (m_chars.size() + 1) + c];
        if (memo < 0)
            memo = compute(p, c) ? 1 : 0;
        return memo == 1;
    }

    bool compute(std::size_t p, std::size_t c)
    {
        if (p == m_pattern.size())
            return c == m_chars.size();
        const char token = m_pattern[p];
        const bool more = c < m_chars.size();
        if (token == '*')
            return at(p + 1, c) || (more && at(p, c + 1));
        if (token == '?')
            return (more && at(p + 1, c + 1)) || (optional(p) && at(p + 1, c));
        if (!more)
            return false;
        const std::string& ch = m_chars[c];
        if (p + ch.size() > m_pattern.size())
            return false;
        for (std::size_t j = 0; j < ch.size(); ++j) {
            const char t = m_pattern[p + j];
            if (t == '*' || t == '?' ||
                folded(static_cast<unsigned char>(t)) != folded(static_cast<unsigned char>(ch[j])))
                return false;
        }
        return at(p + ch.size(), c + 1);
    }

    std::string_view m_pattern;
    std::vector<std::string> m_chars;
    std::vector<signed char> m_memo;
};

bool plainSingle(std::string_view pattern, std::string_view name)
{
    if (PlainMatch(pattern, name).run())
        return true;
    // A pattern ending in ".*" also lists the names without that extension.
    if (pattern.size() > 2 && pattern.substr(pattern.size() - 2) == ".*")
        return plainSingle(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

bool plainList(std::string_view list, std::string_view name)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(list.find(';', start), list.size());
        std::string_view one = list.substr(start, end - start);
        while (!one.empty() && one.front() == ' ')
            one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ')
            one.remove_suffix(1);
        if (!one.empty() && plainSingle(one, name))
            return true;
        if (end == list.size())
            return false;
        start = end + 1;
    }
}

} // namespace

// One step per pattern byte and ';' compiled, and for a long list's index four more per
// pattern byte; for the index's one pass over the name two steps per byte and one per
// pattern whose piece it holds; then per pattern of the list, for each character at most
// the states between two "*" (never more than twice the bytes read plus three), one step
// per character and one to begin or to turn the name away.
std::uint64_t workBound(std::string_view patterns, std::string_view name)
{
    const std::uint64_t parts =
        1 + static_cast<std::uint64_t>(std::count(patterns.begin(), patterns.end(), ';'));
    const std::uint64_t n = name.size();
    return 5 * patterns.size() + 2 * parts + 3 * n + parts * ((n + 1) * (2 * n + 5) + 2);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // A first byte 0x01 asks for the pattern to be repeated up to the filter box's limit.
    const bool repeat = !input.empty() && input.front() == '\x01';
    if (repeat)
        input.remove_prefix(1);
    const std::size_t cut = input.find('\0');
    if (cut == std::string_view::npos)
        return 0;
    std::string patterns(input.substr(0, cut));
    const std::string_view name = input.substr(cut + 1);
    if (name.empty() || patterns.empty())
        return 0; // listings hold no empty names
    if (repeat) {
        const std::string piece = patterns;
        while (patterns.size() + piece.size() <= kFilterBoxLimit)
            patterns += piece;
    }

    const dk::wildcard::Matcher matcher(patterns);
    const dk::NameTable table(std::vector<std::string>{std::string(name)});
    std::vector<std::uint32_t> rows;
    table.collectMatches(matcher, rows);
    const bool compiled = !rows.empty();
    if (matcher.steps() > workBound(patterns, table.matchText(0)))
        std::abort();
    if (matcher.heldBytes() > 64 * patterns.size() + 65536)
        std::abort();
    // The plain matcher's memo and recursion grow with the pattern times the name.
    if (patterns.size() * (name.size() + 1) <= (std::size_t{1} << 22) && patterns.size() <= 4096) {
        const std::string foldedPatterns = dk::casefold::folded(patterns);
        if (compiled != plainList(foldedPatterns, dk::casefold::folded(name)))
            std::abort();
    }
    return 0;
}
