#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The operating system beneath the host services, free of Qt so that it builds and is
// tested alone on each platform. One source file per platform implements it.
namespace dk {

// A host operation that failed. The caller decides whether anybody hears of it.
class HostError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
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

// What a tool's command line is built from. A tool that turns out to be a Windows program
// is started through Wine, where its command line is built again from these, on the short
// names Wine gives, as the Windows program builds it.
struct CommandSources
{
    std::string ShortTarget;
    bool withPalette = false;
    int slotPosition = -1;
    std::string SaveStateDir;
};

// What the process start is given: the command line as built, which Windows runs as it
// stands, and the same split into program and argument items, so that on POSIX no
// shell ever re-splits a path.
struct ProcessCommand
{
    std::string commandLine;
    std::string program;
    std::vector<std::string> arguments;
    CommandSources sources;
};

inline constexpr int kShowNormal = 1;

namespace os {

// GetShortPathNameA's contract: the short form written to the buffer and its length
// returned; 0 when there is none; when it does not fit (length + 1 > capacity), the
// capacity it needs returned and nothing written. POSIX has no short names: there the
// short form of an existing path is the path itself.
unsigned long shortPathName(const char* longPath, char* buffer, unsigned long capacity);

// Starts the program detached, never waited for. Throws HostError when it cannot be
// found or started. On POSIX a program file that is a Windows program (it begins with
// "MZ") is started through Wine (host/wine_start.h), and one that cannot be for want of
// wine or the helper raises WineMissing; on Windows a program named with its directory is
// run from there, while its command line still names it as built.
void startProcess(const ProcessCommand& command, int windowStyle);

// Makes ready what a later start of one of these programs needs, where that takes long:
// on POSIX, when one of them is a Windows program, Wine's helper (host/wine_start.h).
// Never throws; silent where nothing can be made ready.
void prepareStarts(const std::vector<std::string>& programs);

// For the tool starts that report back after they returned (on POSIX, Wine's helper): the
// descriptor that becomes readable when there is something to take, -1 when none can come.
int startReportDescriptor();
// What came on it, whole lines, without waiting; `ended` is set when no more will come on
// that descriptor (it is then closed).
std::vector<std::string> takeStartReports(bool& ended);

// Marks this process as a running DuneKite until it ends, however it ends: on Windows a
// named mutex, kRunningMutex, that the installer and uninstaller look for before they touch
// the program's files. Nothing on POSIX, where the package manager replaces a running
// program safely.
void announceRunning();
inline constexpr const char* kRunningMutex = "DuneKite.Running";

// The drives (Windows) or mounted real file systems (POSIX, "/" first), as the drive
// list shows them.
std::vector<std::string> drives();

// The root of the drive named by a drive list entry ("C: [SYSTEM]" gives "C:\").
std::string driveRoot(const std::string& driveText);

std::string currentDirectory();

bool isDirectory(const std::string& path);

// Names of the entries of a directory that are not hidden, as the host's bytes (UTF-8 on
// Windows, converted from its UTF-16 names):
// the files (everything but directories) or the subdirectories. Unsorted.
// Throws HostError when the directory cannot be read.
// The files are handed over one by one, each name valid only during the call, so that a
// directory of a hundred thousand files needs no hundred thousand strings on the way.
void forEachFile(const std::string& directory,
                 const std::function<void(std::string_view name)>& take);
std::vector<std::string> listDirectories(const std::string& directory);

// Fills `buffer` with up to `capacity` bytes and says how many; 0 at the end.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t capacity)>;

// Opens a regular file named relative to the working directory (InputFile's rules), hands
// `read` a source of its bytes and closes the file when `read` is done, whether it returned
// or threw. The file is never held whole: a file of any size costs one piece of memory.
// Throws HostError when the file cannot be opened, read or closed.
void readFile(const std::string& name, const std::function<void(const ByteSource& source)>& read);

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
