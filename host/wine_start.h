#pragma once

#include "os.h"

#include <string>
#include <vector>

// How the POSIX process start runs a tool that is a Windows program: through Wine, with
// dunekite-wine-start.exe, which builds the tool's Windows command line inside Wine on the
// short names Wine gives and starts the tool as the Windows program would.
namespace dk::wine {

inline constexpr const char* kProgram = "wine";
inline constexpr const char* kStartHelper = "dunekite-wine-start.exe";

// A Windows or DOS program: the file begins with the two bytes "MZ", whatever its name.
bool isWindowsProgram(const std::string& path);

// Where dunekite-wine-start.exe is: beside the running program (a build tree), else in
// ../lib/dunekite/ from it (an installed tree). Throws HostError when it is in neither.
std::string startHelper(const std::string& ownDirectory);

// The argument vector of the start: "wine" (looked up on PATH by the spawn), the helper,
// and the helper's items for this tool and command.
std::vector<std::string> startItems(const std::string& toolPath, const ProcessCommand& command,
                                    const std::string& ownDirectory);

} // namespace dk::wine
