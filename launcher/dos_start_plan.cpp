#include "launcher/dos_start_plan.h"

#include "host/paths.h"

#include <algorithm>
#include <array>

namespace dk {

namespace {

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperCase(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upper);
    return result;
}

// The characters of a DOS name that DOSBox takes in every place: letters, digits, "_" and
// "-"; everything else (blanks, "%", quotes, brackets, bytes beyond ASCII) is left out.
std::string dosCharacters(std::string_view text, std::size_t most)
{
    std::string kept;
    for (const char c : text) {
        const char u = upper(c);
        if (kept.size() < most &&
            ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'))
            kept.push_back(u);
    }
    return kept;
}

// DOS opens a device for these bases, whatever the extension.
bool isDeviceName(const std::string& base)
{
    static const std::array<std::string_view, 6> plain = {"CON", "PRN",      "AUX",
                                                          "NUL", "EMMXXXX0", "XMSXXXX0"};
    if (std::find(plain.begin(), plain.end(), base) != plain.end())
        return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

std::string joined(const std::string& base, const std::string& extension)
{
    return extension.empty() ? base : base + "." + extension;
}

// One link in the files' folder, D:, for a host path; its DOS path. A folder's path ends
// in a separator, and so does its DOS path, as its short form would on Windows.
std::string linkFile(DosStartPlan& plan, std::vector<std::string>& taken, const std::string& path,
                     std::string_view fallback)
{
    const bool folder = path.size() > 1 && path.back() == paths::separator;
    const std::string stripped = folder ? paths::withoutTrailingSeparator(path) : path;
    const std::string name = paths::isRoot(stripped) ? "" : paths::lastComponent(stripped);
    const std::string dos = dosName(name, fallback, taken);
    taken.push_back(dos);
    plan.entries.push_back({paths::isRoot(stripped) || folder ? FolderEntry::Kind::folderLink
                                                              : FolderEntry::Kind::fileLink,
                            std::string(kFilesDrive) + "/" + dos, stripped});
    return std::string(kFilesDrive) + ":\\" + dos + (folder || paths::isRoot(stripped) ? "\\" : "");
}

std::vector<std::string> settingsArguments(const DosStartRequest& request)
{
    switch (request.flavour) {
    case DosBoxFlavour::staging:
        // Staging reads its user's settings under every other file, autoexec included, and
        // a dosbox.conf in the folder it starts in: the autoexec and that file stay out.
        return {"--nolocalconf", "--conf", kDosBoxSettings, "--noautoexec"};
    case DosBoxFlavour::x: {
        std::vector<std::string> arguments;
        if (request.userSettings)
            arguments.push_back("-userconf");
        for (const char* argument :
             {"-conf", kDosBoxSettings, "-noautoexec", "-nopromptfolder", "-fastlaunch"})
            arguments.push_back(argument);
        return arguments;
    }
    case DosBoxFlavour::classic:
        break;
    }
    // 0.74 reads the user's settings first only when told to, and then also writes its
    // defaults there when there are none: it is told to only when they exist. Ours come
    // after them; "-noautoexec" keeps out every autoexec, whose mounts would take C: first.
    // "-noconsole" is for Windows and is ignored elsewhere.
    std::vector<std::string> arguments;
    if (request.userSettings)
        arguments.push_back("-userconf");
    for (const char* argument : {"-conf", kDosBoxSettings, "-noautoexec", "-noconsole"})
        arguments.push_back(argument);
    return arguments;
}

} // namespace

DosBoxFlavour dosBoxFlavour(std::string_view programFile)
{
    const std::size_t cut = programFile.find_last_of("/\\");
    std::string name =
        upperCase(cut == std::string_view::npos ? programFile : programFile.substr(cut + 1));
    if (name.ends_with(".EXE"))
        name.resize(name.size() - 4);
    if (name == "DOSBOX-X")
        return DosBoxFlavour::x;
    if (name == "DOSBOX-STAGING")
        return DosBoxFlavour::staging;
    return DosBoxFlavour::classic;
}

DosBoxFlavour dosBoxFlavour(const DosBox& dosBox)
{
    return dosBox.flavour ? *dosBox.flavour : dosBoxFlavour(dosBox.program);
}

std::string dosName(std::string_view hostName, std::string_view fallback,
                    const std::vector<std::string>& taken)
{
    const std::size_t dot = hostName.find_last_of('.');
    const bool hasExtension = dot != std::string_view::npos && dot > 0;
    std::string base = dosCharacters(hasExtension ? hostName.substr(0, dot) : hostName, 8);
    const std::string extension = hasExtension ? dosCharacters(hostName.substr(dot + 1), 3) : "";
    if (base.empty())
        base = dosCharacters(fallback, 8);
    if (isDeviceName(base))
        base += "_";
    std::string name = joined(base, extension);
    for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++n) {
        const std::string suffix = "_" + std::to_string(n);
        name = joined(base.substr(0, std::min(base.size(), 8 - suffix.size())) + suffix, extension);
    }
    return name;
}

DosStartPlan planDosStart(const DosStartRequest& request)
{
    DosStartPlan plan;
    plan.entries.push_back({FolderEntry::Kind::file, kDosBoxSettings,
                            "# DuneKite sets nothing here: the user's DOSBox settings stay as they "
                            "are.\n# The drives and the tool come as -c commands.\n"});
    std::vector<std::string> commands;
    if (request.insideToolFolder) {
        commands.push_back("mount c ..");
    } else {
        plan.entries.push_back({FolderEntry::Kind::folderLink, kToolDrive, request.toolFolder});
        commands.push_back("mount c " + std::string(kToolDrive));
    }
    // No file selected in the tool's own folder, where no folder link can be made: that
    // folder is C: already.
    const bool targetIsToolFolder = request.insideToolFolder && request.target.size() > 1 &&
                                    request.target.back() == paths::separator &&
                                    paths::withoutTrailingSeparator(request.target) ==
                                        paths::withoutTrailingSeparator(request.toolFolder);
    if ((!request.target.empty() && !targetIsToolFolder) || request.palette) {
        plan.entries.push_back({FolderEntry::Kind::folder, kFilesDrive, ""});
        commands.push_back("mount d " + std::string(kFilesDrive));
    }
    std::vector<std::string> taken;
    if (targetIsToolFolder)
        plan.dosTarget = std::string(kToolDrive) + ":\\";
    else if (!request.target.empty())
        plan.dosTarget = linkFile(plan, taken, request.target, "TARGET");
    if (request.palette)
        plan.dosPalette = *request.palette == request.target
                              ? plan.dosTarget
                              : linkFile(plan, taken, *request.palette, "PALETTE");

    // Named with drive, folder and extension: DOS would run a built-in command or a .COM or
    // .BAT of the same name first.
    plan.dosCommand =
        std::string(kToolDrive) + ":\\" + upperCase(request.program) + " " + plan.dosTarget;
    if (request.palette)
        plan.dosCommand += " -p " + plan.dosPalette;
    for (const std::string& command : {std::string("c:"), plan.dosCommand, std::string("exit")})
        commands.push_back(command);

    plan.arguments = settingsArguments(request);
    if (request.flavour == DosBoxFlavour::classic)
        for (const char* name : {"stdout.txt", "stderr.txt"})
            plan.leftByDosBox.push_back({FolderEntry::Kind::file, name, ""});
    for (const std::string& command : commands) {
        plan.arguments.push_back("-c");
        plan.arguments.push_back(command);
    }
    return plan;
}

} // namespace dk
