#pragma once

#include "os.h"

#include <string>

// How the POSIX process start runs a tool that is a Windows program: through Wine, with
// dunekite-wine-start.exe, which builds the tool's Windows command line inside Wine on the
// short names Wine gives and starts the tool as the Windows program would. The helper
// stays running between clicks, fed by a pipe, so that a click after the first costs one
// Wine process start, the tool's, instead of two.
namespace dk::wine {

inline constexpr const char* kProgram = "wine";
inline constexpr const char* kStartHelper = "dunekite-wine-start.exe";

// A Windows or DOS program: the file begins with the two bytes "MZ", whatever its name.
bool isWindowsProgram(const std::string& path);

// Where dunekite-wine-start.exe is: beside the running program (a build tree), else in
// ../lib/dunekite/ from it (an installed tree). Throws HostError when it is in neither.
std::string startHelper(const std::string& ownDirectory);

// Starts the tool: hands the request for it to the running helper, first starting
// "wine dunekite-wine-start.exe --serve" (wine looked up on PATH; in a session of its
// own, in `workingDirectory` unless that is empty) when none runs or the last one has
// gone. Never waits on Wine: the request is written without blocking. Throws HostError
// when the helper cannot be found or started, or does not take the request (its pipe is
// full: then it is let go, and the next start starts another).
void startTool(const std::string& toolPath, const ProcessCommand& command,
               const std::string& ownDirectory, const std::string& workingDirectory);

// Closes the running helper's pipe: it ends once it has served what it was given, as it
// does when this process ends. The next start starts another.
void endHelper();

} // namespace dk::wine
