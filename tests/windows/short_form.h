#pragma once

#include "short_shape.h"

#include <string>

namespace dk::test {

// GetShortFileName on the host's own short path name query, as the launcher calls it.
std::string shortFileName(const std::string& path);

// GetLongPathNameA's answer, empty when it has none: two spellings of one existing file
// give the same long path.
std::string longPathOf(const std::string& path);

} // namespace dk::test
