#include "browser/name_table.h"

#include "text/case_fold.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace dk {

namespace {

// The order ignores ASCII letter case only, as the filter's byte table folds it.
const std::array<unsigned char, 256>& kFold = casefold::byteTable();

// A name's place in the sort: eight folded bytes of it as one number, and where it is.
struct Item
{
    std::uint64_t key;
    std::uint32_t index;
};

constexpr std::uint64_t kOnes = 0x0101010101010101;

// Eight bytes at once to lower case: a byte gets 0x20 where it is an ASCII capital.
std::uint64_t foldedWord(std::uint64_t bytes)
{
    const std::uint64_t low = bytes & (0x7F * kOnes);
    const std::uint64_t atLeastA = low + (0x80 - 'A') * kOnes;
    const std::uint64_t aboveZ = low + (0x7F - 'Z') * kOnes;
    const std::uint64_t capitals = atLeastA & ~aboveZ & ~bytes & (0x80 * kOnes);
    return bytes | (capitals >> 2);
}

std::uint64_t bigEndian(std::uint64_t word)
{
    if constexpr (std::endian::native == std::endian::big)
        return word;
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_bswap64(word);
#else
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i, word >>= 8)
        swapped = (swapped << 8) | (word & 0xFF);
    return swapped;
#endif
}

// Eight bytes of the name from the offset, folded, the first the most significant; past
// the end of the name zeros, which no name holds, so a name sorts before its extensions.
std::uint64_t chunkAt(std::string_view name, std::size_t offset)
{
    if (offset + 8 <= name.size()) {
        std::uint64_t word;
        std::memcpy(&word, name.data() + offset, 8);
        return bigEndian(foldedWord(word));
    }
    std::uint64_t key = 0;
    for (std::size_t j = 0; j < 8; ++j) {
        key <<= 8;
        if (offset + j < name.size())
            key |= kFold[static_cast<unsigned char>(name[offset + j])];
    }
    return key;
}

// Sorts the items of [begin, end), whose names agree in their first `offset` folded
// bytes, by numbers and not by string comparisons: a whole chunk of eight bytes at a
// time, going deeper only where the chunks tie. This keeps the sort of a big directory
// a few passes over compact items rather than a million calls that chase pointers.
void sortItems(std::vector<Item>& items, std::size_t begin, std::size_t end, std::size_t offset,
               const NameTable::Builder& names)
{
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = items.begin() + static_cast<std::ptrdiff_t>(end);
    if (offset > 0)
        for (auto it = first; it != last; ++it)
            it->key = chunkAt(names[it->index], offset);
    std::sort(first, last, [](const Item& a, const Item& b) { return a.key < b.key; });

    for (std::size_t run = begin; run < end;) {
        std::size_t runEnd = run + 1;
        while (runEnd < end && items[runEnd].key == items[run].key)
            ++runEnd;
        if (runEnd - run > 1) {
            if ((items[run].key & 0xFF) == 0) {
                // The names ended within this chunk: equal but for case.
                std::sort(items.begin() + static_cast<std::ptrdiff_t>(run),
                          items.begin() + static_cast<std::ptrdiff_t>(runEnd),
                          [&names](const Item& a, const Item& b) {
                              return names[a.index] < names[b.index];
                          });
            } else {
                sortItems(items, run, runEnd, offset + 8, names);
            }
        }
        run = runEnd;
    }
}

} // namespace

bool lessIgnoringCase(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = kFold[static_cast<unsigned char>(a[i])];
        const unsigned char y = kFold[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

template <typename T> void NameTable::Builder::Growing<T>::append(const T* items, std::size_t count)
{
    if (size + count > capacity) {
        // Room for a common directory at once, then doubling.
        const std::size_t wanted = std::max({size + count, 2 * capacity, 16384 / sizeof(T)});
        void* grown = std::realloc(data, wanted * sizeof(T));
        if (grown == nullptr)
            throw std::bad_alloc();
        data = static_cast<T*>(grown);
        capacity = wanted;
    }
    if (count > 0)
        std::memcpy(data + size, items, count * sizeof(T));
    size += count;
}

void NameTable::Builder::append(std::string_view name)
{
    // Offsets are 32 bits: a directory whose names pass 4 GB keeps what fits.
    constexpr std::size_t limit = std::numeric_limits<std::uint32_t>::max();
    if (m_bytes.size + name.size() > limit)
        return;
    m_bytes.append(name.data(), name.size());
    const auto end = static_cast<std::uint32_t>(m_bytes.size);
    m_ends.append(&end, 1);
}

NameTable::NameTable(const Builder& names)
{
    std::vector<Item> items(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        items[i] = {chunkAt(names[i], 0), static_cast<std::uint32_t>(i)};
    sortItems(items, 0, items.size(), 0, names);

    m_bytes.reserve(names.byteCount());
    m_ends.reserve(items.size());
    for (const Item& item : items) {
        m_bytes += names[item.index];
        m_ends.push_back(static_cast<std::uint32_t>(m_bytes.size()));
    }
    foldWhereNeeded();
}

NameTable::NameTable(const std::vector<std::string>& names)
{
    Builder builder;
    for (const std::string& name : names)
        builder.append(name);
    *this = NameTable(builder);
}

void NameTable::foldWhereNeeded()
{
    for (std::size_t i = 0; i < size(); ++i) {
        const std::string_view name = (*this)[i];
        if (!casefold::needsFolding(name))
            continue;
        m_folded += casefold::folded(name);
        m_foldedEnds.push_back(
            {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(m_folded.size())});
    }
}

std::string_view NameTable::foldedAt(std::size_t k) const
{
    const std::uint32_t begin = k == 0 ? 0 : m_foldedEnds[k - 1].end;
    return std::string_view(m_folded).substr(begin, m_foldedEnds[k].end - begin);
}

std::string_view NameTable::matchText(std::size_t i) const
{
    const auto found = std::lower_bound(
        m_foldedEnds.begin(), m_foldedEnds.end(), i,
        [](const FoldedEnd& entry, std::size_t name) { return entry.name < name; });
    if (found == m_foldedEnds.end() || found->name != i)
        return (*this)[i];
    return foldedAt(static_cast<std::size_t>(found - m_foldedEnds.begin()));
}

void NameTable::collectMatches(const wildcard::Matcher& matcher,
                               std::vector<std::uint32_t>& rows) const
{
    std::size_t folded = 0; // the next name with a folded form of its own
    for (std::size_t i = 0; i < size(); ++i) {
        std::string_view text;
        if (folded < m_foldedEnds.size() && m_foldedEnds[folded].name == i)
            text = foldedAt(folded++);
        else
            text = (*this)[i];
        if (matcher.matchesFolded(text))
            rows.push_back(static_cast<std::uint32_t>(i));
    }
}

} // namespace dk
