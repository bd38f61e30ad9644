#pragma once

#include "browser/wildcard.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

// The order of names in the lists: ASCII letter case ignored, a name before the longer
// names it begins, and names equal but for case by their bytes, so that the order is
// the same on every run.
bool lessIgnoringCase(std::string_view a, std::string_view b);

// Names of one directory, sorted by lessIgnoringCase() and packed one after another in
// a single buffer: a hundred thousand names cost one allocation and their bytes, and
// scanning them runs through memory in order.
class NameTable
{
public:
    // Collects names as they are read, unsorted, into one growing buffer, so that a big
    // directory costs no string per name on its way into the table.
    class Builder
    {
    public:
        // The name is copied; names past 4 GB in all are left out.
        void append(std::string_view name);

        // Forgets the names, keeping the room.
        void clear() { m_bytes.size = m_ends.size = 0; }

        std::size_t size() const { return m_ends.size; }
        std::string_view operator[](std::size_t i) const
        {
            const std::uint32_t begin = i == 0 ? 0 : m_ends.data[i - 1];
            return std::string_view(m_bytes.data + begin, m_ends.data[i] - begin);
        }
        std::size_t byteCount() const { return m_bytes.size; }

    private:
        // Grown by realloc, which moves a big block by remapping its pages instead of
        // copying them into fresh ones: on a machine where page faults are dear, a
        // vector's doubling would touch twice the memory the names need.
        template <typename T> struct Growing
        {
            Growing() = default;
            Growing(const Growing&) = delete;
            Growing& operator=(const Growing&) = delete;
            ~Growing() { std::free(data); }
            void append(const T* items, std::size_t count);

            T* data = nullptr;
            std::size_t size = 0;
            std::size_t capacity = 0;
        };

        Growing<char> m_bytes;
        Growing<std::uint32_t> m_ends;
    };

    NameTable() = default;
    explicit NameTable(const Builder& names);
    explicit NameTable(const std::vector<std::string>& names);

    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }

    std::string_view operator[](std::size_t i) const
    {
        const std::uint32_t begin = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_bytes).substr(begin, m_ends[i] - begin);
    }

    // The name as the filter compares it: folded once here, when the table is made, for
    // the names that need more than the byte-by-byte folding the matcher does itself
    // (case_fold.h); the name itself for all others.
    std::string_view matchText(std::size_t i) const;

    // Appends to `rows` the positions of the names the matcher lets through, in order.
    void collectMatches(const wildcard::Matcher& matcher, std::vector<std::uint32_t>& rows) const;

    // Bytes held, for the memory figures.
    std::size_t capacityBytes() const
    {
        return m_bytes.capacity() + m_ends.capacity() * sizeof(std::uint32_t) +
               m_folded.capacity() + m_foldedEnds.capacity() * sizeof(FoldedEnd);
    }

private:
    struct FoldedEnd
    {
        std::uint32_t name; // its position in the table
        std::uint32_t end;  // where its folded form ends in m_folded
    };

    void foldWhereNeeded();
    std::string_view foldedAt(std::size_t k) const;

    std::string m_bytes;
    std::vector<std::uint32_t> m_ends; // where each name ends in m_bytes
    // Few names need folding of their own (letters beyond ASCII with another case), so
    // only theirs are kept, by position.
    std::string m_folded;
    std::vector<FoldedEnd> m_foldedEnds;
};

} // namespace dk
