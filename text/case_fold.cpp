#include "text/case_fold.h"

#include "text/case_fold_table.h"
#include "text/utf8.h"

#include <algorithm>

namespace dk::casefold {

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
    // This finds the first run that starts after c, so only the run before it can hold c.
    const FoldRun* run = std::upper_bound(
        kFoldRuns, end, c, [](char32_t code, const FoldRun& r) { return code < r.first; });
    if (run == kFoldRuns)
        return c;
    --run;
    // With first 0x100, step 2 and delta 1, 0x102 becomes 0x103, while 0x101 leaves remainder 1
    // and stays.
    if (c > run->last || (c - run->first) % run->step != 0)
        return c;
    return static_cast<char32_t>(static_cast<std::int64_t>(c) + run->delta);
}

bool needsFolding(std::string_view name)
{
    for (std::size_t i = 0; i < name.size();) {
        if (static_cast<unsigned char>(name[i]) < 0x80) {
            ++i;
            continue;
        }
        const utf8::Decoded at = utf8::decodeAt(name, i);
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
        // ASCII keeps length 0 and so shares the branch of invalid bytes, which the byte table
        // leaves unchanged.
        const utf8::Decoded at = lead >= 0x80 ? utf8::decodeAt(name, i) : utf8::Decoded{};
        if (at.length == 0) {
            out += static_cast<char>(bytes[lead]);
            ++i;
            continue;
        }
        const char32_t small = foldCodePoint(at.code);
        if (small == at.code)
            out.append(name.substr(i, at.length));
        else
            utf8::append(small, out);
        i += at.length;
    }
    return out;
}

} // namespace dk::casefold
