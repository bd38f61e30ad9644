// The path rules alike on every host, built on the per-host ones (paths_posix.cpp,
// paths_windows.cpp).
#include "host/paths.h"

namespace dk::paths {

std::string join(std::string_view directory, std::string_view name)
{
    std::string joined(directory);
    // An empty directory gets the separator too, so "" and "x" join to an absolute "/x" on POSIX.
    if (joined.empty() || joined.back() != separator)
        joined += separator;
    joined += name;
    return joined;
}

std::string withoutTrailingSeparator(std::string_view path)
{
    const std::size_t root = rootLength(path);
    // A bare "C:" is all root, with length 2, and rootOf() adds the separator that a plain copy
    // would lack.
    if (root > 0 && root == path.size())
        return rootOf(path);
    std::string result(path);
    // The second bound matters when the root length is 0: it keeps a path made only of separators
    // from becoming empty.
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
    links.push_back(rootOf(path));
    std::size_t start = root;
    while (start < path.size()) {
        std::size_t end = path.find(separator, start);
        if (end == std::string_view::npos)
            end = path.size();
        // Doubled separators add no link of their own: "/a//b" gives "/", "/a" and "/a//b".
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

std::string withoutDotComponents(std::string root, std::string_view rest, char between)
{
    std::vector<std::string_view> kept;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find(between, start);
        if (end == std::string_view::npos)
            end = rest.size();
        const std::string_view component = rest.substr(start, end - start);
        if (component == "..") {
            if (!kept.empty())
                kept.pop_back();
        } else if (!component.empty() && component != ".") {
            kept.push_back(component);
        }
        start = end + 1;
    }
    std::string path = std::move(root);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            path += between;
        path += kept[i];
    }
    return path;
}

std::string volumeOf(std::string_view path, const std::vector<std::string>& driveRoots)
{
    std::string best;
    for (const std::string& root : driveRoots) {
        const std::string_view r = root;
        // The match must end at a component boundary, so "/mnt/usb" does not hold "/mnt/usb2". The
        // last index is in range because a longer path is certain by then.
        const bool within =
            path.substr(0, r.size()) == r &&
            (path.size() == r.size() || r.back() == separator || path[r.size()] == separator);
        if (within && r.size() > best.size())
            best = root;
    }
    return best;
}

} // namespace dk::paths
