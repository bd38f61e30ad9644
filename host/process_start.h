#pragma once

#include <spawn.h>
#include <string>
#include <sys/types.h>

// What the POSIX process start needs that differs from one POSIX system to the next: one
// file each, chosen by CMake (process_start_linux.cpp, process_start_posix.cpp).
namespace dk::os::process {

// The directory of the running program, or empty text when the system does not say.
std::string ownDirectory();

// Spawns `program` (looked up on PATH when it names no directory) detached: it is
// reparented at once, outlives DuneKite and is waited for by nobody. Returns 0 once it
// has been exec'd, with its process id in `started`, or the error number of why it could not
// be.
int spawnDetached(const char* program, char* const* argv, const posix_spawn_file_actions_t* actions,
                  const posix_spawnattr_t* attributes, pid_t& started);

} // namespace dk::os::process
