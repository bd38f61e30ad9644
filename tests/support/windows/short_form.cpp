#include "tests/support/windows/short_form.h"

#include "host/os_host.h"
#include "host/windows/wide_text.h"
#include "launcher/short_file_name.h"

#include <windows.h>

namespace dk::test {

std::string shortFileName(const std::string& path)
{
    OsHost host;
    return GetShortFileName(path, host);
}

std::string longPathOf(const std::string& path)
{
    std::wstring wide = dk::wide::fromUtf8(path);
    // Past MAX_PATH the question goes in the "\\?\" form, and so comes the answer.
    if (wide.size() >= MAX_PATH - 12)
        wide = dk::wide::extendedForm(wide);
    const DWORD needed = ::GetLongPathNameW(wide.c_str(), nullptr, 0);
    if (needed == 0)
        return {};
    std::wstring buffer(needed, L'\0');
    const DWORD length = ::GetLongPathNameW(wide.c_str(), buffer.data(), needed);
    if (length == 0 || length >= needed)
        return {};
    buffer.resize(length);
    return dk::wide::toUtf8(dk::wide::withoutExtendedPrefix(buffer));
}

} // namespace dk::test
