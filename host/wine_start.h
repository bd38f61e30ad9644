#pragma once

#include "os.h"

#include <string>
#include <vector>

// How the POSIX host has a tool that is a Windows program started: through Wine, by
// dunekite-wine-start.exe, to which the launcher sends a request (launcher/wine_start_items.h)
// and which builds the tool's Windows command line inside Wine on the
// short names Wine gives and starts the tool as the Windows program would. The helper
// stays running between clicks, fed by a pipe, so that a click after the first costs one
// Wine process start, the tool's, instead of two.
namespace dk::wine {

inline constexpr const char* kProgram = "wine";
inline constexpr const char* kStartHelper = "dunekite-wine-start.exe";

// Whether the wine on PATH has its 32-bit part, without which it runs neither 32-bit nor
// 16-bit Windows programs: Debian's wine, a script, runs /usr/lib/wine/wine, the 32-bit
// loader, when wine32 is installed; another Wine is that loader itself.
bool hasWin32Part();

// Where dunekite-wine-start.exe is: beside the running program (a build tree), else in
// ../lib/dunekite/ from it (an installed tree). Throws HostError when it is in neither.
std::string startHelper(const std::string& ownDirectory);

// Hands one request line to the running helper, first starting
// "wine dunekite-wine-start.exe --serve" (wine looked up on PATH; in a session of its
// own, in `workingDirectory` unless that is empty) when none runs or the last one has
// gone. Never waits on Wine: the request is written without blocking. Throws WineMissing
// (naming `tool`) when wine is not on PATH or the helper is in neither place, HostError
// when the helper cannot be started or does not take the request (its pipe is full: then
// it is let go, and the next request starts another).
void sendRequest(const std::string& tool, const std::string& request,
                 const std::string& ownDirectory, const std::string& workingDirectory);

// Starts the helper, as sendRequest() would, when none has been started yet, so that the
// first click finds it running; silent when it cannot. Safe on any thread.
void prepare(const std::string& ownDirectory, const std::string& workingDirectory);

// The reading end of what the running helper reports (one line for each request it
// refused, launcher/wine_start_items.h), -1 when none runs.
int reportDescriptor();
// The whole lines it has reported since the last call, without waiting; `ended` is set
// when it will report no more (its end is closed then).
std::vector<std::string> takeReports(bool& ended);

// Closes the running helper's pipe: it ends once it has served what it was given, as it
// does when this process ends. The next start starts another.
void endHelper();

} // namespace dk::wine
