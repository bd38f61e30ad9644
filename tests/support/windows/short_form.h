#pragma once

#include "tests/support/short_shape.h"

#include <string>

namespace dk::test {

// GetShortFileName on the host's own short path name query, as the launcher calls it.
std::string shortFileName(const std::string& path);

// GetLongPathNameW's answer, in UTF-8, empty when it has none: two spellings of one
// existing file give the same long path, also past MAX_PATH.
std::string longPathOf(const std::string& path);

} // namespace dk::test
