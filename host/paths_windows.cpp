// The Windows path rules: a root per drive letter, "C:\"; a bare "C:" stands for it.
#include "host/paths.h"

namespace dk::paths {

namespace {

bool isDriveLetterColon(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

} // namespace

bool isRoot(std::string_view path)
{
    return path.size() == 3 && isDriveLetterColon(path) && path[2] == separator;
}

bool isAbsolute(std::string_view path)
{
    return isDriveLetterColon(path);
}

std::size_t rootLength(std::string_view path)
{
    if (!isDriveLetterColon(path))
        return 0;
    return path.size() >= 3 && path[2] == separator ? 3 : 2;
}

std::string rootOf(std::string_view path)
{
    if (!isDriveLetterColon(path))
        return {};
    return std::string(path.substr(0, 2)) + separator;
}

} // namespace dk::paths
