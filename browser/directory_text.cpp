/*
 * Makes a path absolute, then resolves its components with a stack: a name is pushed, ".." pops
 * one, and empty parts and "." are dropped. The root is split off first, so popping can't reach
 * it.
 */
#include "directory_text.h"

#include "paths.h"

#include <vector>

namespace dk {

namespace {

std::string joinedComponents(std::string root, std::string_view rest)
{
    std::vector<std::string_view> kept;
    std::size_t start = 0;
    // The last component sets end to rest.size(), so start moves past it and the loop stops.
    while (start <= rest.size()) {
        std::size_t end = rest.find(paths::separator, start);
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
    // No separator goes before the first component, so the root must bring its own.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            path += paths::separator;
        path += kept[i];
    }
    return path;
}

} // namespace

std::string absoluteDirectory(std::string_view text, std::string_view base)
{
    std::string full;
    if (paths::isAbsolute(text))
        full = std::string(text);
    else if (paths::isAbsolute(base))
        full = paths::join(base, text);
    else
        return {};
    const std::string root = paths::rootOf(full);
    if (root.empty())
        return {};
    // A view into full, which has to outlive the call below.
    const std::string_view rest = std::string_view(full).substr(paths::rootLength(full));
    return joinedComponents(root, rest);
}

} // namespace dk
