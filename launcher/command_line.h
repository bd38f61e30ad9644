#pragma once

#include "os.h"

#include <string>

namespace dk {

enum class Tool {
    SpriteViewer,
    BackgroundMapper,
    TileViewer,
};

// The tool's command line: its file name, a blank and the short target, unquoted, and for
// the sprite viewer with a palette " -p " and the palette file. The same, split into
// program and argument items, for hosts where no shell may see it.
ProcessCommand toolCommand(Tool tool, const std::string& ShortTarget);
ProcessCommand spriteViewerCommand(const std::string& ShortTarget, bool withPalette,
                                   const std::string& PaletteFile);

} // namespace dk
