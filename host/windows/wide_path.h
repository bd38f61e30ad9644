#pragma once

#include <string>

namespace dk::os {

// The host's bytes for a path the system or Qt hands over as wide text: the ANSI code
// page, or the path's short form where a name has no bytes there.
std::string hostPathOfWide(const std::wstring& wide);

} // namespace dk::os
