#include "paths.h"

namespace dk::paths {

namespace {

bool isDriveLetterColon(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// Where the root of an absolute path ends: "/" is 1 character, "C:\" is 3.
std::size_t rootLength(std::string_view path)
{
#ifdef _WIN32
    if (isDriveLetterColon(path))
        return path.size() >= 3 && path[2] == separator ? 3 : 2;
    return 0;
#else
    (void)isDriveLetterColon;
    return !path.empty() && path[0] == separator ? 1 : 0;
#endif
}

} // namespace

bool isRoot(std::string_view path)
{
#ifdef _WIN32
    return path.size() == 3 && isDriveLetterColon(path) && path[2] == separator;
#else
    return path.size() == 1 && path[0] == separator;
#endif
}

bool isAbsolute(std::string_view path)
{
#ifdef _WIN32
    return isDriveLetterColon(path);
#else
    return rootLength(path) > 0;
#endif
}

std::string join(std::string_view directory, std::string_view name)
{
    std::string joined(directory);
    if (joined.empty() || joined.back() != separator)
        joined += separator;
    joined += name;
    return joined;
}

std::string withoutTrailingSeparator(std::string_view path)
{
    std::string result(path);
#ifdef _WIN32
    if (result.size() == 2 && isDriveLetterColon(result))
        return result + separator;
#endif
    const std::size_t root = rootLength(result);
    while (result.size() > root && result.size() > 1 && result.back() == separator)
        result.pop_back();
    return result;
}

std::vector<std::string> chain(std::string_view path)
{
    std::vector<std::string> links;
    const std::size_t root = rootLength(path);
    if (root == 0)
        return links;
    std::string rootText(path.substr(0, root));
#ifdef _WIN32
    if (rootText.size() == 2)
        rootText += separator;
#endif
    links.push_back(rootText);
    std::size_t start = root;
    while (start < path.size()) {
        std::size_t end = path.find(separator, start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            links.push_back(std::string(path.substr(0, end)));
        start = end + 1;
    }
    return links;
}

std::string lastComponent(std::string_view path)
{
    if (isRoot(path) || path.empty())
        return std::string(path);
    const std::size_t cut = path.find_last_of(separator);
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string volumeOf(std::string_view path, const std::vector<std::string>& driveRoots)
{
    std::string best;
    for (const std::string& root : driveRoots) {
        const std::string_view r = root;
        const bool within =
            path.substr(0, r.size()) == r &&
            (path.size() == r.size() || r.back() == separator || path[r.size()] == separator);
        if (within && r.size() > best.size())
            best = root;
    }
    return best;
}

} // namespace dk::paths
