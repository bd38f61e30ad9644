#include "recording_host.h"

#include "paths.h"

namespace dk::test {

void RecordingHost::reset()
{
    // The listener the launcher set lives on: the system's part is kept as it is.
    RecordingHost fresh;
    static_cast<OsHost&>(fresh) = static_cast<const OsHost&>(*this);
    *this = std::move(fresh);
}

int RecordingHost::messageBox(const std::string& text, int style, const std::string& title)
{
    calls.push_back("messageBox " + text);
    messageBoxes.push_back({text, style, title});
    if (whileMessageBoxOpen)
        whileMessageBoxOpen(messageBoxes.back());
    return 1;
}

void RecordingHost::startProcess(const ProcessCommand& command, int windowStyle)
{
    calls.push_back("startProcess " + command.commandLine);
    if (failStartProcess)
        throw HostError("cannot start " + command.program);
    if (raiseOnStart)
        raiseOnStart(command);
    processes.push_back({command, windowStyle});
}

std::string RecordingHost::findProgram(const std::string& program)
{
    return windowsToolDirectory ? paths::join(*windowsToolDirectory, program)
                                : OsHost::findProgram(program);
}

bool RecordingHost::startsThroughWine(const std::string& /*file*/)
{
    return windowsToolDirectory.has_value();
}

void RecordingHost::sendWineRequest(const std::string& tool, const std::string& /*toolFile*/,
                                    const std::string& request)
{
    calls.push_back("sendWineRequest " + tool);
    if (failStartProcess)
        throw HostError("cannot start " + tool);
    wineRequests.push_back(request);
}

void RecordingHost::prepareStarts(const std::vector<std::string>& programs)
{
    // Not among the calls: it comes once the window is painted, whenever that is, and
    // changes nothing the user sees.
    preparedStarts.push_back(programs);
}

void RecordingHost::report(const std::string& line)
{
    tellStartReport(line);
}

void RecordingHost::failLate(const std::exception& error)
{
    tellStartFailure(error);
}

void RecordingHost::sendKeys(const std::string& keys)
{
    calls.push_back("sendKeys " + keys);
    sentKeys.push_back(keys);
}

std::optional<std::string> RecordingHost::shortPathName(const std::string& longPath)
{
    calls.push_back("shortPathName " + longPath);
    if (failShortPathName)
        throw HostError("short path name query failed");
    if (shortFormOverride)
        return shortFormOverride;
    if (everyPathExists)
        return longPath;
    return OsHost::shortPathName(longPath);
}

void RecordingHost::readFile(const std::string& name,
                             const std::function<void(const os::ByteSource& source)>& read)
{
    calls.push_back("readFile " + name);
    if (failReadFile)
        throw HostError("read failed");
    OsHost::readFile(name, read);
}

os::PathStatus RecordingHost::pathStatus(const std::string& path)
{
    calls.push_back("pathStatus " + path);
    return OsHost::pathStatus(path);
}

std::string RecordingHost::programDirectory()
{
    calls.push_back("programDirectory");
    return programDirectoryOverride ? *programDirectoryOverride : OsHost::programDirectory();
}

} // namespace dk::test
