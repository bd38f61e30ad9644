#pragma once

#include "host/os.h"

#include <optional>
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
// gone. Never waits on Wine: what the pipe does not take at once waits, in order, and
// takeNews() writes it when the pipe takes more (WineRequestQueue). Throws WineMissing
// (naming `tool`) when wine is not on PATH or the helper is in neither place, HostError
// when the helper cannot be started, WineFailed when too much waits already.
void sendRequest(const std::string& tool, const std::string& request,
                 const std::string& ownDirectory, const std::string& workingDirectory);

// Starts the helper, as sendRequest() would, when none has been started yet, so that the
// first click finds it running; silent when it cannot. Safe on any thread.
void prepare(const std::string& ownDirectory, const std::string& workingDirectory);

// What to watch for the running helper, -1 for none: the reading end of what it reports
// (one line for each request it refused, launcher/wine_start_items.h) and of what Wine
// prints on its standard error, a descriptor that becomes readable when it has ended,
// and, while requests wait, the writing end of its pipe.
int reportDescriptor();
int wordsDescriptor();
int endDescriptor();
int waitingDescriptor();

// What has come of the helpers since the last call, without waiting. What Wine printed
// is passed on to this program's standard error, where it went before, and its end kept;
// requests that wait are written as far as the pipe takes them. A helper that has ended
// while it still had requests is replaced by another, which is handed them, in order,
// when it had read any; one that read none failed at its start (Wine's prefix cannot be
// used), and `failure` says so in its words, its requests dropped.
struct HelperNews
{
    std::vector<std::string> reports; // whole lines, without their line feeds
    std::optional<WineFailed> failure;
};
HelperNews takeNews();

// Closes the running helper's pipe: it ends once it has served what it was given, as it
// does when this process ends. The next start starts another.
void endHelper();

} // namespace dk::wine
