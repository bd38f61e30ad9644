#include "launcher/command_line.h"

namespace dk {

namespace {

const char* programOf(Tool tool)
{
    switch (tool) {
    case Tool::SpriteViewer:
        return "sv.exe";
    case Tool::BackgroundMapper:
        return "bgmapper.exe";
    case Tool::TileViewer:
        return "tmv.exe";
    }
    return "";
}

} // namespace

std::optional<Tool> toolNamed(const std::string& program)
{
    // The comparison is exact, letter case included: "SV.EXE" finds no tool.
    for (const Tool tool : {Tool::SpriteViewer, Tool::BackgroundMapper, Tool::TileViewer}) {
        if (program == programOf(tool))
            return tool;
    }
    return std::nullopt;
}

std::vector<std::string> toolPrograms()
{
    return {programOf(Tool::SpriteViewer), programOf(Tool::BackgroundMapper),
            programOf(Tool::TileViewer)};
}

ProcessCommand toolCommand(Tool tool, const std::string& ShortTarget)
{
    ProcessCommand command;
    command.program = programOf(tool);
    command.commandLine = command.program + " " + ShortTarget;
    command.arguments = {ShortTarget};
    return command;
}

ProcessCommand spriteViewerCommand(const std::string& ShortTarget, bool withPalette,
                                   const std::string& PaletteFile)
{
    ProcessCommand command = toolCommand(Tool::SpriteViewer, ShortTarget);
    if (withPalette) {
        // Both forms must grow together: "sv.exe A.ZST" becomes "sv.exe A.ZST -p P.ZS1", and the
        // items become {"A.ZST", "-p", "P.ZS1"}.
        command.commandLine += " -p " + PaletteFile;
        command.arguments.push_back("-p");
        command.arguments.push_back(PaletteFile);
    }
    return command;
}

ToolCommand clickCommand(Tool tool, const CommandSources& sources, const std::string& PaletteFile)
{
    ToolCommand command;
    // The cast assigns just the base part; the sources are filled in separately.
    static_cast<ProcessCommand&>(command) =
        tool == Tool::SpriteViewer
            ? spriteViewerCommand(sources.ShortTarget, sources.withPalette, PaletteFile)
            : toolCommand(tool, sources.ShortTarget);
    command.sources = sources;
    return command;
}

} // namespace dk
