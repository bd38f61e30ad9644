#include "host/configured_path.h"
#include "host/path_form.h"

namespace dk::os {

// Paths are bytes here, and UTF-8 is what the file system's names are written in: the
// field is the path as it stands, whichever way it came.
std::optional<std::string> configuredPath(std::string field, FieldText)
{
    if (field.size() > paths::kLongestPath)
        return std::nullopt;
    return field;
}

} // namespace dk::os
