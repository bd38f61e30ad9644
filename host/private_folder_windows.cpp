#include "host/os_host.h"
#include "host/removal_request.h"
#include "host/windows/wide_path.h"
#include "host/windows/wide_text.h"

#include "host/windows/windows_api.h"
#include <winioctl.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <random>
#include <vector>

// The private folder a program is started in (a DOS tool's DOSBox), made entry by entry
// and removed again by the names made. No step goes through a junction or a link: every
// folder on the way is checked to be a plain folder first, and a junction is removed as
// itself, never recursed into.
namespace dk::os {

namespace {

std::string windowsErrorText(const std::string& what, DWORD error)
{
    return what + " (error " + std::to_string(error) + ")";
}

std::string entryPath(const std::string& folder, const std::string& name)
{
    std::string path = folder + "\\" + name;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

DWORD attributesOf(const std::string& path)
{
    return ::GetFileAttributesW(systemPath(path).c_str());
}

bool isPlainFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// Every folder from the private folder down to the entry's own is a plain one: a junction
// or a link put there in the place of one is never gone through.
bool plainFoldersDownTo(const std::string& folder, const std::string& name)
{
    std::string path = folder;
    if (!isPlainFolder(attributesOf(path)))
        return false;
    std::size_t start = 0;
    for (std::size_t cut = name.find('/'); cut != std::string::npos; cut = name.find('/', start)) {
        path += "\\" + name.substr(start, cut - start);
        if (!isPlainFolder(attributesOf(path)))
            return false;
        start = cut + 1;
    }
    return true;
}

struct Handle
{
    HANDLE value;
    explicit Handle(HANDLE h) : value(h) {}
    ~Handle()
    {
        if (value != INVALID_HANDLE_VALUE)
            ::CloseHandle(value);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

HANDLE openItself(const std::string& path, DWORD access)
{
    return ::CreateFileW(
        systemPath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The mount-point layout of REPARSE_DATA_BUFFER, which mingw-w64 keeps in a driver header.
struct MountPointBuffer
{
    DWORD ReparseTag;
    WORD ReparseDataLength;
    WORD Reserved;
    WORD SubstituteNameOffset;
    WORD SubstituteNameLength;
    WORD PrintNameOffset;
    WORD PrintNameLength;
    WCHAR PathBuffer[1];
};
constexpr std::size_t kMountPointHeader = offsetof(MountPointBuffer, SubstituteNameOffset);

// A junction is an empty folder whose reparse data names the target in NT form (\??\C:\...),
// then the name Explorer shows. Where the file system or Wine makes none, the folder made
// for it goes again: a caller that falls back finds the name free.
DWORD makeJunction(const std::string& link, const std::string& target)
{
    const std::wstring print = wide::fromUtf8(target);
    const std::wstring substitute = L"\\??\\" + print;
    if (!::CreateDirectoryW(systemPath(link).c_str(), nullptr))
        return ::GetLastError();
    const std::size_t substituteBytes = substitute.size() * sizeof(WCHAR);
    const std::size_t printBytes = print.size() * sizeof(WCHAR);
    const std::size_t dataLength = offsetof(MountPointBuffer, PathBuffer) - kMountPointHeader +
                                   substituteBytes + printBytes + 2 * sizeof(WCHAR);
    DWORD error = ERROR_FILENAME_EXCED_RANGE;
    if (dataLength + kMountPointHeader <= MAXIMUM_REPARSE_DATA_BUFFER_SIZE) {
        std::vector<BYTE> data(sizeof(MountPointBuffer) + substituteBytes + printBytes + 4);
        auto* buffer = reinterpret_cast<MountPointBuffer*>(data.data());
        buffer->ReparseTag = IO_REPARSE_TAG_MOUNT_POINT;
        buffer->SubstituteNameLength = static_cast<WORD>(substituteBytes);
        buffer->PrintNameOffset = static_cast<WORD>(substituteBytes + sizeof(WCHAR));
        buffer->PrintNameLength = static_cast<WORD>(printBytes);
        std::wmemcpy(buffer->PathBuffer, substitute.c_str(), substitute.size() + 1);
        std::wmemcpy(buffer->PathBuffer + substitute.size() + 1, print.c_str(), print.size() + 1);
        buffer->ReparseDataLength = static_cast<WORD>(dataLength);
        const Handle handle(openItself(link, GENERIC_WRITE));
        DWORD returned = 0;
        error = handle.value == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
        if (error == ERROR_SUCCESS &&
            !::DeviceIoControl(handle.value, FSCTL_SET_REPARSE_POINT, buffer,
                               static_cast<DWORD>(kMountPointHeader + dataLength), nullptr, 0,
                               &returned, nullptr))
            error = ::GetLastError();
    }
    if (error != ERROR_SUCCESS)
        ::RemoveDirectoryW(systemPath(link).c_str());
    return error;
}

// Whether the entry at `path` is a junction: its reparse data is read back, since Wine shows
// a Unix folder link with the reparse attribute yet answers that it is none.
bool isJunction(const std::string& path)
{
    const Handle handle(openItself(path, 0));
    if (handle.value == INVALID_HANDLE_VALUE)
        return false;
    std::vector<BYTE> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD returned = 0;
    return ::DeviceIoControl(handle.value, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                             static_cast<DWORD>(data.size()), &returned, nullptr) &&
           reinterpret_cast<const MountPointBuffer*>(data.data())->ReparseTag ==
               IO_REPARSE_TAG_MOUNT_POINT;
}

// What tells one file from another, and a copy's state from a later write to it.
struct FileIdentity
{
    BY_HANDLE_FILE_INFORMATION info{};
    bool known = false;
};

FileIdentity identityOf(const std::string& path)
{
    FileIdentity identity;
    const Handle handle(openItself(path, 0));
    identity.known = handle.value != INVALID_HANDLE_VALUE &&
                     ::GetFileInformationByHandle(handle.value, &identity.info) != 0 &&
                     (identity.info.dwFileAttributes &
                      (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
    return identity;
}

// A link made is the very file it leads to; a copy made has its size and time of last
// write, which a program that wrote to the copy changed.
bool isLinkOrCopyOf(const std::string& path, const std::string& target)
{
    const FileIdentity made = identityOf(path);
    const FileIdentity original = identityOf(target);
    if (!made.known || !original.known)
        return false;
    const BY_HANDLE_FILE_INFORMATION& a = made.info;
    const BY_HANDLE_FILE_INFORMATION& b = original.info;
    const bool same = a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    return same || (a.nFileSizeHigh == b.nFileSizeHigh && a.nFileSizeLow == b.nFileSizeLow &&
                    ::CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0);
}

DWORD writeNewFile(const std::string& path, const std::string& bytes)
{
    const Handle handle(::CreateFileW(systemPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (handle.value == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        if (!::WriteFile(handle.value, bytes.data() + done, piece, &written, nullptr))
            return ::GetLastError();
        done += written;
    }
    return ERROR_SUCCESS;
}

// A hard link where the volume makes one, else a copy (another volume, FAT, a share). A
// file that is not there gets no entry: the program finds none by that name, as it would
// find none at the path meant.
DWORD linkFile(const std::string& path, const std::string& target)
{
    const DWORD attributes = attributesOf(target);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ERROR_SUCCESS
                                                                              : error;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return ERROR_DIRECTORY;
    const std::wstring link = systemPath(path);
    const std::wstring original = systemPath(target);
    if (::CreateHardLinkW(link.c_str(), original.c_str(), nullptr))
        return ERROR_SUCCESS;
    const DWORD linkError = ::GetLastError();
    if (linkError == ERROR_ALREADY_EXISTS || linkError == ERROR_FILE_EXISTS)
        return linkError;
    return ::CopyFileW(original.c_str(), link.c_str(), TRUE) ? ERROR_SUCCESS : ::GetLastError();
}

DWORD makeAt(const std::string& path, const FolderEntry& entry)
{
    switch (entry.kind) {
    case FolderEntry::Kind::folder:
        return ::CreateDirectoryW(systemPath(path).c_str(), nullptr) ? ERROR_SUCCESS
                                                                     : ::GetLastError();
    case FolderEntry::Kind::folderLink:
        return makeJunction(path, entry.content);
    case FolderEntry::Kind::fileLink:
        return linkFile(path, entry.content);
    case FolderEntry::Kind::file:
        break;
    }
    return writeNewFile(path, entry.content);
}

// Removes one entry if it is still of the kind made.
void removeAt(const std::string& path, const FolderEntry& entry)
{
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    const std::wstring wide = systemPath(path);
    switch (entry.kind) {
    case FolderEntry::Kind::folder:
        if (isPlainFolder(attributes))
            ::RemoveDirectoryW(wide.c_str()); // refused while the folder holds anything
        return;
    case FolderEntry::Kind::folderLink:
        // RemoveDirectoryW takes away a junction itself, never what it leads to.
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && isJunction(path))
            ::RemoveDirectoryW(wide.c_str());
        return;
    case FolderEntry::Kind::fileLink:
        if (isLinkOrCopyOf(path, entry.content))
            ::DeleteFileW(wide.c_str());
        return;
    case FolderEntry::Kind::file:
        if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0)
            ::DeleteFileW(wide.c_str());
        return;
    }
}

void removeEntries(const std::string& folder, const std::vector<FolderEntry>& made)
{
    for (auto entry = made.rbegin(); entry != made.rend(); ++entry)
        if (plainFoldersDownTo(folder, entry->name))
            removeAt(entryPath(folder, entry->name), *entry);
    if (isPlainFolder(attributesOf(folder)))
        ::RemoveDirectoryW(systemPath(folder).c_str());
}

// A program started in a private folder, whose folder goes once it has ended.
struct Removal
{
    std::string folder;
    std::vector<FolderEntry> made;
    HANDLE process;
    HANDLE wait;
};

void CALLBACK removeOnceEnded(void* context, BOOLEAN /*timedOut*/)
{
    auto* removal = static_cast<Removal*>(context);
    removeEntries(removal->folder, removal->made);
    ::UnregisterWait(removal->wait);
    ::CloseHandle(removal->process);
    delete removal;
}

// Quoted where it holds a blank, as DOSBox's parser (SDL 1.2's) takes it. That parser reads
// a backslash before a quote as an escaped quote: a quoted argument that ends in one (the
// DOS command for a folder, "C:\SV.EXE C:\") gets a blank before its closing quote, which
// DOSBox's shell trims off the command again. No argument can hold a quote; none of
// DuneKite's does.
bool appendArgument(std::wstring& commandLine, const std::string& argument)
{
    const std::wstring wide = wide::fromUtf8(argument);
    if (wide.find(L'"') != std::wstring::npos)
        return false;
    if (!commandLine.empty())
        commandLine += L' ';
    const bool quoted = wide.empty() || wide.find_first_of(L" \t") != std::wstring::npos;
    const bool endsInBackslash = !wide.empty() && wide.back() == L'\\';
    commandLine += quoted ? L"\"" + wide + (endsInBackslash ? L" " : L"") + L"\"" : wide;
    return true;
}

// Only a program that asked serveAsRemover() first thing knows the remover's start: any
// other would take it for its own and start again (tests, benchmarks).
std::atomic<bool> ownProgramRemoves{false};

std::wstring ownProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

bool writeAll(HANDLE pipe, const std::string& bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        DWORD count = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1 << 16));
        if (!::WriteFile(pipe, bytes.data() + written, piece, &count, nullptr))
            return false;
        written += count;
    }
    return true;
}

// Starts the remover for a program just started (removal_request.h): it inherits only a
// handle that can wait on that program and the reading end of the pipe that tells it what
// to remove. False when it could not be started, or not told; then nothing of it is left.
bool startRemover(HANDLE process, const std::string& folder, const std::vector<FolderEntry>& made)
{
    if (!ownProgramRemoves)
        return false;
    const std::wstring program = ownProgram();
    wchar_t system[MAX_PATH] = {};
    if (program.empty() || ::GetSystemDirectoryW(system, MAX_PATH) == 0)
        return false;
    HANDLE watched = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), process, ::GetCurrentProcess(), &watched,
                           SYNCHRONIZE, TRUE, 0))
        return false;
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        ::CloseHandle(watched);
        return false;
    }
    ::SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);

