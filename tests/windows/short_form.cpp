#include "short_form.h"

#include "os.h"
#include "short_file_name.h"

#include <windows.h>

namespace dk::test {

std::string shortFileName(const std::string& path)
{
    return GetShortFileName(path,
                            [](const std::string& longPath, char* buffer, unsigned long capacity) {
                                return os::shortPathName(longPath.c_str(), buffer, capacity);
                            });
}

std::string longPathOf(const std::string& path)
{
    const DWORD needed = ::GetLongPathNameA(path.c_str(), nullptr, 0);
    if (needed == 0)
        return {};
    std::string buffer(needed, '\0');
    const DWORD length = ::GetLongPathNameA(path.c_str(), buffer.data(), needed);
    if (length == 0 || length >= needed)
        return {};
    buffer.resize(length);
    return buffer;
}

} // namespace dk::test
