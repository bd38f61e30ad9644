#pragma once

#include <array>

namespace dk {

// The filter box's entries: a five-character pattern field, " - ", a description.
// clang-format off: one entry a line, as the list shows them.
inline constexpr std::array<const char*, 7> kFilterEntries = {
    "*.*   - All Files",         "*.zs? - Zsnes SaveStates", "*.s?c - Snes Rom Files",
    "*.fig - Snes Rom Files",    "*.1   - Snes Rom Files",   "*.nes - Nes Rom Files",
    "*.gb? - GameBoy Rom Files",
};
// clang-format on

} // namespace dk