    HANDLE inherited[] = {readEnd, watched};
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> attributes(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
    bool started = false;
    PROCESS_INFORMATION remover{};
    if (::InitializeProcThreadAttributeList(list, 1, 0, &size)) {
        if (::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                        sizeof inherited, nullptr, nullptr)) {
            STARTUPINFOEXW startup{};
            startup.StartupInfo.cb = sizeof startup;
            startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
            startup.StartupInfo.hStdInput = readEnd;
            startup.lpAttributeList = list;
            wchar_t handle[32];
            std::swprintf(handle, 32, L"%llx",
                          static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(watched)));
            std::wstring commandLine = L"\"" + program + L"\" " +
                                       wide::fromUtf8(kRemoverOption) + L" " + handle;
            // In the system's folder: a working folder of its own would be held open for as
            // long as the program runs.
            started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                                       TRUE, EXTENDED_STARTUPINFO_PRESENT, nullptr, system,
                                       &startup.StartupInfo, &remover);
        }
        ::DeleteProcThreadAttributeList(list);
    }
    ::CloseHandle(readEnd);
    ::CloseHandle(watched);
    if (started) {
        ::CloseHandle(remover.hThread);
        if (!writeAll(writeEnd, encodeRemoval({folder, made}))) {
            ::TerminateProcess(remover.hProcess, 1);
            started = false;
        }
        ::CloseHandle(remover.hProcess);
    }
    ::CloseHandle(writeEnd);
    return started;
}

