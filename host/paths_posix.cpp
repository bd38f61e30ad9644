// The POSIX path rules: one root, "/".
#include "host/paths.h"

namespace dk::paths {

bool isRoot(std::string_view path)
{
    return path.size() == 1 && path[0] == separator;
}

bool isAbsolute(std::string_view path)
{
    return rootLength(path) > 0;
}

std::size_t rootLength(std::string_view path)
{
    // Further leading separators are not counted, so "//x" also has a root of 1.
    return !path.empty() && path[0] == separator ? 1 : 0;
}

std::string rootOf(std::string_view path)
{
    // A relative path has length 0 here, which makes the result empty.
    return std::string(path.substr(0, rootLength(path)));
}

} // namespace dk::paths
