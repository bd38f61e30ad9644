#pragma once

#include "folder_reading.h"
#include "os.h"
#include "os_start_up.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

inline constexpr int kMessageBoxOk = 0;
inline constexpr int kMessageBoxQuestion = 32;

// The application title a message box shows when it is given no title of its own;
// not the window's caption.
inline constexpr const char* kApplicationTitle = "DuneKite Larkspan Edition";

// The part of the host the browser's decisions ask of: the drives the drive list offers,
// the working directory, and whether a directory exists. Reading a directory's entries is
// the lists' own business when they draw.
class ListServices
{
public:
    virtual ~ListServices() = default;

    // The drives (Windows) or mounted real file systems (POSIX, "/" first), as the drive
    // list shows them.
    virtual std::vector<std::string> drives() = 0;
    // The root of the drive named by a drive list text ("C: [SYSTEM]" gives "C:\").
    virtual std::string driveRoot(const std::string& driveText) = 0;
    // Throws HostError when the working directory is gone.
    virtual std::string currentDirectory() = 0;
    virtual bool isDirectory(const std::string& path) = 0;
};

// The part of the host the start-up asks of: the working directory, what lies at a path
// handed in from outside the lists, and the program's own folder.
class StartFacts
{
public:
    virtual ~StartFacts() = default;

    // Throws HostError when the working directory is gone.
    virtual std::string currentDirectory() = 0;
    virtual os::PathStatus pathStatus(const std::string& path) = 0;
    // The folder that holds the running program's file; empty when the system does not say.
    virtual std::string programDirectory() = 0;
};

// Every operation DuneKite asks of its host. The widgets and handlers call it through
// this interface only, so that tests can put a recording fake in its place. A failing
// operation throws HostError into its caller. OsHost (os_host.h) is the system beneath
// it, QtHost adds what needs the window.
class Host : public ListServices, public StartFacts
{
public:
    // Modal to the application; returns when closed. An empty title shows
    // kApplicationTitle; a line feed starts a new line.
    virtual int messageBox(const std::string& text, int style, const std::string& title) = 0;

    // Queued to the focused widget, not waited for ("^p" is Ctrl+P).
    virtual void sendKeys(const std::string& keys) = 0;

    // Starts the program detached, never waited for. Throws HostError when it cannot be
    // found or started, or when it is a file that starts only through Wine
    // (startsThroughWine()). On Windows a program named with its directory is run from
    // there, while its command line still names it as built.
    virtual void startProcess(const ProcessCommand& command, int windowStyle) = 0;

    // The file startProcess() would run for a program named as a command line names it:
    // on POSIX looked for beside DuneKite, in the working directory, then on PATH; on
    // Windows where the system looks. Empty when there is none.
    virtual std::string findProgram(const std::string& program) = 0;

    // Whether the file is a program that this host starts only through Wine: on POSIX a
    // Windows program (a regular, readable file that begins with "MZ"); never on Windows.
    virtual bool startsThroughWine(const std::string& file) = 0;

    // Hands one request line to Wine's helper (host/wine_start.h), first starting the
    // helper when none runs. `tool` is the program as its command line names it, `toolFile`
    // the file found for it, whose folder the helper works in where there is no working
    // directory. Throws WineMissing when wine or the helper is not there, HostError when the
    // helper cannot be started or does not take the request, and always on Windows.
    virtual void sendWineRequest(const std::string& tool, const std::string& toolFile,
                                 const std::string& request) = 0;

    // Makes ready what a later start of one of these programs needs, where that takes long:
    // on POSIX, when one of them is a Windows program, Wine's helper (host/wine_start.h).
    // Never throws; silent where nothing can be made ready.
    virtual void prepareStarts(const std::vector<std::string>& programs) = 0;

    // Runs `work`, which may wait on file systems as long as they take, where the caller does
    // not wait for it, each piece of work after the one given before it; then `done` on the
    // caller's thread. Where the host has nowhere else to run it, both run before this
    // returns.
    virtual void runInOrder(std::function<void()> work, std::function<void()> done) = 0;

    // `tell` is handed, on the user-interface thread, each line a process start reports
    // after it has returned (on POSIX, Wine's helper).
    virtual void onStartReport(std::function<void(const std::string& report)> tell) = 0;

    // `tell` is handed, on the user-interface thread, each start that failed after its
    // call had returned (on POSIX, a WineFailed: Wine ended before it took the request).
    virtual void onStartFailure(std::function<void(const std::exception& error)> tell) = 0;

    // The short (8.3) form of a path; none when the path does not exist or has no short
    // form the tools could read. POSIX has no short names: there the short form of an
    // existing path is the path itself.
    virtual std::optional<std::string> shortPathName(const std::string& longPath) = 0;

    // Opens a regular file named relative to the working directory (os::InputFile's rules),
    // hands `read` a source of its bytes and closes the file when `read` is done, whether it
    // returned or threw. The file is never held whole. Throws HostError when the file cannot
    // be opened, read or closed.
    virtual void readFile(const std::string& name,
                          const std::function<void(const os::ByteSource& source)>& read) = 0;

    // The working directory, for the lists and the start-up alike.
    std::string currentDirectory() override = 0;

    // Names of the entries of a directory that are not hidden, as the host's bytes (UTF-8
    // on Windows, converted from its UTF-16 names), unsorted: the files (everything but
    // directories) or the subdirectories. Throws HostError when the directory cannot be
    // read. The files are handed over one by one, each name valid only during the call, so
    // that a directory of a hundred thousand files needs no hundred thousand strings.
    virtual void forEachFile(const std::string& directory,
                             const std::function<void(std::string_view name)>& take) = 0;
    virtual std::vector<std::string> listDirectories(const std::string& directory) = 0;

    // Reads a folder's entries for `listener`, where a file system that is slow or hangs
    // cannot hold the caller: the listener hears them on the caller's thread, as they come,
    // and last of all its ended(), unless the reading is dropped first. Where the host has
    // nowhere else to read, all of it happens before this returns.
    virtual std::unique_ptr<FolderReading> readFolder(const std::string& directory,
                                                      FolderListener& listener) = 0;
};

} // namespace dk
