#include "host/windows/ansi_text.h"
#include "host/windows/short_path_asking.h"
#include "host/windows/wide_text.h"
#include "host/wine_paths.h"

#include "host/windows/windows_api.h"

namespace dk::wine {

namespace {

// Wine's own export, absent on Windows: the caller frees the result from the process heap.
using DosFileName = WCHAR*(CDECL*)(const char* unixPath);

std::wstring wideDosPath(const std::string& unixPath)
{
    // Looked up on the first call only; a null result is kept too, so later calls return at once.
    static const auto convert = reinterpret_cast<DosFileName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
    if (convert == nullptr || unixPath.empty())
        return {};
    WCHAR* dos = convert(unixPath.c_str());
    if (dos == nullptr)
        return {};
    // Copied first, because the block it points to is freed on the next line.
    std::wstring result(dos);
    ::HeapFree(::GetProcessHeap(), 0, dos);
    return result;
}

// Likewise, the caller frees the result from the process heap.
using UnixFileName = char*(CDECL*)(const WCHAR* dosPath);

} // namespace

std::string unixPath(const std::string& dosPath)
{
    static const auto convert = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    const std::wstring dos = wide::fromUtf8(dosPath);
    if (convert == nullptr || dos.empty())
        return {};
    char* path = convert(dos.c_str());
    if (path == nullptr)
        return {};
    std::string result(path);
    ::HeapFree(::GetProcessHeap(), 0, path);
    return result;
}

std::string dosPath(const std::string& unixPath)
{
    return wide::toUtf8(wideDosPath(unixPath));
}

std::optional<std::string> shortPathName(const std::string& unixPath)
{
    const std::wstring dos = wideDosPath(unixPath);
    if (dos.empty())
        return std::nullopt;
    const std::wstring shortForm =
        os::askShortPath([&dos](wchar_t* buffer, unsigned long capacity) {
            return ::GetShortPathNameW(dos.c_str(), buffer, capacity);
        });
    // Empty covers a failed query, such as one for a file that does not exist, and an answer that
    // outgrew every buffer.
    if (shortForm.empty() || !os::ansiCanWrite(shortForm))
        return std::nullopt;
    return wide::toUtf8(shortForm);
}

} // namespace dk::wine
