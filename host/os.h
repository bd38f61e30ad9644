#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// What the host's operations are given and raise, and the few system services that stand
// outside the host interface (host.h), free of Qt; one source file per platform implements
// them.
namespace dk {

// A host operation that failed. The caller decides whether anybody hears of it.
class HostError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A link to a folder that the file system (or Wine, which makes no junction) cannot make:
// the caller may lay its folder out another way.
class FolderLinkRefused : public HostError
{
public:
    using HostError::HostError;
};

// A tool that is a Windows program, which this host starts only through Wine, found while
// Wine or DuneKite's helper for it is not there: the user can put that right.
class WineMissing : public HostError
{
public:
    WineMissing(std::string toolName, bool wineAbsent, bool helperAbsent)
        : HostError("cannot start " + toolName + (wineAbsent ? ": no wine on PATH" : "") +
                    (helperAbsent ? ": no dunekite-wine-start.exe" : "")),
          tool(std::move(toolName)), noWine(wineAbsent), noHelper(helperAbsent)
    {
    }

    std::string tool; // as its command line names it ("sv.exe")
    bool noWine;
    bool noHelper;
};

// A tool that is a Windows program whose start Wine did not take: Wine ended before it
// read the request (a broken prefix, say), or Wine's helper has stopped reading and the
// requests waiting for it have reached their bound. The user is to hear of it, in Wine's
// own words where it said any.
class WineFailed : public HostError
{
public:
    WineFailed(std::string toolName, std::string winePrinted, bool stoppedReading)
        : HostError("Wine did not start " + toolName), tool(std::move(toolName)),
          printed(std::move(winePrinted)), notReading(stoppedReading)
    {
    }

    std::string tool;    // as its command line names it ("sv.exe")
    std::string printed; // the end of what Wine printed on its standard error; may be empty
    bool notReading;     // the helper runs but has taken none of the requests waiting
};

// What the process start is given: the command line as built, which Windows runs as it
// stands, and the same split into program and argument items, so that on POSIX no
// shell ever re-splits a path.
struct ProcessCommand
{
    std::string commandLine;
    std::string program;
    std::vector<std::string> arguments;
};

// How a started program's first window shows, by the number the design gives it (Windows'
// SW_SHOWNORMAL); POSIX has no such request.
enum class WindowStyle : int {
    Normal = 1,
};

// The first bytes of a file, at most as many as were asked for and never past its end, and
// the file's whole size, which tells whether it holds as much as its header says.
struct FileStart
{
    std::string bytes;
    std::uint64_t size = 0;
};

// One entry of a private folder that DuneKite lays out for a program it starts there (a
// DOS tool's DOSBox): named relative to that folder, its parts separated by "/".
struct FolderEntry
{
    enum class Kind {
        folder,     // an empty folder of its own
        folderLink, // leads to the folder `content` names (a host path)
        fileLink,   // leads to the file `content` names, which need not exist
        file,       // a file of its own whose bytes are `content`
    };
    Kind kind = Kind::folder;
    std::string name;
    std::string content;
    bool operator==(const FolderEntry&) const = default;
};

// Which DOSBox it is, as far as its options differ.
enum class DosBoxFlavour {
    classic, // DOSBox 0.74 (Debian's), and what else calls itself plain "dosbox"
    staging, // DOSBox Staging
    x,       // DOSBox-X
};

// A DOSBox the host found, as the program file to start, and whether its user keeps
// settings of their own for it (the file DOSBox reads for them exists).

struct DosBox
{
    std::string program;
    bool userSettings = false;
    // Where the place it was found in tells (an installer's folder); else its name does.
    std::optional<DosBoxFlavour> flavour;
};

namespace os {

// Marks this process as a running DuneKite until it ends, however it ends: on Windows a
// named mutex, kRunningMutex, that the installer and uninstaller look for before they touch
// the program's files. Nothing on POSIX, where the package manager replaces a running
// program safely.
void announceRunning();
inline constexpr const char* kRunningMutex = "DuneKite.Running";

// On Windows a DOSBox may outlive DuneKite, and with it the system's wait on its end: the
// folder it was started in is then removed by a remover, DuneKite's own program started
// as `dunekite.exe kRemoverOption <handle>` with the DOSBox's handle and what to remove on
// its standard input (removal_request.h). That start's exit status, or none for any other
// start (and always on POSIX, where a forked watcher does it). A program that never asks
// is never started as a remover: its folders go while it runs.
std::optional<int> serveAsRemover(const std::vector<std::string>& arguments);
inline constexpr const char* kRemoverOption = "--remove-when-ended";

// Fills `buffer` with up to `capacity` bytes and says how many; 0 at the end.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t capacity)>;

// A file named relative to the working directory, read in pieces, so that reading a big
// file holds no more than a piece of it. Only a regular file opens: a FIFO, device,
// socket or directory is refused at once, never waited on or read without end.
class InputFile
{
public:
    // Throws HostError when the file is missing, no regular file or cannot be opened.
    explicit InputFile(const std::string& name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Up to `capacity` bytes into `buffer`, and how many; 0 at the end of the file.
    // Throws HostError when the read fails.
    std::size_t read(char* buffer, std::size_t capacity);

    // Throws HostError when the system reports a failure on closing.
    void close();

private:
    std::string m_name;
    std::intptr_t m_handle = -1; // a descriptor or a HANDLE; -1 when closed
};

} // namespace os
} // namespace dk
