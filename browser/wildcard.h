#pragma once

#include <string_view>

namespace dk::wildcard {

// Does the name match the pattern? (Rules: see wildcard.cpp.)
bool matches(std::string_view pattern, std::string_view name);

} // namespace dk::wildcard
