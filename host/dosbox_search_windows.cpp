#include "host/dosbox_search_windows.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace dk::dosbox {

namespace {

// A folder that Windows gave nothing for yields no candidate: "\dosbox.exe" would be
// looked for at the root of the current drive.
std::string joined(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return {};
    const char last = folder.back();
    return folder + (last == '\\' || last == '/' ? "" : "\\") + name;
}

// PATH's entries as Windows' own search takes them: a quoted entry may hold ";".
std::vector<std::string> pathFolders(const std::string& path)
{
    std::vector<std::string> folders;
    std::string folder;
    bool quoted = false;
    for (const char c : path) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            folders.push_back(std::move(folder));
            folder.clear();
        } else {
            folder.push_back(c);
        }
    }
    folders.push_back(std::move(folder));
    return folders;
}

bool isDosBoxX(const std::string& program)
{
    return program.size() >= 12 && program.compare(program.size() - 12, 12, "dosbox-x.exe") == 0;
}

} // namespace

std::optional<DosBox> findOnWindows(const WindowsPlaces& places, const IsFile& isFile)
{
    // Each candidate with what its place says of its flavour: a dosbox.exe in Staging's
    // folders is Staging; elsewhere the name tells.
    std::vector<std::pair<std::string, std::optional<DosBoxFlavour>>> candidates;
    const auto add = [&](std::string program, std::optional<DosBoxFlavour> flavour = {}) {
        candidates.emplace_back(std::move(program), flavour);
    };
    // A folder may tell letter case apart (per-folder case sensitivity, Wine): each
    // spelling the releases use is tried.
    for (const char* name : {"DOSBox.exe", "dosbox.exe", "dosbox-x.exe"})
        add(joined(places.programFolder, name));
    for (const std::string& folder : pathFolders(places.path))
        for (const char* name : {"dosbox.exe", "dosbox-x.exe"})
            add(joined(folder, name));
    for (const std::string* programFiles : {&places.programFilesX86, &places.programFiles})
        add(joined(*programFiles, "DOSBox-0.74-3\\DOSBox.exe"));
    for (const std::string* folder : {&places.stagingUser, &places.stagingMachine})
        add(joined(*folder, "dosbox.exe"), DosBoxFlavour::staging);
    for (const std::string* folder : {&places.xUser, &places.xMachine})
        add(joined(*folder, "dosbox-x.exe"));
    // Staging's installers put it on the system drive ("dosbox-staging" in earlier ones).
    for (const char* folder : {"DOSBox Staging", "dosbox-staging"})
        add(joined(places.systemDrive, std::string(folder) + "\\dosbox.exe"),
            DosBoxFlavour::staging);
    add(joined(places.programFiles, "DOSBox Staging\\dosbox.exe"), DosBoxFlavour::staging);
    add(joined(places.localAppData, "Programs\\DOSBox Staging\\dosbox.exe"),
        DosBoxFlavour::staging);
    add(joined(places.systemDrive, "DOSBox-X\\dosbox-x.exe"));

    for (const auto& [program, flavour] : candidates) {
        if (program.empty() || !isFile(program))
            continue;
        const std::string settings = joined(places.localAppData, "DOSBox\\dosbox-0.74-3.conf");
        return DosBox{program, isDosBoxX(program) || (!settings.empty() && isFile(settings)),
                      flavour};
    }
    return std::nullopt;
}

} // namespace dk::dosbox
