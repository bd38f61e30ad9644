#pragma once

#include <cstdint>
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
    NameTable() = default;
    explicit NameTable(std::vector<std::string> names);

    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }

    std::string_view operator[](std::size_t i) const
    {
        const std::uint32_t begin = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_bytes).substr(begin, m_ends[i] - begin);
    }

    // Bytes held, for the memory figures.
    std::size_t capacityBytes() const
    {
        return m_bytes.capacity() + m_ends.capacity() * sizeof(std::uint32_t);
    }

private:
    std::string m_bytes;
    std::vector<std::uint32_t> m_ends; // where each name ends in m_bytes
};

} // namespace dk
