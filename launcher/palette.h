#pragma once

#include <string>

namespace dk {

struct PaletteSource
{
    std::string NamePart;
    std::string PaletteFile;
};

// The ZSNES save-state extension for the position of the picked slot entry:
// ".zst" for none picked (-1) or the first, ".zs1" to ".zs9" for the others.
std::string slotExtension(int position);

// The last separator of the short target and what follows it, less its last four
// characters (the dot and a three-letter extension); shorter than four, it stays whole.
// A target without a separator gives empty text. Characters are those of utf8.h: a
// sequence of strict UTF-8, else one byte.
std::string namePart(const std::string& ShortTarget);

// The palette save state of the sprite viewer: SaveStateDir, the name part and the slot's
// extension, joined with nothing inserted or removed.
PaletteSource derivePalette(const std::string& ShortTarget, int slotPosition,
                            const std::string& SaveStateDir);

} // namespace dk
