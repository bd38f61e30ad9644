#include "tests/support/recording_host.h"

#include "host/paths.h"

#include <cstdint>

namespace dk::test {

namespace {

void putNumber(std::string& bytes, std::size_t offset, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A DOS header of `size` bytes in one page, four paragraphs long, whose offset at 3Ch
// leads to `offset`.
std::string dosHeader(std::size_t size, std::uint32_t offset)
{
    std::string bytes(size, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    putNumber(bytes, 2, static_cast<std::uint32_t>(size), 2);
    putNumber(bytes, 4, 1, 2);
    putNumber(bytes, 8, 4, 2);
    putNumber(bytes, 0x3C, offset, 4);
    return bytes;
}

} // namespace

std::string windowsProgramBytes()
{
    std::string bytes = dosHeader(0x48, 0x40);
    bytes.replace(0x40, 4, std::string("PE\0\0", 4));
    return bytes;
}

std::string windows16ProgramBytes()
{
    std::string bytes = dosHeader(0x80, 0x40);
    bytes.replace(0x40, 2, "NE");
    bytes[0x40 + 0x36] = 2;
    return bytes;
}

std::string dosProgramBytes()
{
    return dosHeader(0x60, 0);
}

void RecordingHost::reset()
{
    // The listener the launcher set lives on: the system's part is kept as it is.
    RecordingHost fresh;
    // Copies the base part alone, and before the move below, which would otherwise put a new
    // OsHost part in its place.
    static_cast<OsHost&>(fresh) = static_cast<const OsHost&>(*this);
    *this = std::move(fresh);
}

void RecordingHost::messageBox(const std::string& text, MessageBoxStyle style,
                               const std::string& title)
{
    calls.push_back("messageBox " + text);
    messageBoxes.push_back({text, static_cast<int>(style), title});
    if (whileMessageBoxOpen)
        whileMessageBoxOpen(messageBoxes.back());
}

void RecordingHost::startProcess(const ProcessCommand& command, WindowStyle windowStyle)
{
    calls.push_back("startProcess " + command.commandLine);
    if (failStartProcess)
        throw HostError("cannot start " + command.program);
    if (raiseOnStart)
        raiseOnStart(command);
    processes.push_back({command, static_cast<int>(windowStyle)});
}

std::string RecordingHost::findProgram(const std::string& program, const ProgramFits& fits)
{
    if (!toolDirectory)
        return OsHost::findProgram(program, fits);
    const std::string file = paths::join(*toolDirectory, program);
    return fits(file, toolsExecutable) ? file : std::string();
}

std::optional<FileStart> RecordingHost::readFileStart(const std::string& file, std::size_t most)
{
    if (toolDirectory && file.starts_with(*toolDirectory))
        return FileStart{toolBytes.substr(0, most), toolBytes.size()};
    return OsHost::readFileStart(file, most);
}

bool RecordingHost::windowsProgramsNeedWine()
{
    return needsWine.value_or(toolDirectory.has_value() || OsHost::windowsProgramsNeedWine());
}

bool RecordingHost::wineHas32BitPart()
{
    return wine32;
}

void RecordingHost::sendWineRequest(const std::string& tool, const std::string& /*toolFile*/,
                                    const std::string& request)
{
    calls.push_back("sendWineRequest " + tool);
    // The same switch as for startProcess(), so one setting fails both ways of starting.
    if (failStartProcess)
        throw HostError("cannot start " + tool);
    wineRequests.push_back(request);
}

void RecordingHost::prepareWineStart(std::function<std::string()> wineTool)
{
    // Not among the calls: it comes once the window is painted, whenever that is, and
    // changes nothing the user sees.
    preparedWineStarts.push_back(wineTool ? wineTool() : std::string());
}

std::optional<DosBox> RecordingHost::findDosBox()
{
    return dosBox;
}

std::string RecordingHost::makePrivateFolder()
{
    calls.push_back("makePrivateFolder");
    return "/private";
}

std::string RecordingHost::makePrivateFolderIn(const std::string& parent)
{
    calls.push_back("makePrivateFolderIn " + parent);
    return paths::join(parent, "DK000001");
}

void RecordingHost::makeEntry(const std::string& /*folder*/, const FolderEntry& entry)
{
    calls.push_back("makeEntry " + entry.name);
    if (refuseFolderLinks && entry.kind == FolderEntry::Kind::folderLink)
        throw FolderLinkRefused("cannot link " + entry.name);
    if (failEntry == entry.name)
        throw HostError("cannot make " + entry.name);
}

void RecordingHost::startInFolder(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& folder, const std::vector<FolderEntry>& made)
{
    calls.push_back("startInFolder " + program);
    if (failStartInFolder)
        throw HostError("cannot start " + program);
    folderStarts.push_back({program, arguments, folder, made});
}

void RecordingHost::removeMade(const std::string& /*folder*/, const std::vector<FolderEntry>& made)
{
    calls.push_back("removeMade " + std::to_string(made.size()));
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
    // The first setting that applies wins: failure, then the override, then the path itself, then
    // the system. With shortFormOverride and everyPathExists both set, the override is returned.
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
    // Throws before the file is opened, so `read` is not called.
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
