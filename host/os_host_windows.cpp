#include "host/dosbox_search_windows.h"
#include "host/os_entries.h"
#include "host/os_host.h"
#include "host/paths.h"
#include "host/windows/ansi_text.h"
#include "host/windows/short_path_asking.h"
#include "host/windows/wide_path.h"
#include "host/windows/wide_text.h"

#include "host/windows/windows_api.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string_view>

namespace dk::os {

namespace {

std::string errorText(const std::string& what, DWORD error)
{
    wchar_t* message = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::string detail = length > 0 ? wide::toUtf8({message, length}) : std::string();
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

// Below this length every call takes the path as it is; from here on a directory could no
// longer hold an 8.3 name within MAX_PATH, so the path goes in its "\\?\" form, which has
// no MAX_PATH limit but is taken literally: it is made whole and normalised first.
constexpr std::size_t kPlainPathLimit = MAX_PATH - 12;

std::wstring fullPath(const std::wstring& path)
{
    DWORD size = MAX_PATH;
    for (int ask = 0; ask < 4; ++ask) {
        std::wstring full(size, L'\0');
        const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
        if (length == 0)
            return path;
        if (length < size) {
            full.resize(length);
            return full;
        }
        size = length;
    }
    return path;
}

// Only fixed drives are asked for their label: asking an empty floppy, a card reader or
// a sleeping network share can stall or raise a system dialog.
std::string driveEntry(const wchar_t* root)
{
    std::string entry = wide::toUtf8({root, 2});
    if (::GetDriveTypeW(root) != DRIVE_FIXED)
        return entry;
    wchar_t label[MAX_PATH + 1] = {};
    if (::GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0) &&
        label[0] != L'\0')
        entry += " [" + wide::toUtf8(label) + "]";
    return entry;
}

bool isHidden(const WIN32_FIND_DATAW& entry)
{
    const std::wstring_view name = entry.cFileName;
    return name == L"." || name == L".." ||
           (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

} // namespace

// The wide form of a path for the file calls: as it stands while short, otherwise whole
// and in the "\\?\" form.
std::wstring systemPath(std::string_view path)
{
    std::wstring wide = wide::fromUtf8(path);
    if (wide.size() < kPlainPathLimit)
        return wide;
    return wide::extendedForm(fullPath(wide));
}

bool ansiCanWrite(std::wstring_view text)
{
    if (text.empty())
        return true;
    const int count = static_cast<int>(text.size());
    if (::GetACP() == CP_UTF8) {
        // Only a lone surrogate has no UTF-8 form.
        return ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), count, nullptr, 0,
                                     nullptr, nullptr) > 0;
    }
    BOOL usedDefault = FALSE;
    const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), count,
                                           nullptr, 0, nullptr, &usedDefault);
    return size > 0 && !usedDefault;
}

void forEachEntry(const std::string& directory, bool wantDirectories,
                  const std::function<void(std::string_view)>& take)
{
    // The basic level leaves out the short names, which the list never shows.
    WIN32_FIND_DATAW entry{};
    FindHandle find(::FindFirstFileExW(systemPath(paths::join(directory, "*")).c_str(),
                                       FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                       FIND_FIRST_EX_LARGE_FETCH));
    if (find.get() == INVALID_HANDLE_VALUE) {
        find.release();
        const DWORD error = ::GetLastError();
        // An empty drive root has not even "." and "..".
        if (error == ERROR_FILE_NOT_FOUND)
            return;
        throw HostError(errorText("cannot read " + directory, error));
    }
    std::string name;
    do {
        const bool isDir = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!isHidden(entry) && isDir == wantDirectories) {
            wide::toUtf8(entry.cFileName, name);
            take(name);
        }
    } while (::FindNextFileW(find.get(), &entry));
    const DWORD error = ::GetLastError();
    if (error != ERROR_NO_MORE_FILES)
        throw HostError(errorText("cannot read " + directory, error));
}

void announceRunning()
{
    // Never closed: the system drops the mutex when the process ends, crash included. A
    // second DuneKite opens the same one, which is harmless.
    ::CreateMutexW(nullptr, FALSE, wide::fromUtf8(kRunningMutex).c_str());
}

