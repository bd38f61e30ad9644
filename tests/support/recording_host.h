#pragma once

#include "host/os_host.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dk::test {

// The first bytes of the kinds of program a tool file can be, as short as their headers
// allow: a Windows program (a PE header), a 16-bit Windows one (an NE header for Windows)
// and a DOS one (a DOS header and nothing else).
std::string windowsProgramBytes();
std::string windows16ProgramBytes();
std::string dosProgramBytes();

// A host that records what DuneKite asks of it and can be told to fail. Message boxes,
// process starts and key sending are only recorded; short names, file reads and the
// list services are the real system's (OsHost), so fixtures in temp directories work.
class RecordingHost : public OsHost
{
public:
    // The styles as the numbers the design gives them, which the tests name.
    struct MessageBoxCall
    {
        std::string text;
        int style = 0;
        std::string title;
    };
    struct ProcessCall
    {
        ProcessCommand command;
        int windowStyle = 0;
    };

    // Every call in order, as "operation argument" ("readFile dunekite.ini").
    std::vector<std::string> calls;
    std::vector<MessageBoxCall> messageBoxes;
    std::vector<ProcessCall> processes;
    std::vector<std::string> sentKeys;
    // What each Wine start made ready named as the tool that needs it (empty: none); not in
    // `calls`.
    std::vector<std::string> preparedWineStarts;

    // Failure switches.
    bool failShortPathName = false;               // the query raises an error
    bool failStartProcess = false;                // the process start raises an error
    bool failReadFile = false;                    // the file read raises an error
    std::optional<std::string> shortFormOverride; // what the query gives for every path
    bool everyPathExists = false; // the query gives each path itself, as POSIX for a real one
    // Raises its own error from every process start instead of starting (a WineMissing).
    std::function<void(const ProcessCommand& command)> raiseOnStart;

    // Where every tool seems to lie, beginning with `toolBytes` (a Windows program unless
    // told otherwise) and executable or not. When unset, tools are looked for as the system
    // does.
    std::optional<std::string> toolDirectory;
    std::string toolBytes = windowsProgramBytes();
    bool toolsExecutable = false;
    // Whether Windows programs need Wine here: when unset, yes for the tools of
    // toolDirectory, else as the system says. And whether Wine runs 32-bit ones.
    std::optional<bool> needsWine;
    bool wine32 = false;
    // Each request line handed to Wine's helper (in `calls` as "sendWineRequest <tool>").
    std::vector<std::string> wineRequests;

    // The DOSBox found; none unless set.
    std::optional<DosBox> dosBox;
    // Each start in a private folder (in `calls` as "startInFolder <program>"), with the
    // entries made for it ("makeEntry <name>") and what was removed again ("removeMade <n>").
    struct FolderStart
    {
        std::string program;
        std::vector<std::string> arguments;
        std::string folder;
        std::vector<FolderEntry> made;
    };
    std::vector<FolderStart> folderStarts;
    std::optional<std::string> failEntry; // the entry of that name cannot be made
    bool refuseFolderLinks = false;       // no folder link can be made
    bool failStartInFolder = false;

    // Where the program seems to lie; where it really lies when unset.
    std::optional<std::string> programDirectoryOverride;

    // Runs inside messageBox(), as the box would be open.
    std::function<void(const MessageBoxCall&)> whileMessageBoxOpen;

    void reset();

    // As a start reports after it returned.
    void report(const std::string& line);
    // As a start fails after it returned.
    void failLate(const std::exception& error);

    void messageBox(const std::string& text, MessageBoxStyle style,
                    const std::string& title) override;
    void startProcess(const ProcessCommand& command, WindowStyle windowStyle) override;
    void prepareWineStart(std::function<std::string()> wineTool) override;
    std::string findProgram(const std::string& program, const ProgramFits& fits) override;
    std::optional<FileStart> readFileStart(const std::string& file, std::size_t most) override;
    bool windowsProgramsNeedWine() override;
    bool wineHas32BitPart() override;
    void sendWineRequest(const std::string& tool, const std::string& toolFile,
                         const std::string& request) override;
    std::optional<DosBox> findDosBox() override;
    std::string makePrivateFolder() override;
    std::string makePrivateFolderIn(const std::string& parent) override;
    void makeEntry(const std::string& folder, const FolderEntry& entry) override;
    void startInFolder(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& folder, const std::vector<FolderEntry>& made) override;
    void removeMade(const std::string& folder, const std::vector<FolderEntry>& made) override;
    void sendKeys(const std::string& keys) override;
    std::optional<std::string> shortPathName(const std::string& longPath) override;
    void readFile(const std::string& name,
                  const std::function<void(const os::ByteSource& source)>& read) override;
    os::PathStatus pathStatus(const std::string& path) override;
    std::string programDirectory() override;
};

} // namespace dk::test
