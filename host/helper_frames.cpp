#include "host/helper_frames.h"

#include <cstdint>

namespace dk::frames {

namespace {

constexpr std::size_t kHeader = 5;

} // namespace

void append(std::string& out, char kind, std::string_view data)
{
    const auto length = static_cast<std::uint32_t>(data.size());
    out.push_back(kind);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((length >> shift) & 0xff));
    out.append(data);
}

void Reader::feed(const char* bytes, std::size_t count)
{
    // What was handed out goes before more comes, so the buffer holds at most one frame
    // and a piece.
    m_buffer.erase(0, m_read);
    m_read = 0;
    m_buffer.append(bytes, count);
}

bool Reader::next(char& kind, std::string_view& data)
{
    if (m_buffer.size() - m_read < kHeader)
        return false;
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= static_cast<std::uint32_t>(static_cast<unsigned char>(
                      m_buffer[m_read + 1 + static_cast<std::size_t>(i)]))
                  << (8 * i);
    if (m_buffer.size() - m_read - kHeader < length)
        return false;
    kind = m_buffer[m_read];
    data = std::string_view(m_buffer).substr(m_read + kHeader, length);
    m_read += kHeader + length;
    return true;
}

} // namespace dk::frames
