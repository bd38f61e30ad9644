#include "ansi_text.h"
#include "wide_text.h"
#include "wine_paths.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>

namespace dk::wine {

namespace {

// Wine's own export, absent on Windows: the caller frees the result from the process heap.
using DosFileName = WCHAR*(CDECL*)(const char* unixPath);

std::wstring wideDosPath(const std::string& unixPath)
{
    static const auto convert = reinterpret_cast<DosFileName>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
    if (convert == nullptr || unixPath.empty())
        return {};
    WCHAR* dos = convert(unixPath.c_str());
    if (dos == nullptr)
        return {};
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

unsigned long shortPathName(const std::string& unixPath, char* buffer, unsigned long capacity)
{
    const std::wstring dos = wideDosPath(unixPath);
    if (dos.empty())
        return 0;
    const DWORD needed = ::GetShortPathNameW(dos.c_str(), nullptr, 0);
    if (needed == 0)
        return 0;
    std::wstring shortForm(needed, L'\0');
    const DWORD length = ::GetShortPathNameW(dos.c_str(), shortForm.data(), needed);
    if (length == 0 || length >= needed)
        return 0;
    shortForm.resize(length);
    if (!os::ansiCanWrite(shortForm))
        return 0;
    const std::string text = wide::toUtf8(shortForm);
    if (text.size() + 1 > capacity)
        return static_cast<unsigned long>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<unsigned long>(text.size());
}

} // namespace dk::wine
