#include "browser/directory_text.h"

#include "host/paths.h"

namespace dk {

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
    const std::string_view rest = std::string_view(full).substr(paths::rootLength(full));
    return paths::withoutDotComponents(root, rest, paths::separator);
}

} // namespace dk
