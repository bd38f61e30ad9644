#pragma once

#include <cstring>
#include <string>

namespace dk::os {

// A failed call's message: what was tried and the system's reason ("cannot read x: No
// such file or directory").
inline std::string errnoText(const std::string& what, int error)
{
    return what + ": " + std::strerror(error);
}

} // namespace dk::os
