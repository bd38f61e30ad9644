#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The POSIX start of a program that nobody waits for: a tool, or Wine's helper for the
// tools that are Windows programs (host/wine_start.h).
namespace dk::os {

// Starts `file` (looked up on PATH when it holds no "/") with the argument items, in a
// session of its own, with no signal blocked and every one at its default action; nothing
// waits for it, and it is reaped once it ends (process_spawn.h). Its standard input is
// the descriptor `input`, or /dev/null when that is -1; its standard output `output` and
// its standard error `error` unless they are -1; it works in `directory` unless that is
// empty. Returns its process id; where `ended` is given, sets it as spawnDetached() does
// (process_spawn.h). Throws HostError when it cannot be started.
pid_t startDetached(const std::string& file, std::vector<std::string> items, int input,
                    const std::string& directory, int output = -1, int error = -1,
                    int* ended = nullptr);

// The first executable regular file of that name in the directories of PATH; empty text
// when there is none.
std::string findOnPath(const std::string& program);

} // namespace dk::os
