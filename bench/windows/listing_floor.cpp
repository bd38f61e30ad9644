#include "listing_floor.h"

#include "host/os_host.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>
#include <cwchar>

namespace dk::bench {

namespace {

// One of these bits is enough to leave an entry out; "." and ".." go as directories.
constexpr DWORD kLeftOut = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

} // namespace

std::size_t listWithHost(const std::string& folder, std::size_t& bytes)
{
    std::size_t files = 0;
    OsHost().forEachFile(folder, [&](std::string_view name) {
        ++files;
        bytes += name.size();
    });
    return files;
}

std::size_t listWideFloor(const std::string& folder, std::size_t& bytes)
{
    const std::wstring pattern(folder.begin(), folder.end()); // the bench folder is ASCII
    WIN32_FIND_DATAW entry{};
    HANDLE find = ::FindFirstFileExW((pattern + L"\\*").c_str(), FindExInfoBasic, &entry,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    std::size_t files = 0;
    // The opening call has already filled entry, so the body runs before the first FindNextFileW.
    do {
        if ((entry.dwFileAttributes & kLeftOut) == 0) {
            ++files;
            // Counts UTF-16 units: a precomposed "é" adds 1 here but 2 in listWithHost's UTF-8.
            bytes += std::wcslen(entry.cFileName);
        }
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return files;
}

std::size_t listAnsi(const std::string& folder, std::size_t& bytes)
{
    WIN32_FIND_DATAA entry{};
    HANDLE find = ::FindFirstFileExA((folder + "\\*").c_str(), FindExInfoBasic, &entry,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    std::size_t files = 0;
    do {
        if ((entry.dwFileAttributes & kLeftOut) == 0) {
            ++files;
            bytes += std::strlen(entry.cFileName);
        }
    } while (::FindNextFileA(find, &entry));
    ::FindClose(find);
    return files;
}

} // namespace dk::bench
