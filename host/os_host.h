#pragma once

#include "host/host.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dk {

// The host as the operating system gives it, free of Qt so that it builds and is tested
// alone on each platform. os_host.cpp holds what is alike on every platform; each platform's
// part is os_host_posix.cpp / os_host_windows.cpp (the lists, the files, the drives), with
// process_posix.cpp (the starts, Wine's helper, DOSBox), private_folder_*.cpp (the private
// folder a DOS tool runs in) and start_up_*.cpp (what a path handed in is, the program's
// folder). On its own it is the host of a process without a window (the Wine helper, tests
// of the system): a message box has nowhere to show and counts as closed at once with OK,
// keys go nowhere.
// QtHost puts the window's part on top.
class OsHost : public Host
{
public:
    void messageBox(const std::string& text, MessageBoxStyle style,
                    const std::string& title) override;
    void sendKeys(const std::string& keys) override;

    // Here it runs on the caller's thread until done; QtHost runs it beside the window.
    void prepareWineStart(std::function<std::string()> wineTool) override;
    void startProcess(const ProcessCommand& command, WindowStyle windowStyle) override;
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
    void onStartReport(std::function<void(const std::string& report)> tell) override;
    // Here both at once, on the caller's thread.
    void runInOrder(std::function<void()> work, std::function<void()> done) override;
    std::optional<std::string> shortPathName(const std::string& longPath) override;
    std::optional<std::string> configuredPath(std::string field, os::FieldText form) override;
    void readFile(const std::string& name,
                  const std::function<void(const os::ByteSource& source)>& read) override;
    std::vector<std::string> drives() override;
    std::string driveRoot(const std::string& driveText) override;
    os::WorkingDirectory currentDirectory() override;
    bool isDirectory(const std::string& path) override;
    void forEachFile(const std::string& directory,
                     const std::function<void(std::string_view name)>& take) override;
    std::vector<std::string> listDirectories(const std::string& directory) override;
    // Here all of it on the caller's thread, before it returns, through forEachFile() and
    // listDirectories(); ShieldedHost reads elsewhere.
    std::unique_ptr<FolderReading> readFolder(const std::string& directory,
                                              FolderListener& listener) override;
    os::PathStatus pathStatus(const std::string& path) override;
    std::string programDirectory() override;

    // For the tool starts that report back after they returned (on POSIX, Wine's helper):
    // the descriptors that become readable (or writable, where `forWriting`) when there is
    // something to take or to hand over; -1 where there is none.
    struct StartWatch
    {
        int descriptor = -1;
        bool forWriting = false;
    };
    std::vector<StartWatch> startWatches();
    // What came of them, without waiting: whole report lines, and a start that failed
    // after its call returned (a WineFailed). Hands over what waits as far as it can.
    struct StartNews
    {
        std::vector<std::string> reports;
        std::optional<WineFailed> failure;
    };
    StartNews takeStartNews();

    void onStartFailure(std::function<void(const std::exception& error)> tell) override;

protected:
    // Hands one report to the onStartReport() listener, if any.
    void tellStartReport(const std::string& report) const;
    // Hands a late failure to the onStartFailure() listener, if any.
    void tellStartFailure(const std::exception& error) const;

private:
    std::function<void(const std::string& report)> m_tellReport;
    std::function<void(const std::exception& error)> m_tellFailure;
};

} // namespace dk