// Asked twice, for the size and then the text: between the two another thread may move it
// to a longer path, and then it is asked again. A long one comes back without the "\\?\"
// in front.
WorkingDirectory currentDirectory()
{
    for (;;) {
        const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
        if (needed == 0)
            break;
        std::wstring buffer(needed, L'\0');
        const DWORD length = ::GetCurrentDirectoryW(needed, buffer.data());
        if (length == 0)
            break;
        // Another thread may have moved it to a longer path between the two calls.
        if (length < needed) {
            buffer.resize(length);
            return {wide::toUtf8(wide::withoutExtendedPrefix(buffer)), {}};
        }
    }
    return {std::nullopt, errorText("cannot read the working directory", ::GetLastError())};
}

InputFile::InputFile(const std::string& name) : m_name(name)
{
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open.
    Handle file(::CreateFileW(systemPath(name).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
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

namespace dk {

std::optional<std::string> OsHost::shortPathName(const std::string& longPath)
{
    if (longPath.empty())
        return std::nullopt;
    const std::wstring path = os::systemPath(longPath);
    const std::wstring asked = os::askShortPath([&path](wchar_t* buffer, unsigned long capacity) {
        return ::GetShortPathNameW(path.c_str(), buffer, capacity);
    });
    // The tool gets the plain form: an old program would not take the "\\?\" one.
    const std::wstring shortForm = wide::withoutExtendedPrefix(asked);
    // A name the tool's code page cannot write would reach it as question marks: no file.
    if (shortForm.empty() || !os::ansiCanWrite(shortForm))
        return std::nullopt;
    return wide::toUtf8(shortForm);
}

void OsHost::startProcess(const ProcessCommand& command, WindowStyle windowStyle)
{
    // The command line as built, character for character; CreateProcessW may write into it,
    // so it is a copy of its own.
    std::wstring commandLine = wide::fromUtf8(command.commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(windowStyle);
    // A program named with its directory runs from there; one named alone is searched for
    // the system's way. Either way the command line stays as built.
    const std::wstring application =
        paths::isAbsolute(command.program) ? os::systemPath(command.program) : std::wstring();
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(application.empty() ? nullptr : application.c_str(), commandLine.data(),
                          nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        throw HostError(os::errorText("cannot start " + command.commandLine, ::GetLastError()));
    // Nothing watches the tool: its handles go at once and it runs on alone.
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
}

std::string OsHost::findProgram(const std::string& program, const ProgramFits& fits)
{
    const std::wstring name = wide::fromUtf8(program);
    std::wstring found(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::SearchPathW(nullptr, name.c_str(), nullptr,
                                           static_cast<DWORD>(found.size()), found.data(), nullptr);
        if (length == 0)
            return {};
        if (length < found.size()) {
            found.resize(length);
            const std::string file = wide::toUtf8(found);
            return fits(file, true) ? file : std::string();
        }
        found.resize(length); // too short: `length` counts the terminating null
    }
}

std::optional<FileStart> OsHost::readFileStart(const std::string& file, std::size_t most)
{
    const HANDLE handle = ::CreateFileW(os::systemPath(file).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FileStart start;
    LARGE_INTEGER size{};
    bool read = ::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileSizeEx(handle, &size) != 0;
    if (read) {
        start.size = static_cast<std::uint64_t>(size.QuadPart);
        start.bytes.resize(most);
        std::size_t got = 0;
        while (read && got < most) {
            DWORD piece = 0;
            read = ::ReadFile(handle, start.bytes.data() + got,
                              static_cast<DWORD>(std::min<std::size_t>(most - got, 1u << 30)),
                              &piece, nullptr) != 0;
            if (piece == 0)
                break;
            got += piece;
        }
        start.bytes.resize(got);
    }
    ::CloseHandle(handle);
    if (!read)
        return std::nullopt;
    return start;
}

// Windows runs Windows programs itself.
bool OsHost::windowsProgramsNeedWine()
{
    return false;
}

bool OsHost::wineHas32BitPart()
{
    return false;
}

void OsHost::sendWineRequest(const std::string& tool, const std::string& /*toolFile*/,
                             const std::string& /*request*/)
{
    throw HostError("cannot start " + tool + ": no Wine on Windows");
}

// Windows starts its tools itself, at once, and hears nothing from them afterwards.
void OsHost::prepareWineStart(std::function<std::string()> /*wineTool*/) {}

namespace {

std::string environmentText(const wchar_t* name)
{
    std::wstring value(256, L'\0');
    for (;;) {
        const DWORD length =
            ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (length == 0)
            return {};
        if (length < value.size()) {
            value.resize(length);
            return wide::toUtf8(value);
        }
        value.resize(length); // too short: `length` counts the terminating null
    }
}

// A string value of the installers' key. A 32-bit installer writes the machine's key in the
// 32-bit view, which a 64-bit program does not see by default: both views are asked.
std::string registryText(HKEY root, const wchar_t* key)
{
    for (const DWORD view : {DWORD{RRF_SUBKEY_WOW6464KEY}, DWORD{RRF_SUBKEY_WOW6432KEY}}) {
        DWORD bytes = 0;
        const DWORD flags = RRF_RT_REG_SZ | view;
        if (::RegGetValueW(root, key, L"Path", flags, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
            continue;
        std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        if (::RegGetValueW(root, key, L"Path", flags, nullptr, value.data(), &bytes) !=
            ERROR_SUCCESS)
            continue;
        value.resize(::wcsnlen(value.c_str(), value.size()));
        return wide::toUtf8(value);
    }
    return {};
}

bool isRegularFile(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(os::systemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

// The environment's names for the known folders (Program Files (x86), Program Files, the
// local application data) are what Windows gives every 64-bit process; reading them needs
// no shell library.
std::optional<DosBox> OsHost::findDosBox()
{
    dosbox::WindowsPlaces places;
    places.programFolder = programDirectory();
    places.path = environmentText(L"PATH");
    places.programFilesX86 = environmentText(L"ProgramFiles(x86)");
    places.programFiles = environmentText(L"ProgramFiles");
    places.localAppData = environmentText(L"LOCALAPPDATA");
    places.systemDrive = environmentText(L"SystemDrive");
    places.stagingUser = registryText(HKEY_CURRENT_USER, L"Software\\dosbox-staging");
    places.stagingMachine = registryText(HKEY_LOCAL_MACHINE, L"Software\\dosbox-staging");
    places.xUser = registryText(HKEY_CURRENT_USER, L"Software\\DOSBox-X");
    places.xMachine = registryText(HKEY_LOCAL_MACHINE, L"Software\\DOSBox-X");
    return dosbox::findOnWindows(places, isRegularFile);
}

std::vector<OsHost::StartWatch> OsHost::startWatches()
{
    return {};
}

OsHost::StartNews OsHost::takeStartNews()
{
    return {};
}

std::vector<std::string> OsHost::drives()
{
    std::wstring roots(::GetLogicalDriveStringsW(0, nullptr), L'\0');
    const DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(roots.size()), roots.data());
    if (length == 0 || length > roots.size())
        throw HostError(os::errorText("cannot list the drives", ::GetLastError()));
    std::vector<std::string> list;
    for (const wchar_t* root = roots.c_str(); *root != L'\0'; root += std::wcslen(root) + 1) {
        // A drive letter and a colon: the other roots are mounted folders.
        if (paths::isAbsolute(wide::toUtf8(std::wstring_view(root, 2))))
            list.push_back(os::driveEntry(root));
    }
    return list;
}

std::string OsHost::driveRoot(const std::string& driveText)
{
    if (!paths::isAbsolute(driveText))
        throw HostError("no drive in \"" + driveText + "\"");
    return driveText.substr(0, 2) + paths::separator;
}

os::WorkingDirectory OsHost::currentDirectory()
{
    return os::currentDirectory();
}

bool OsHost::isDirectory(const std::string& path)
{
    if (path.empty())
        return false;
    const DWORD attributes = ::GetFileAttributesW(os::systemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace dk
