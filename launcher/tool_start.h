#pragma once

#include "host/os.h"
#include "launcher/command_line.h"
#include "launcher/program_kind.h"

#include <string>
#include <vector>

namespace dk {

class Host;

// A tool that is a DOS program, found while there is no DOSBox to start it in.
class DosBoxMissing : public HostError
{
public:
    explicit DosBoxMissing(std::string toolName)
        : HostError("cannot start " + toolName + ": no DOSBox"), tool(std::move(toolName))
    {
    }

    std::string tool; // as its command line names it ("sv.exe")
};

// A tool that is a 16-bit Windows program, found while Wine cannot run it: it has no 32-bit
// part, or there is no Wine at all.
class Wine32Missing : public HostError
{
public:
    explicit Wine32Missing(std::string toolName)
        : HostError("cannot start " + toolName + ": no 32-bit Wine"), tool(std::move(toolName))
    {
    }

    std::string tool;
};

// A tool that is a 16-bit Windows program, found on Windows: 64-bit Windows runs none
// without a 16-bit layer of its own, which DuneKite does not look for.
class SixteenBitLayerMissing : public HostError
{
public:
    explicit SixteenBitLayerMissing(std::string toolName)
        : HostError("cannot start " + toolName + ": no 16-bit Windows"), tool(std::move(toolName))
    {
    }

    std::string tool;
};

// A DOS tool handed a folder (no file selected) other than its own, where no folder link
// can be made (FAT, most shares, Wine): DOSBox could reach that folder only by its host
// path, which no DOS command is given.
class FolderOutOfReach : public HostError
{
public:
    FolderOutOfReach(std::string toolName, std::string folderPath)
        : HostError("cannot start " + toolName + ": no link to " + folderPath),
          tool(std::move(toolName)), folder(std::move(folderPath))
    {
    }

    std::string tool;
    std::string folder;
};

// A tool file as the start finds it, and what it is.
struct FoundTool
{
    std::string file; // empty when there is none
    ProgramKind kind = ProgramKind::native;
};

// The file a tool's command line means, and its kind: the first file of that name, where
// the host looks, that it can run itself or that is a program of another system (which
// need not be executable: files unpacked from an archive seldom are). Safe on any thread
// the host's lookups are.
FoundTool findTool(const std::string& program, Host& host);

// The first of the programs found as one that starts through Wine (a Windows program, on a
// host that needs Wine for them); empty text for none.
std::string firstWineTool(const std::vector<std::string>& programs, Host& host);

// Starts the tool of a command line by what its file is: a Windows program, where the host
// needs Wine for it, goes to Wine's helper as a request built from the file found, the
// tool's name and what its command line was built from, so that the helper builds it again
// on Wine's short names; a 16-bit one too, where Wine can run it; a DOS program starts in
// DOSBox, in a private folder laid out by planDosStart(); a file that is no program does
// not start; any other is started by the host as built. Throws what the host raises:
// HostError when the tool cannot be found or started, WineMissing when Wine or its helper
// is not there; and DosBoxMissing, Wine32Missing or SixteenBitLayerMissing.
void startToolCommand(const ToolCommand& command, Host& host);

} // namespace dk
