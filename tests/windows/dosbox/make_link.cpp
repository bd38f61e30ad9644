// The three ways a Windows program can put one name in a folder that leads to another file
// or folder, each tried the documented way, so that the DOSBox test can see which of them
// Wine carries out and whether DOSBox for Windows follows what was made.
//   make_link junction LINK TARGET    a mount point (FSCTL_SET_REPARSE_POINT)
//   make_link symlink  LINK TARGET    CreateSymbolicLinkW, as a folder link
//   make_link hardlink LINK TARGET    CreateHardLinkW
//   make_link rmdir    LINK           RemoveDirectoryW, which must remove a junction only
//   make_link delete   LINK           DeleteFileW
//   make_link reparse  PATH           FSCTL_GET_REPARSE_POINT: prints the tag
//   make_link attributes PATH         GetFileAttributesW: prints them in hex
// Prints "ok", or "error N" (GetLastError) with the step that failed, and ends with 0 or 1.
#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The mount-point layout of REPARSE_DATA_BUFFER, written out here because mingw-w64 keeps
// it in a driver header.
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
constexpr std::size_t mount_point_header = offsetof(MountPointBuffer, SubstituteNameOffset);

// The step a failure belongs to: a junction takes three calls, any of which Wine may lack.
const char* g_step = "";

int report(BOOL ok)
{
    if (ok) {
        std::puts("ok");
        return 0;
    }
    std::printf("error %lu%s%s\n", GetLastError(), *g_step ? " in " : "", g_step);
    return 1;
}

std::wstring full_path(const wchar_t* path)
{
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(path, MAX_PATH * 4, buffer, nullptr);
    return std::wstring(buffer, length);
}

HANDLE open_reparse_point(const wchar_t* path, DWORD access)
{
    return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// A junction is an empty folder whose reparse data names the target in NT form
// (\??\C:\...), followed by the name Explorer shows.
BOOL make_junction(const wchar_t* link, const wchar_t* target)
{
    const std::wstring print = full_path(target);
    const std::wstring substitute = L"\\??\\" + print;
    g_step = "CreateDirectoryW";
    if (!CreateDirectoryW(link, nullptr))
        return FALSE;
    const WORD substitute_bytes = WORD(substitute.size() * sizeof(WCHAR));
    const WORD print_bytes = WORD(print.size() * sizeof(WCHAR));
    std::vector<BYTE> data(sizeof(MountPointBuffer) + substitute_bytes + print_bytes + 4);
    auto* buffer = reinterpret_cast<MountPointBuffer*>(data.data());
    buffer->ReparseTag = IO_REPARSE_TAG_MOUNT_POINT;
    buffer->SubstituteNameOffset = 0;
    buffer->SubstituteNameLength = substitute_bytes;
    buffer->PrintNameOffset = WORD(substitute_bytes + sizeof(WCHAR));
    buffer->PrintNameLength = print_bytes;
    std::wmemcpy(buffer->PathBuffer, substitute.c_str(), substitute.size() + 1);
    std::wmemcpy(buffer->PathBuffer + substitute.size() + 1, print.c_str(), print.size() + 1);
    buffer->ReparseDataLength = WORD(offsetof(MountPointBuffer, PathBuffer) - mount_point_header +
                                     substitute_bytes + print_bytes + 2 * sizeof(WCHAR));
    const DWORD total = DWORD(mount_point_header + buffer->ReparseDataLength);

    g_step = "CreateFileW";
    HANDLE handle = open_reparse_point(link, GENERIC_WRITE);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        RemoveDirectoryW(link);
        SetLastError(error);
        return FALSE;
    }
    g_step = "DeviceIoControl(FSCTL_SET_REPARSE_POINT)";
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer, total, nullptr, 0,
                                    &returned, nullptr);
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (!ok)
        RemoveDirectoryW(link);
    SetLastError(error);
    return ok;
}

int print_reparse_tag(const wchar_t* path)
{
    g_step = "CreateFileW";
    HANDLE handle = open_reparse_point(path, 0);
    if (handle == INVALID_HANDLE_VALUE)
        return report(FALSE);
    std::vector<BYTE> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    g_step = "DeviceIoControl(FSCTL_GET_REPARSE_POINT)";
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                                    DWORD(data.size()), &returned, nullptr);
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (!ok) {
        SetLastError(error);
        return report(FALSE);
    }
    std::printf("tag %08lx\n", reinterpret_cast<MountPointBuffer*>(data.data())->ReparseTag);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fputs("usage: make_link junction|symlink|hardlink|rmdir|delete|reparse|attributes "
                   "PATH [TARGET]\n",
                   stderr);
        return 2;
    }
    const std::wstring verb = argv[1];
    if (verb == L"rmdir")
        return report(RemoveDirectoryW(argv[2]));
    if (verb == L"delete")
        return report(DeleteFileW(argv[2]));
    if (verb == L"reparse")
        return print_reparse_tag(argv[2]);
    if (verb == L"attributes") {
        const DWORD attributes = GetFileAttributesW(argv[2]);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return report(FALSE);
        std::printf("attributes %08lx\n", attributes);
        return 0;
    }
    if (argc < 4)
        return 2;
    if (verb == L"junction")
        return report(make_junction(argv[2], argv[3]));
    if (verb == L"symlink")
        return report(CreateSymbolicLinkW(argv[2], argv[3],
                                          SYMBOLIC_LINK_FLAG_DIRECTORY |
                                              SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0);
    if (verb == L"hardlink")
        return report(CreateHardLinkW(argv[2], argv[3], nullptr));
    return 2;
}
