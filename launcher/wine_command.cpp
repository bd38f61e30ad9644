#include "wine_command.h"

#include "command_line.h"
#include "palette.h"

#include <optional>

namespace dk {

std::string windowsSaveStateDir(const std::string& SaveStateDir, const WineNames& wine)
{
    if (SaveStateDir.empty() || SaveStateDir.front() != '/')
        return SaveStateDir;
    std::string windowsDir = GetShortFileName(SaveStateDir, wine.shortPathName);
    if (windowsDir.empty())
        windowsDir = wine.dosPath(SaveStateDir);
    return windowsDir.empty() ? SaveStateDir : windowsDir;
}

ProcessCommand windowsToolCommand(const WineStart& start, const WineNames& wine)
{
    const std::optional<Tool> tool = toolNamed(start.program);
    if (!tool)
        throw HostError("not a tool of ours: " + start.program);
    const CommandSources& sources = start.sources;

    const std::string ShortTarget = GetShortFileName(sources.ShortTarget, wine.shortPathName);
    ProcessCommand command;
    if (*tool == Tool::SpriteViewer) {
        const PaletteSource palette = derivePalette(
            ShortTarget, sources.slotPosition, windowsSaveStateDir(sources.SaveStateDir, wine));
        command = spriteViewerCommand(ShortTarget, sources.withPalette, palette.PaletteFile);
    } else {
        command = toolCommand(*tool, ShortTarget);
    }

    command.program = GetShortFileName(start.toolPath, wine.shortPathName);
    if (command.program.empty())
        throw HostError("Wine has no name for " + start.toolPath);
    return command;
}

} // namespace dk