std::string readAllInput()
{
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    std::string bytes;
    char piece[1 << 16];
    DWORD count = 0;
    while (input != nullptr && input != INVALID_HANDLE_VALUE &&
           ::ReadFile(input, piece, sizeof piece, &count, nullptr) && count > 0)
        bytes.append(piece, count);
    return bytes;
}

std::string temporaryFolder()
{
    std::wstring buffer(MAX_PATH + 1, L'\0');
    const DWORD length =
        ::GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data()); // ends in "\"
    if (length == 0 || length >= buffer.size())
        return {};
    buffer.resize(length);
    return wide::toUtf8(buffer);
}

} // namespace

std::optional<int> serveAsRemover(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 2 || arguments[0] != kRemoverOption) {
        ownProgramRemoves = true;
        return std::nullopt;
    }
    char* end = nullptr;
    const unsigned long long value = std::strtoull(arguments[1].c_str(), &end, 16);
    const std::optional<RemovalRequest> request = decodeRemoval(readAllInput());
    if (end == arguments[1].c_str() || *end != '\0' || !request)
        return 2;
    const auto process = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value));
    if (::WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0)
        return 1;
    removeEntries(request->folder, request->made);
    return 0;
}

} // namespace dk::os

namespace dk {

// The user's own temporary folder, which only they and the system may enter; a random name,
// until one is new.
std::string OsHost::makePrivateFolder()
{
    const std::string place = os::temporaryFolder();
    if (place.empty())
        throw HostError(os::windowsErrorText("cannot find the temporary folder", ::GetLastError()));
    std::random_device random;
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string folder = place + "dunekite-dosbox-" + std::to_string(random());
        if (::CreateDirectoryW(os::systemPath(folder).c_str(), nullptr))
            return folder;
        error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS)
            break;
    }
    throw HostError(os::windowsErrorText("cannot make a private folder", error));
}

