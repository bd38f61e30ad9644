#pragma once

#include "os_host.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dk::test {

// A host that records what DuneKite asks of it and can be told to fail. Message boxes,
// process starts and key sending are only recorded; short names, file reads and the
// list services are the real system's (OsHost), so fixtures in temp directories work.
class RecordingHost : public OsHost
{
public:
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
    std::vector<std::vector<std::string>> preparedStarts; // not in `calls`

    // Failure switches.
    bool failShortPathName = false;               // the query raises an error
    bool failStartProcess = false;                // the process start raises an error
    bool failReadFile = false;                    // the file read raises an error
    std::optional<std::string> shortFormOverride; // what the query gives for every path
    bool everyPathExists = false; // the query gives each path itself, as POSIX for a real one
    // Raises its own error from every process start instead of starting (a WineMissing).
    std::function<void(const ProcessCommand& command)> raiseOnStart;

    // Where every tool seems to lie, as a Windows program that starts only through Wine.
    // When unset, tools are looked for as the system does, and none starts through Wine.
    std::optional<std::string> windowsToolDirectory;
    // Each request line handed to Wine's helper (in `calls` as "sendWineRequest <tool>").
    std::vector<std::string> wineRequests;

    // Where the program seems to lie; where it really lies when unset.
    std::optional<std::string> programDirectoryOverride;

    // Runs inside messageBox(), as the box would be open.
    std::function<void(const MessageBoxCall&)> whileMessageBoxOpen;

    void reset();

    // As a start reports after it returned.
    void report(const std::string& line);
    // As a start fails after it returned.
    void failLate(const std::exception& error);

    int messageBox(const std::string& text, int style, const std::string& title) override;
    void startProcess(const ProcessCommand& command, int windowStyle) override;
    void prepareStarts(const std::vector<std::string>& programs) override;
    std::string findProgram(const std::string& program) override;
    bool startsThroughWine(const std::string& file) override;
    void sendWineRequest(const std::string& tool, const std::string& toolFile,
                         const std::string& request) override;
    void sendKeys(const std::string& keys) override;
    std::optional<std::string> shortPathName(const std::string& longPath) override;
    void readFile(const std::string& name,
                  const std::function<void(const os::ByteSource& source)>& read) override;
    os::PathStatus pathStatus(const std::string& path) override;
    std::string programDirectory() override;
};

} // namespace dk::test
