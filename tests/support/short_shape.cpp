#include "tests/support/short_shape.h"

#include <regex>

namespace dk::test {

std::vector<std::string> componentsAfterDrive(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = path.size() >= 3 && path[1] == ':' && path[2] == '\\' ? 3 : 0;
    while (start < path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool hasEightDotThreeShape(const std::string& component)
{
    // The characters FAT allows in a short name besides letters and digits.
    static const std::regex shape(
        R"([A-Za-z0-9_~!#$%&'()@^`{}-]{1,8}(\.[A-Za-z0-9_~!#$%&'()@^`{}-]{1,3})?)");
    return std::regex_match(component, shape);
}

bool isShortPath(const std::string& path)
{
    const std::vector<std::string> parts = componentsAfterDrive(path);
    if (parts.empty())
        return false;
    for (const std::string& part : parts) {
        if (!hasEightDotThreeShape(part))
            return false;
    }
    return true;
}

} // namespace dk::test
