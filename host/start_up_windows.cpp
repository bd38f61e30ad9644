#include "host/os_host.h"
#include "host/start_up.h"

#include "host/paths.h"
#include "host/windows/wide_path.h"
#include "host/windows/wide_text.h"

#include "host/windows/windows_api.h"

#include <shellapi.h>

namespace dk::os {

namespace {

std::string reasonOf(DWORD error)
{
    wchar_t* message = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::string text =
        length > 0 ? wide::toUtf8(std::wstring_view(message, length)) : std::string();
    ::LocalFree(message);
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(error) : text;
}

// The ANSI code page's bytes for a wide text, as the C runtime gives argv.
std::string ansi(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                              size, nullptr, nullptr);
    return text;
}

} // namespace

std::vector<std::string> programArguments(int argc, char* argv[])
{
    int count = 0;
    LPWSTR* items = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (items == nullptr) {
        std::vector<std::string> fallback;
        for (int i = 1; i < argc; ++i)
            fallback.emplace_back(argv[i]);
        return fallback;
    }
    std::vector<std::string> arguments;
    if (count == argc) {
        for (int i = 1; i < count; ++i)
            arguments.push_back(wide::toUtf8(items[i]));
        ::LocalFree(items);
        return arguments;
    }
    // argv holds the same items as ANSI text, less those the windowing library took: each
    // item of argv is matched to the next wide item that reads the same in ANSI.
    int next = 1;
    for (int i = 1; i < argc; ++i) {
        int found = next;
        while (found < count && ansi(items[found]) != argv[i])
            ++found;
        if (found < count) {
            arguments.push_back(wide::toUtf8(items[found]));
            next = found + 1;
        } else {
            arguments.emplace_back(argv[i]);
        }
    }
    ::LocalFree(items);
    return arguments;
}

} // namespace dk::os

namespace dk {

os::PathStatus OsHost::pathStatus(const std::string& path)
{
    os::PathStatus status;
    const DWORD attributes =
        path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(os::systemPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = path.empty() ? ERROR_FILE_NOT_FOUND : ::GetLastError();
        status.exists = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND &&
                        error != ERROR_INVALID_NAME && error != ERROR_BAD_NETPATH;
        status.problem = os::reasonOf(error);
        return status;
    }
    status.exists = true;
    status.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.hidden = (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    // Opening it for reading is the one true test; a directory opens with backup semantics.
    const HANDLE handle = ::CreateFileW(
        os::systemPath(path).c_str(), status.directory ? FILE_LIST_DIRECTORY : GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        status.directory ? FILE_FLAG_BACKUP_SEMANTICS : FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        status.problem = os::reasonOf(::GetLastError());
        return status;
    }
    ::CloseHandle(handle);
    status.readable = true;
    return status;
}

std::string OsHost::programDirectory()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::size_t backslash = buffer.rfind(L'\\');
    if (backslash == std::wstring::npos)
        return {};
    // "C:\dunekite.exe" lies in the root, which keeps its backslash.
    buffer.resize(backslash == 2 ? 3 : backslash);
    return wide::toUtf8(buffer);
}

} // namespace dk
