#include "recording_host.h"

#include <cstring>

namespace dk::test {

void RecordingHost::reset()
{
    // The launcher that set it lives on.
    auto tell = std::move(tellReport);
    *this = RecordingHost();
    tellReport = std::move(tell);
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

void RecordingHost::prepareStarts(const std::vector<std::string>& programs)
{
    // Not among the calls: it comes once the window is painted, whenever that is, and
    // changes nothing the user sees.
    preparedStarts.push_back(programs);
}

void RecordingHost::onStartReport(std::function<void(const std::string& report)> tell)
{
    tellReport = std::move(tell);
}

void RecordingHost::report(const std::string& line)
{
    if (tellReport)
        tellReport(line);
}

void RecordingHost::sendKeys(const std::string& keys)
{
    calls.push_back("sendKeys " + keys);
    sentKeys.push_back(keys);
}

unsigned long RecordingHost::shortPathName(const std::string& longPath, char* buffer,
                                           unsigned long capacity)
{
    calls.push_back("shortPathName " + longPath);
    if (failShortPathName)
        throw HostError("short path name query failed");
    if (!shortFormOverride)
        return os::shortPathName(longPath.c_str(), buffer, capacity);
    const std::string& form = *shortFormOverride;
    if (form.size() + 1 > capacity)
        return static_cast<unsigned long>(form.size() + 1);
    std::memcpy(buffer, form.c_str(), form.size() + 1);
    return static_cast<unsigned long>(form.size());
}

void RecordingHost::readFile(const std::string& name,
                             const std::function<void(const os::ByteSource& source)>& read)
{
    calls.push_back("readFile " + name);
    if (failReadFile)
        throw HostError("read failed");
    os::readFile(name, read);
}

std::vector<std::string> RecordingHost::drives()
{
    return os::drives();
}

std::string RecordingHost::driveRoot(const std::string& driveText)
{
    return os::driveRoot(driveText);
}

std::string RecordingHost::currentDirectory()
{
    return os::currentDirectory();
}

bool RecordingHost::isDirectory(const std::string& path)
{
    return os::isDirectory(path);
}

void RecordingHost::forEachFile(const std::string& directory,
                                const std::function<void(std::string_view)>& take)
{
    os::forEachFile(directory, take);
}

std::vector<std::string> RecordingHost::listDirectories(const std::string& directory)
{
    return os::listDirectories(directory);
}

} // namespace dk::test
