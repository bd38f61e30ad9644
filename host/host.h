#pragma once

#include "os.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

inline constexpr int kMessageBoxOk = 0;
inline constexpr int kMessageBoxQuestion = 32;

// The application title a message box shows when it is given no title of its own;
// not the window's caption.
inline constexpr const char* kApplicationTitle = "DuneKite Larkspan Edition";

// Every operation DuneKite asks of its host. The widgets and handlers call it through
// this interface only, so that tests can put a recording fake in its place. A failing
// operation throws HostError into its caller.
class Host
{
public:
    virtual ~Host() = default;

    // Modal to the application; returns when closed. An empty title shows
    // kApplicationTitle; a line feed starts a new line.
    virtual int messageBox(const std::string& text, int style, const std::string& title) = 0;

    // Returns at once; the process is never waited for.
    virtual void startProcess(const ProcessCommand& command, int windowStyle) = 0;

    // Returns at once: makes ready in the background what a later start of one of these
    // programs needs (os::prepareStarts).
    virtual void prepareStarts(const std::vector<std::string>& programs) = 0;

    // `tell` is handed, on the user-interface thread, each line a process start reports
    // after it has returned (os::takeStartReports).
    virtual void onStartReport(std::function<void(const std::string& report)> tell) = 0;

    // Queued to the focused widget, not waited for ("^p" is Ctrl+P).
    virtual void sendKeys(const std::string& keys) = 0;

    // The contract of GetShortPathNameA (os::shortPathName).
    virtual unsigned long shortPathName(const std::string& longPath, char* buffer,
                                        unsigned long capacity) = 0;

    // Hands `read` the bytes of a regular file named relative to the working directory,
    // piece by piece, and closes it afterwards; throws HostError (os::readFile).
    virtual void readFile(const std::string& name,
                          const std::function<void(const os::ByteSource& source)>& read) = 0;

    // List services.
    virtual std::vector<std::string> drives() = 0;
    virtual std::string driveRoot(const std::string& driveText) = 0;
    virtual std::string currentDirectory() = 0;
    virtual bool isDirectory(const std::string& path) = 0;
    // Hands each file's name to `take`, valid only during the call; see os::forEachFile().
    virtual void forEachFile(const std::string& directory,
                             const std::function<void(std::string_view)>& take) = 0;
    virtual std::vector<std::string> listDirectories(const std::string& directory) = 0;
};

} // namespace dk
