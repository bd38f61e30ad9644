#pragma once

#include "host/os.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a DOS tool is started in DOSBox, as plain values that every host lays out with its
// own means: a private folder whose entries have 8.3 names of DuneKite's choosing and lead
// to the tool's folder and to the files meant; DOSBox started in that folder with relative
// mounts only, so that no host path ever stands in a DOS command.
namespace dk {

// Told from the program file's name: "dosbox-x", "dosbox-staging", else the classic one.
DosBoxFlavour dosBoxFlavour(std::string_view programFile);
// What the place it was found in says (an installer's folder), else its name.
DosBoxFlavour dosBoxFlavour(const DosBox& dosBox);

// What the start is made of, in host paths; every path absolute.
struct DosStartRequest
{
    std::string toolFolder;             // the folder that holds the tool: DOSBox's C:
    std::string program;                // the tool as its command line names it ("sv.exe")
    std::string target;                 // the file or, ending in a separator, the folder
                                        // meant; empty: no target argument
    std::optional<std::string> palette; // the palette file, whether it exists or not
    DosBoxFlavour flavour = DosBoxFlavour::classic;
    bool userSettings = false; // the user keeps DOSBox settings of their own
    // The private folder lies inside the tool's folder, which is then mounted as "..", not
    // through a link: for a host that can make no link to a folder (Windows under Wine).
    bool insideToolFolder = false;
};

struct DosStartPlan
{
    std::vector<FolderEntry> entries;   // in the order they are made
    std::vector<std::string> arguments; // DOSBox's, after its own name, started in the folder
    std::string dosCommand;             // the tool's command line inside DOSBox
    std::string dosTarget;              // the target's DOS path; empty for none
    std::string dosPalette;             // the palette's DOS path; empty for none
    // What DOSBox itself may leave in the folder it was started in (0.74 for Windows writes
    // its console output there): removed with the entries, as files.
    std::vector<FolderEntry> leftByDosBox;
};

// The folder that DOSBox mounts as C:, and the one that holds the links to the files,
// mounted as D:; the private folder's entries.
inline constexpr const char* kToolDrive = "C";
inline constexpr const char* kFilesDrive = "D";
// The settings file of ours that DOSBox reads after the user's: it sets nothing.
inline constexpr const char* kDosBoxSettings = "dunekite.conf";

// A valid DOS name (8.3, upper case, of A-Z, 0-9, "_" and "-", never a device's) for a host
// name, as close to it as those allow, unique among `taken`: the name's letters and digits,
// the base cut to 8 and the extension to 3, `fallback` for a base with none left, and "_2",
// "_3", ... at the end of the base where the name is taken.
std::string dosName(std::string_view hostName, std::string_view fallback,
                    const std::vector<std::string>& taken);

// The whole start: the entries, DOSBox's arguments and the DOS command line
// "C:\SV.EXE D:\GAME.SMC -p D:\GAME.ZST".
DosStartPlan planDosStart(const DosStartRequest& request);

} // namespace dk
