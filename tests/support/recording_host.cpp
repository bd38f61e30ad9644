#include "recording_host.h"

#include "text_file.h"
#include "window_height.h"

#include <cstring>

namespace dk::test {

namespace {

// The real file, read as the program reads it, with a read that can be made to fail and
// a close that is recorded.
class RecordedFile : public TextFile
{
public:
    RecordedFile(const std::string& name, std::optional<int> failAfter,
                 std::vector<std::string>& calls)
        : m_file(openFileOfFields(name)), m_failAfter(failAfter), m_calls(calls)
    {
    }
    bool atEnd() override { return m_file->atEnd(); }
    std::string readField() override
    {
        if (m_failAfter && m_read >= *m_failAfter)
            throw HostError("read failed");
        ++m_read;
        return m_file->readField();
    }
    void close() override
    {
        m_calls.push_back("close");
        m_file->close();
    }

private:
    std::unique_ptr<TextFile> m_file;
    std::optional<int> m_failAfter;
    std::vector<std::string>& m_calls;
    int m_read = 0;
};

} // namespace

void RecordingHost::reset()
{
    *this = RecordingHost();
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
    processes.push_back({command, windowStyle});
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

void RecordingHost::setWindowHeight(QWidget& window, int twips)
{
    calls.push_back("setWindowHeight " + std::to_string(twips));
    applyWindowHeight(window, twips);
}

std::unique_ptr<TextFile> RecordingHost::openTextFile(const std::string& name)
{
    calls.push_back("openTextFile " + name);
    return std::make_unique<RecordedFile>(name, failReadAfter, calls);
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
