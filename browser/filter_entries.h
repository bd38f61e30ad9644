#pragma once

#include <array>

namespace dk {

// The filter box's entries: a five-character pattern field, " - ", a description; one a
// line, in the order of the list.
// clang-format off
inline constexpr std::array<const char*, 7> kFilterEntries = {
    "*.*   - All Files",
    "*.zs? - Zsnes SaveStates",
    "*.s?c - Snes Rom Files",
    "*.fig - Snes Rom Files",
    "*.1   - Snes Rom Files",
    "*.nes - Nes Rom Files",
    "*.gb? - GameBoy Rom Files",
};
// clang-format on

} // namespace dk