// "DK" and six hexadecimal digits: an 8.3 name, so that nothing about it needs a long name.
std::string OsHost::makePrivateFolderIn(const std::string& parent)
{
    std::random_device random;
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, "DK%06X", static_cast<unsigned>(random() & 0xFFFFFF));
        const std::string folder = parent + (parent.ends_with('\\') ? "" : "\\") + name;
        const std::wstring wide = os::systemPath(folder);
        if (::CreateDirectoryW(wide.c_str(), nullptr)) {
            ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN);
            return folder;
        }
        error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS)
            break;
    }
    throw HostError(os::windowsErrorText("cannot make a private folder in " + parent, error));
}

void OsHost::makeEntry(const std::string& folder, const FolderEntry& entry)
{
    const std::string path = os::entryPath(folder, entry.name);
    const DWORD error =
        os::plainFoldersDownTo(folder, entry.name) ? os::makeAt(path, entry) : ERROR_PATH_NOT_FOUND;
    if (error == ERROR_SUCCESS)
        return;
    const std::string text = os::windowsErrorText("cannot make " + path, error);
    if (entry.kind == FolderEntry::Kind::folderLink)
        throw FolderLinkRefused(text);
    throw HostError(text);
}

void OsHost::startInFolder(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder, const std::vector<FolderEntry>& made)
{
    std::wstring commandLine;
    if (!os::appendArgument(commandLine, program))
        throw HostError("cannot start " + program + ": its path cannot be handed over");
    for (const std::string& argument : arguments)
        if (!os::appendArgument(commandLine, argument))
            throw HostError("cannot start " + program + ": cannot hand it " + argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    const std::wstring programPath = os::systemPath(program);
    const std::wstring folderPath = wide::fromUtf8(folder);
    if (!::CreateProcessW(programPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, folderPath.c_str(), &startup, &started))
        throw HostError(os::windowsErrorText("cannot start " + program, ::GetLastError()));
    ::CloseHandle(started.hThread);
    if (os::startRemover(started.hProcess, folder, made)) {
        ::CloseHandle(started.hProcess);
        return;
    }
    // Without a remover, the system's thread pool learns that it ended, as long as DuneKite
    // runs; nothing of DuneKite's waits on it.
    auto* removal = new os::Removal{folder, made, started.hProcess, nullptr};
    if (!::RegisterWaitForSingleObject(&removal->wait, started.hProcess, os::removeOnceEnded,
                                       removal, INFINITE, WT_EXECUTEONLYONCE)) {
        // Then the folder stays until the user's temporary files are cleaned, but the tool
        // runs.
        ::CloseHandle(started.hProcess);
        delete removal;
    }
}

void OsHost::removeMade(const std::string& folder, const std::vector<FolderEntry>& made)
{
    os::removeEntries(folder, made);
}

} // namespace dk
