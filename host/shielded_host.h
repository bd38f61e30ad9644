#pragma once

#include "host/qt_host.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace dk {

class SharedFolderReading;

// The host of the window: QtHost, with every file-system call that a slow or hung file
// system could hold made by a helper process (fs_helper.h), so that the window goes on
// answering, closes at once and leaves no process of its own behind a hung call.
//
// - A folder's entries come as the helper sends them, on the user-interface thread; the
//   lists of one folder share one reading.
// - Whether a path is a folder, and what lies at a path handed in, are waited for at most
//   kMoment in all per turn of the event loop, and the start's questions (before the
//   first turn: the path handed in, its folder, dunekite.ini) kStartBound in all: they
//   come before the window does, and a busy machine takes longer over three helpers than
//   over one. A folder that has not answered by then counts as one, so that the lists go
//   there and show it as not answering; a path handed in counts as one that cannot be read.
// - A file read (dunekite.ini) counts as failed when the file system gives no more bytes
//   for kReadBound.
// - The tool lookups wait as long as the file system takes, but not past the program's
//   end: they run beside the window (prepareStarts()).
class ShieldedHost : public QtHost
{
public:
    static constexpr std::chrono::milliseconds kMoment{100};
    static constexpr std::chrono::milliseconds kReadBound{1000};
    static constexpr std::chrono::milliseconds kStartBound{1000};

    ShieldedHost();
    ~ShieldedHost() override;

    bool isDirectory(const std::string& path) override;
    os::PathStatus pathStatus(const std::string& path) override;
    void readFile(const std::string& name,
                  const std::function<void(const os::ByteSource& source)>& read) override;
    std::unique_ptr<FolderReading> readFolder(const std::string& directory,
                                              FolderListener& listener) override;
    // Waited for as long as the file system takes: called by the clicks' work, beside the
    // window (runInOrder()), and by the Wine helper's preparation.
    std::string findProgram(const std::string& program, const ProgramFits& fits) override;
    std::optional<FileStart> readFileStart(const std::string& file, std::size_t most) override;
    // Both look along PATH, where a folder may hang.
    std::optional<DosBox> findDosBox() override;
    bool wineHas32BitPart() override;
    // As QtHost's, on a thread of this class's own: its lookups are this class's, and must
    // stay so until the thread is over.
    void prepareWineStart(std::function<std::string()> wineTool) override;
    // Waited for as long as the file system takes: called by the clicks' work, beside the
    // window (runInOrder()).
    std::optional<std::string> shortPathName(const std::string& longPath) override;
    // On a thread of this class's own, which the tool clicks' file-system steps wait on.
    void runInOrder(std::function<void()> work, std::function<void()> done) override;
    // Refused once the program ends: a click whose file system answered too late for it
    // starts nothing, rather than a tool without the file its steps could not wait for.
    void startProcess(const ProcessCommand& command, WindowStyle windowStyle) override;
    // From that thread too: the reports it brings are watched for on the window's.
    void sendWineRequest(const std::string& tool, const std::string& toolFile,
                         const std::string& request) override;

private:
    friend class SharedFolderReading;

    // The answer of a status question within what is left of this turn's moment.
    std::optional<os::PathStatus> boundedStatus(const std::string& path);
    // The tool lookup, waited for to the end; none when no helper can be had.

    void runWork();
    void endTurn();

    std::thread m_preparing;
    std::thread m_working;
    std::mutex m_workLock;
    std::condition_variable m_workCame;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> m_work;
    bool m_ending = false;
    std::atomic<bool> m_ended{false};
    std::chrono::steady_clock::duration m_momentLeft = kStartBound;
    std::map<std::string, SharedFolderReading*> m_readings; // under way, by folder
    std::vector<std::shared_ptr<SharedFolderReading>> m_endedThisTurn;
};

} // namespace dk
