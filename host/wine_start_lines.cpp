#include "host/wine_start_lines.h"

namespace dk {

std::vector<std::string> WineStartLines::take(const char* bytes, std::size_t size)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\n') {
            if (!m_dropping)
                lines.push_back(std::move(m_partial));
            // Needed after the move as well, which leaves the string's content unspecified.
            m_partial.clear();
            m_dropping = false;
        } else if (!m_dropping) {
            m_partial += bytes[i];
            if (m_partial.size() > kLongestLine) {
                m_partial.clear();
                m_dropping = true;
            }
        }
    }
    return lines;
}

} // namespace dk
