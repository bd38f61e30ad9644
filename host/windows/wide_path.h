#pragma once

#include <string>
#include <string_view>

namespace dk::os {

// The wide form of a path for the file calls: as it stands while short, otherwise whole
// and in the "\\?\" form, which has no MAX_PATH limit.
std::wstring systemPath(std::string_view path);

} // namespace dk::os
