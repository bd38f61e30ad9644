/*
 * Puts the one directory loop, forEachEntry, to its two uses: files handed over one by one,
 * subdirectories gathered into a vector.
 */
#include "os.h"
#include "os_entries.h"

namespace dk::os {

void forEachFile(const std::string& directory, const std::function<void(std::string_view)>& take)
{
    forEachEntry(directory, false, take);
}

std::vector<std::string> listDirectories(const std::string& directory)
{
    std::vector<std::string> names;
    forEachEntry(directory, true, [&names](std::string_view name) { names.emplace_back(name); });
    return names;
}

} // namespace dk::os
