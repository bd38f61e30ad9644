#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dk {

// Cuts what a pipe to or from Wine's helper gives into lines, whatever the pieces: the
// helper reads its requests with it, the Linux program the helper's reports.
class WineStartLines
{
public:
    // Longer than any request of real paths; a longer line is dropped whole, so that a
    // line without end cannot take all memory.
    static constexpr std::size_t kLongestLine = 1 << 20;

    // The lines that the bytes complete, without their line feeds; the rest waits for
    // the next piece.
    std::vector<std::string> take(const char* bytes, std::size_t size);

private:
    std::string m_partial;
    bool m_dropping = false;
};

} // namespace dk
