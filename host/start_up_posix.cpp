#include "host/os_host.h"
#include "host/start_up.h"

#include "host/paths.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace dk::os {

std::vector<std::string> programArguments(int argc, char* argv[])
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
}

} // namespace dk::os

namespace dk {

os::PathStatus OsHost::pathStatus(const std::string& path)
{
    os::PathStatus status;
    struct stat info
    {
    };
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        const int error = path.empty() ? ENOENT : errno;
        // A folder on the way that may not be searched hides whether the path is there.
        status.exists = error != ENOENT && error != ENOTDIR;
        status.problem = std::strerror(error);
        return status;
    }
    status.exists = true;
    status.directory = S_ISDIR(info.st_mode);
    status.hidden = paths::lastComponent(paths::withoutTrailingSeparator(path)).starts_with('.');
    // A directory is listed by reading it and entering it.
    if (::access(path.c_str(), status.directory ? R_OK | X_OK : R_OK) != 0) {
        status.problem = std::strerror(errno);
        return status;
    }
    status.readable = true;
    return status;
}

std::string OsHost::programDirectory()
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::size_t slash = buffer.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : buffer.substr(0, slash);
}

} // namespace dk
