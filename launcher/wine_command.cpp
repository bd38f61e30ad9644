#include "launcher/wine_command.h"

#include "host/paths.h"
#include "launcher/command_line.h"
#include "launcher/palette.h"

#include <optional>

namespace dk {

WineHandOverRefused::WineHandOverRefused(WineRefusal refused)
    : HostError("Wine would take other files for " + refused.program), refusal(std::move(refused))
{
}

std::string lexicallyNormal(const std::string& unixPath)
{
    if (unixPath.empty() || unixPath.front() != '/')
        return unixPath;
    return paths::withoutDotComponents("/", std::string_view(unixPath).substr(1), '/');
}

WindowsDirectory windowsSaveStateDir(const std::string& SaveStateDir, const WineNames& wine)
{
    if (SaveStateDir.empty() || SaveStateDir.front() != '/')
        return {SaveStateDir, false};
    const std::string shortForm = wine.shortPathName(SaveStateDir).value_or(std::string());
    if (!shortForm.empty())
        return {shortForm, true};
    // Nothing there for Wine, not even under another letter case: the tool gets the form
    // Wine would open, as the palette path goes to it whether or not it exists.
    const std::string longForm = wine.dosPath(SaveStateDir);
    return {longForm.empty() ? SaveStateDir : longForm, false};
}

ProcessCommand windowsToolCommand(const WineStart& start, const WineNames& wine)
{
    const std::optional<Tool> tool = toolNamed(start.program);
    if (!tool)
        throw HostError("not a tool of ours: " + start.program);
    const CommandSources& sources = start.sources;
    WineRefusal refusal{start.program, {}};
    const auto checkHandOver = [&](const std::string& meant, const std::string& handed) {
        const std::string winesFile = wine.unixPath(handed);
        if (lexicallyNormal(winesFile) != lexicallyNormal(meant))
            refusal.paths.push_back({meant, winesFile});
    };

    // The tool first: it is what would run.
    const std::string program = wine.shortPathName(start.toolPath).value_or(std::string());
    if (program.empty())
        throw HostError("Wine has no name for " + start.toolPath);
    checkHandOver(start.toolPath, program);

    const std::string ShortTarget = wine.shortPathName(sources.ShortTarget).value_or(std::string());
    if (!ShortTarget.empty())
        checkHandOver(sources.ShortTarget, ShortTarget);
    ProcessCommand command;
    if (*tool == Tool::SpriteViewer) {
        const WindowsDirectory saveStateDir = windowsSaveStateDir(sources.SaveStateDir, wine);
        if (sources.withPalette && saveStateDir.exists)
            checkHandOver(sources.SaveStateDir, saveStateDir.path);
        const PaletteSource palette =
            derivePalette(ShortTarget, sources.slotPosition, saveStateDir.path);
        command = spriteViewerCommand(ShortTarget, sources.withPalette, palette.PaletteFile);
    } else {
        command = toolCommand(*tool, ShortTarget);
    }
    if (!refusal.paths.empty())
        throw WineHandOverRefused(std::move(refusal));
    command.program = program;
    return command;
}

} // namespace dk
