#pragma once

#include "host/os.h"

#include <functional>
#include <optional>
#include <string>

// Where DOSBox is looked for on Windows, as a decision over what the system says: pure, so
// that every order and every place is tested as a table on any host, the system's part
// (folders, PATH, registry values) read by the Windows host alone.
namespace dk::dosbox {

// What Windows says about the places DOSBox lives in, as UTF-8 paths; empty where it
// says nothing. The registry values are the folders the installers recorded.
struct WindowsPlaces
{
    std::string programFolder;   // the folder of dunekite.exe
    std::string path;            // PATH as it is, ";"-separated, entries perhaps quoted
    std::string programFilesX86; // FOLDERID_ProgramFilesX86
    std::string programFiles;    // FOLDERID_ProgramFiles
    std::string localAppData;    // FOLDERID_LocalAppData
    std::string systemDrive;     // "C:"
    std::string stagingUser;     // HKCU\Software\dosbox-staging, value Path
    std::string stagingMachine;  // HKLM\Software\dosbox-staging, value Path
    std::string xUser;           // HKCU\Software\DOSBox-X, value Path
    std::string xMachine;        // HKLM\Software\DOSBox-X, value Path
};

// Whether a regular file is at that path.
using IsFile = std::function<bool(const std::string& path)>;

// The DOSBox a DOS tool starts in: beside dunekite.exe (DOSBox.exe, dosbox.exe,
// dosbox-x.exe), then each folder of PATH in order (dosbox.exe, dosbox-x.exe), then
// DOSBox 0.74-3's install folder under Program Files (x86) and Program Files, then the
// folders DOSBox Staging's and DOSBox-X's installers recorded (the user's, then the
// machine's), then their default folders (Staging's installers use the system drive's
// "DOSBox Staging", earlier ones "dosbox-staging"). None when there is none. A dosbox.exe
// found in Staging's places is Staging. A DOSBox 0.74 keeps settings of its user's when its settings file in the local application data exists; the
// others read theirs only when asked, so they are asked always.
std::optional<DosBox> findOnWindows(const WindowsPlaces& places, const IsFile& isFile);

} // namespace dk::dosbox
