#include "launcher/tool_start.h"

#include "host/host.h"
#include "host/paths.h"
#include "launcher/dos_start_plan.h"
#include "launcher/wine_start_items.h"

namespace dk {

namespace {

// Wine, DOSBox and a link are handed whole paths: a PATH entry such as "." means nothing to
// them. Without a working directory a path stays as it is.
std::string absolute(const std::string& path, Host& host)
{
    if (path.empty() || paths::isAbsolute(path))
        return path;
    const std::optional<std::string> working = host.currentDirectory().path;
    return working ? paths::join(*working, path) : path;
}

std::string folderOf(const std::string& file)
{
    const std::size_t cut = file.find_last_of(paths::separator);
    if (cut == std::string::npos)
        return ".";
    return file.substr(0, paths::rootLength(file) > cut ? cut + 1 : cut);
}

bool startsThroughWine(ProgramKind kind, Host& host)
{
    return host.windowsProgramsNeedWine() &&
           (kind == ProgramKind::windows ||
            (kind == ProgramKind::windows16 && host.wineHas32BitPart()));
}

void sendToWine(const ToolCommand& command, const std::string& toolFile, Host& host)
{
    const std::string toolPath = absolute(toolFile, host);
    host.sendWineRequest(command.program, toolPath,
                         wineStartRequest({toolPath, command.program, command.sources}));
}

// The folder is laid out entry by entry; whatever fails, what was made of it goes again.
std::vector<FolderEntry> layOut(const DosStartPlan& plan, const std::string& folder, Host& host)
{
    std::vector<FolderEntry> made;
    try {
        for (const FolderEntry& entry : plan.entries) {
            host.makeEntry(folder, entry);
            made.push_back(entry);
        }
    } catch (const HostError&) {
        host.removeMade(folder, made);
        throw;
    }
    return made;
}

void startInDosBox(const ToolCommand& command, const std::string& toolFile, Host& host)
{
    const std::optional<DosBox> dosBox = host.findDosBox();
    if (!dosBox)
        throw DosBoxMissing(command.program);
    DosStartRequest request;
    request.toolFolder = folderOf(absolute(toolFile, host));
    request.program = command.program;
    request.target = absolute(command.sources.ShortTarget, host);
    if (command.sources.withPalette && !command.arguments.empty())
        request.palette = absolute(command.arguments.back(), host);
    request.flavour = dosBoxFlavour(*dosBox);
    request.userSettings = dosBox->userSettings;
    DosStartPlan plan = planDosStart(request);

    std::string folder = host.makePrivateFolder();
    std::vector<FolderEntry> made;
    try {
        made = layOut(plan, folder, host);
    } catch (const FolderLinkRefused&) {
        // No link to the tool's folder (Wine makes no junction; nor do FAT and most
        // shares): the private folder goes inside it instead and reaches it as "..".
        request.insideToolFolder = true;
        plan = planDosStart(request);
        folder = host.makePrivateFolderIn(request.toolFolder);
        try {
            made = layOut(plan, folder, host);
        } catch (const FolderLinkRefused&) {
            // What is left is the link to a folder handed over: only the tool's own needs none.
            throw FolderOutOfReach(command.program,
                                   paths::withoutTrailingSeparator(request.target));
        }
    }
    std::vector<FolderEntry> removed = made;
    removed.insert(removed.begin(), plan.leftByDosBox.begin(), plan.leftByDosBox.end());
    try {
        host.startInFolder(dosBox->program, plan.arguments, folder, removed);
    } catch (const HostError&) {
        host.removeMade(folder, made);
        throw;
    }
}

} // namespace

FoundTool findTool(const std::string& program, Host& host)
{
    FoundTool found;
    found.file = host.findProgram(program, [&](const std::string& file, bool executable) {
        const std::optional<FileStart> start = host.readFileStart(file, kProgramKindBytes);
        const ProgramKind kind =
            start ? programKind(start->bytes, start->size, paths::lastComponent(file))
                  : ProgramKind::native;
        if (kind == ProgramKind::native && !executable)
            return false;
        found.kind = kind;
        return true;
    });
    return found;
}

std::string firstWineTool(const std::vector<std::string>& programs, Host& host)
{
    for (const std::string& program : programs) {
        const FoundTool tool = findTool(program, host);
        if (!tool.file.empty() && startsThroughWine(tool.kind, host))
            return tool.file;
    }
    return {};
}

void startToolCommand(const ToolCommand& command, Host& host)
{
    const FoundTool tool = findTool(command.program, host);
    if (!tool.file.empty()) {
        switch (tool.kind) {
        case ProgramKind::dos:
            startInDosBox(command, tool.file, host);
            return;
        case ProgramKind::none:
            throw HostError("cannot start " + command.program + ": no program");
        case ProgramKind::windows16:
            if (!host.windowsProgramsNeedWine())
                throw SixteenBitLayerMissing(command.program);
            if (!host.wineHas32BitPart())
                throw Wine32Missing(command.program);
            [[fallthrough]];
        case ProgramKind::windows:
            if (startsThroughWine(tool.kind, host)) {
                sendToWine(command, tool.file, host);
                return;
            }
            break;
        case ProgramKind::native:
            break;
        }
    }
    host.startProcess(command, WindowStyle::Normal);
}

} // namespace dk
