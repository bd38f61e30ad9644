#pragma once

#include <string>

namespace dk::info {

inline constexpr const char* kAboutTitle = "About DuneKite";
inline constexpr const char* kHelpTitle = "Dunekite Help";

// The two boxes' texts: five lines each, joined by single line feeds.
std::string aboutText();
std::string helpText();

} // namespace dk::info
