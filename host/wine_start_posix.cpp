#include "wine_start.h"

#include "paths.h"
#include "wine_start_items.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dk::wine {

namespace {

bool isReadableFile(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), R_OK) == 0;
}

} // namespace

bool isWindowsProgram(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[2] = {};
    ssize_t got = 0;
    do {
        got = ::read(fd, head, sizeof head);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    return got == 2 && head[0] == 'M' && head[1] == 'Z';
}

std::string startHelper(const std::string& ownDirectory)
{
    for (const std::string& place : {ownDirectory, paths::join(ownDirectory, "../lib/dunekite")}) {
        const std::string candidate = paths::join(place, kStartHelper);
        if (!ownDirectory.empty() && isReadableFile(candidate))
            return candidate;
    }
    throw HostError(std::string("cannot find ") + kStartHelper);
}

std::vector<std::string> startItems(const std::string& toolPath, const ProcessCommand& command,
                                    const std::string& ownDirectory)
{
    std::vector<std::string> items = {kProgram, startHelper(ownDirectory)};
    for (std::string& item : wineStartItems({toolPath, command.program, command.sources}))
        items.push_back(std::move(item));
    return items;
}

} // namespace dk::wine
