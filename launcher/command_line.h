#pragma once

#include "host/os.h"

#include <optional>
#include <string>
#include <vector>

namespace dk {

// What a tool's command line is built from. A tool that turns out to be a Windows program
// is started through Wine, where its command line is built again from these, on the short
// names Wine gives, as the Windows program builds it.
struct CommandSources
{
    std::string ShortTarget;
    bool withPalette = false;
    int slotPosition = -1;
    std::string SaveStateDir;
};

// A tool's command line, with what it was built from.
struct ToolCommand : ProcessCommand
{
    CommandSources sources;
};

enum class Tool {
    SpriteViewer,
    BackgroundMapper,
    TileViewer,
};

// The tool's command line: its file name, a blank and the short target, unquoted, and for
// the sprite viewer with a palette " -p " and the palette file. The same, split into
// program and argument items, for hosts where no shell may see it.
// The tool a command line names: "sv.exe", "bgmapper.exe" or "tmv.exe"; none for any
// other name.
std::optional<Tool> toolNamed(const std::string& program);
// The three tools' file names, as their command lines name them.
std::vector<std::string> toolPrograms();

ProcessCommand toolCommand(Tool tool, const std::string& ShortTarget);
ProcessCommand spriteViewerCommand(const std::string& ShortTarget, bool withPalette,
                                   const std::string& PaletteFile);

// The command line of a click on the tool's hotspot, carrying what it was built from
// (the sprite viewer's palette argument only when sources.withPalette), so that a tool
// that is a Windows program can have it built again under Wine.
ToolCommand clickCommand(Tool tool, const CommandSources& sources, const std::string& PaletteFile);

} // namespace dk
