#pragma once

#include "host/configured_path.h"
#include "host/folder_reading.h"
#include "host/os.h"
#include "host/start_up.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

// A message box's style, by the number the design gives it (Windows' MB_OK and
// MB_ICONQUESTION): a box with an OK button, and one that also shows a question mark.
enum class MessageBoxStyle : int {
    Ok = 0,
    Question = 32,
};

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
    // The working directory, or why there is none (it is gone).
    virtual os::WorkingDirectory currentDirectory() = 0;
    virtual bool isDirectory(const std::string& path) = 0;
};

// The part of the host the start-up asks of: the working directory, what lies at a path
// handed in from outside the lists, and the program's own folder.
class StartFacts
{
public:
    virtual ~StartFacts() = default;

    // The working directory, or why there is none (it is gone).
    virtual os::WorkingDirectory currentDirectory() = 0;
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
    virtual void messageBox(const std::string& text, MessageBoxStyle style,
                            const std::string& title) = 0;

    // Queued to the focused widget, not waited for ("^p" is Ctrl+P).
    virtual void sendKeys(const std::string& keys) = 0;

    // Starts the program detached, never waited for. Throws HostError when it cannot be
    // found or started. On POSIX only an executable file is started (the launcher sends
    // the programs of other systems elsewhere); on Windows a program named with its
    // directory is run from there, while its command line still names it as built.
    virtual void startProcess(const ProcessCommand& command, WindowStyle windowStyle) = 0;

    // Whether a regular file found for a program is the one to take; `executable` says
    // whether this host could run it directly.
    using ProgramFits = std::function<bool(const std::string& file, bool executable)>;

    // The file a command line naming `program` means: the first regular file of that name
    // that `fits` takes, on POSIX looked for beside DuneKite, in the working directory,
    // then on PATH; on Windows the one the system's search finds. Empty when there is none.
    // Safe on any thread.
    virtual std::string findProgram(const std::string& program, const ProgramFits& fits) = 0;

    // At most `most` first bytes of a regular file, with its size; none when it cannot be
    // opened or read. Safe on any thread.
    virtual std::optional<FileStart> readFileStart(const std::string& file, std::size_t most) = 0;

    // Whether Windows programs start only through Wine here (POSIX), not by the system
    // itself (Windows).
    virtual bool windowsProgramsNeedWine() = 0;

    // Whether the Wine on PATH can run 32-bit Windows programs, which a 16-bit one needs.
    // False where there is no Wine, and on Windows.
    virtual bool wineHas32BitPart() = 0;

    // Hands one request line to Wine's helper (host/wine_start.h), first starting the
    // helper when none runs. `tool` is the program as its command line names it, `toolFile`
    // the file found for it, whose folder the helper works in where there is no working
    // directory. Throws WineMissing when wine or the helper is not there, HostError when the
    // helper cannot be started or does not take the request, and always on Windows.
    virtual void sendWineRequest(const std::string& tool, const std::string& toolFile,
                                 const std::string& request) = 0;

    // Starts Wine's helper ahead of the first click that needs it, where that takes long
    // (POSIX): when `wineTool`, asked beside the window (QtHost) or at once (OsHost), names
    // the file of a tool that will start through Wine; it may read the file system and
    // gives empty text for none. Never throws; silent where nothing can be made ready.
    virtual void prepareWineStart(std::function<std::string()> wineTool) = 0;

    // The DOSBox that DOS programs start in: on POSIX `dosbox`, `dosbox-x`, then
    // `dosbox-staging` on PATH; on Windows beside DuneKite, on PATH, then where the
    // installers put it (dosbox_search_windows.h). None when there is none.
    virtual std::optional<DosBox> findDosBox() = 0;

    // A new, empty folder of DuneKite's own, that only this user may enter, in the system's
    // folder for temporary files. Throws HostError when none can be made.
    virtual std::string makePrivateFolder() = 0;

    // A new, empty folder of DuneKite's own inside `parent`, with an 8.3 name, hidden where
    // the system hides files: for a start whose folder links cannot be made, which then
    // reaches `parent` as "..". Throws HostError when none can be made.
    virtual std::string makePrivateFolderIn(const std::string& parent) = 0;

    // Makes one entry in a folder that makePrivateFolder() made; never replaces anything
    // that is there. Throws HostError when it cannot, FolderLinkRefused for a folder link
    // that the file system cannot make.
    virtual void makeEntry(const std::string& folder, const FolderEntry& entry) = 0;

    // Starts `program` with the argument items, in `folder`, detached as startProcess()
    // does, and once it has ended removes `made`, then `folder` (removeMade()). Returns once
    // the program is started; nothing waits on it. Throws HostError when it cannot be
    // started, and then removes nothing: that is the caller's.
    virtual void startInFolder(const std::string& program,
                               const std::vector<std::string>& arguments, const std::string& folder,
                               const std::vector<FolderEntry>& made) = 0;

    // Removes what was made in `folder`, last first, then the folder itself: a link itself,
    // never what it leads to, and only an entry that is still of the kind made, a folder only
    // when empty, so that whatever a program put there in their place stays. Never throws.
    virtual void removeMade(const std::string& folder, const std::vector<FolderEntry>& made) = 0;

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

    // A field of "dunekite.ini" as a path in the program's own text, or none when no path of
    // this host can hold it (os::configuredPath()).
    virtual std::optional<std::string> configuredPath(std::string field, os::FieldText form) = 0;

    // The working directory, for the lists and the start-up alike.
    os::WorkingDirectory currentDirectory() override = 0;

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
