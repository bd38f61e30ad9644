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
    std::vector<std::string> candidates;
    // A folder may tell letter case apart (per-folder case sensitivity, Wine): each
    // spelling the releases use is tried.
    for (const char* name : {"DOSBox.exe", "dosbox.exe", "dosbox-x.exe"})
        candidates.push_back(joined(places.programFolder, name));
    for (const std::string& folder : pathFolders(places.path))
        for (const char* name : {"dosbox.exe", "dosbox-x.exe"})
            candidates.push_back(joined(folder, name));
    for (const std::string* programFiles : {&places.programFilesX86, &places.programFiles})
        candidates.push_back(joined(*programFiles, "DOSBox-0.74-3\\DOSBox.exe"));
    for (const std::string* folder : {&places.stagingUser, &places.stagingMachine})
        candidates.push_back(joined(*folder, "dosbox.exe"));
    for (const std::string* folder : {&places.xUser, &places.xMachine})
        candidates.push_back(joined(*folder, "dosbox-x.exe"));
    candidates.push_back(joined(places.programFiles, "DOSBox Staging\\dosbox.exe"));
    candidates.push_back(joined(places.localAppData, "Programs\\DOSBox Staging\\dosbox.exe"));
    candidates.push_back(joined(places.systemDrive, "DOSBox-X\\dosbox-x.exe"));

    for (const std::string& program : candidates) {
        if (program.empty() || !isFile(program))
            continue;
        const std::string settings = joined(places.localAppData, "DOSBox\\dosbox-0.74-3.conf");
        return DosBox{program, isDosBoxX(program) || (!settings.empty() && isFile(settings))};
    }
    return std::nullopt;
}

} // namespace dk::dosbox
