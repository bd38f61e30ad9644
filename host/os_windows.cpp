#include "os.h"
#include "os_entries.h"
#include "paths.h"

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace dk::os {

namespace {

std::string errorText(const std::string& what, DWORD error)
{
    char* message = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<char*>(&message), 0, nullptr);
    std::string detail = length > 0 ? std::string(message, length) : std::string();
    ::LocalFree(message);
    while (!detail.empty() &&
           (detail.back() == '\n' || detail.back() == '\r' || detail.back() == ' '))
        detail.pop_back();
    return what + (detail.empty() ? "" : ": " + detail) + " (error " + std::to_string(error) + ")";
}

struct HandleCloser
{
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct FindCloser
{
    void operator()(HANDLE handle) const { ::FindClose(handle); }
};
using FindHandle = std::unique_ptr<void, FindCloser>;

bool isDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Only fixed drives are asked for their label: asking an empty floppy, a card reader or
// a sleeping network share can stall or raise a system dialog.
std::string driveEntry(const char* root)
{
    std::string entry(root, 2);
    if (::GetDriveTypeA(root) != DRIVE_FIXED)
        return entry;
    char label[MAX_PATH + 1] = {};
    if (::GetVolumeInformationA(root, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0) &&
        label[0] != '\0')
        entry += std::string(" [") + label + "]";
    return entry;
}

bool isHidden(const WIN32_FIND_DATAA& entry)
{
    const std::string_view name = entry.cFileName;
    return name == "." || name == ".." ||
           (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

} // namespace

void forEachEntry(const std::string& directory, bool wantDirectories,
                  const std::function<void(std::string_view)>& take)
{
    WIN32_FIND_DATAA entry{};
    FindHandle find(::FindFirstFileA(paths::join(directory, "*").c_str(), &entry));
    if (find.get() == INVALID_HANDLE_VALUE) {
        find.release();
        const DWORD error = ::GetLastError();
        // An empty drive root has not even "." and "..".
        if (error == ERROR_FILE_NOT_FOUND)
            return;
        throw HostError(errorText("cannot read " + directory, error));
    }
    do {
        const bool isDir = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!isHidden(entry) && isDir == wantDirectories)
            take(entry.cFileName);
    } while (::FindNextFileA(find.get(), &entry));
    const DWORD error = ::GetLastError();
    if (error != ERROR_NO_MORE_FILES)
        throw HostError(errorText("cannot read " + directory, error));
}

unsigned long shortPathName(const char* longPath, char* buffer, unsigned long capacity)
{
    if (longPath == nullptr)
        return 0;
    return ::GetShortPathNameA(longPath, buffer, static_cast<DWORD>(capacity));
}

void startProcess(const ProcessCommand& command, int windowStyle)
{
    // CreateProcessA may write into the command line, so it gets a copy of its own.
    std::string commandLine = command.commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(windowStyle);
    // A program named with its directory runs from there; one named alone is searched for
    // the system's way. Either way the command line stays as built.
    const char* application =
        paths::isAbsolute(command.program) ? command.program.c_str() : nullptr;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(application, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &started))
        throw HostError(errorText("cannot start " + command.commandLine, ::GetLastError()));
    // Nothing watches the tool: its handles go at once and it runs on alone.
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
}

std::vector<std::string> drives()
{
    std::string roots(::GetLogicalDriveStringsA(0, nullptr), '\0');
    const DWORD length = ::GetLogicalDriveStringsA(static_cast<DWORD>(roots.size()), roots.data());
    if (length == 0 || length > roots.size())
        throw HostError(errorText("cannot list the drives", ::GetLastError()));
    std::vector<std::string> list;
    for (const char* root = roots.c_str(); *root != '\0'; root += std::strlen(root) + 1) {
        if (isDriveLetter(root[0]) && root[1] == ':')
            list.push_back(driveEntry(root));
    }
    return list;
}

std::string driveRoot(const std::string& driveText)
{
    if (driveText.size() < 2 || !isDriveLetter(driveText[0]) || driveText[1] != ':')
        throw HostError("no drive in \"" + driveText + "\"");
    return driveText.substr(0, 2) + paths::separator;
}

// Each byte through the wide form and back: a byte that is a whole character of the code
// page and whose small letter is one byte again takes that byte. Lead bytes of a
// double-byte code page and bytes without a character stay as they are.
std::array<unsigned char, 256> smallLetterBytes()
{
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = static_cast<unsigned char>(c);
        const char byte = static_cast<char>(c);
        wchar_t wide = 0;
        if (::IsDBCSLeadByte(static_cast<BYTE>(c)) ||
            ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) != 1)
            continue;
        wchar_t lower = 0;
        if (::LCMapStringW(LOCALE_INVARIANT, LCMAP_LOWERCASE, &wide, 1, &lower, 1) != 1)
            continue;
        char back[8] = {};
        BOOL lost = FALSE;
        if (::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &lower, 1, back, sizeof back,
                                  nullptr, &lost) == 1 &&
            !lost)
            table[c] = static_cast<unsigned char>(back[0]);
    }
    return table;
}

std::string currentDirectory()
{
    for (;;) {
        const DWORD needed = ::GetCurrentDirectoryA(0, nullptr);
        if (needed == 0)
            break;
        std::string buffer(needed, '\0');
        const DWORD length = ::GetCurrentDirectoryA(needed, buffer.data());
        if (length == 0)
            break;
        // Another thread may have moved it to a longer path between the two calls.
        if (length < needed) {
            buffer.resize(length);
            return buffer;
        }
    }
    throw HostError(errorText("cannot read the working directory", ::GetLastError()));
}

bool isDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

InputFile::InputFile(const std::string& name) : m_name(name)
{
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open.
    Handle file(::CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        file.release();
        throw HostError(errorText("cannot open " + name, ::GetLastError()));
    }
    // Device names such as CON or NUL, and pipes, open too, but are no files.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        throw HostError("cannot open " + name + ": not a regular file");
    m_handle = reinterpret_cast<std::intptr_t>(file.release());
}

InputFile::~InputFile()
{
    if (m_handle != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

std::size_t InputFile::read(char* buffer, std::size_t capacity)
{
    if (m_handle == -1)
        throw HostError("cannot read " + m_name + ": closed");
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 30));
    DWORD got = 0;
    if (!::ReadFile(reinterpret_cast<HANDLE>(m_handle), buffer, wanted, &got, nullptr))
        throw HostError(errorText("cannot read " + m_name, ::GetLastError()));
    return got;
}

void InputFile::close()
{
    if (m_handle == -1)
        return;
    const HANDLE file = reinterpret_cast<HANDLE>(m_handle);
    m_handle = -1;
    if (!::CloseHandle(file))
        throw HostError(errorText("cannot close " + m_name, ::GetLastError()));
}

} // namespace dk::os
