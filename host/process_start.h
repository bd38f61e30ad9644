#pragma once

#include <spawn.h>
#include <string>
#include <sys/types.h>

// What the POSIX process start needs of the system beneath it (process_start_linux.cpp).
namespace dk::os::process {

// The directory of the running program, or empty text when the system does not say.
std::string ownDirectory();

// Spawns `program` (looked up on PATH when it names no directory) with posix_spawnp and
// lets it go: nobody waits for it to end, yet it never lingers as a zombie, since a thread
// of its own, made before the spawn and holding every signal blocked, reaps it once it
// has ended. It outlives DuneKite (then it is init's to reap). Returns 0 once it has been
// exec'd, with its process id in `started`, or the error number of why it could not be;
// nothing is started when no reaping thread can be made (EAGAIN). Where `ended` is given,
// it is set to a descriptor that becomes readable when the process has ended (a pidfd,
// made before it can be reaped, so that even a process that ends at once has one), or -1
// where the kernel makes none.
int spawnDetached(const char* program, char* const* argv, const posix_spawn_file_actions_t* actions,
                  const posix_spawnattr_t* attributes, pid_t& started, int* ended = nullptr);

} // namespace dk::os::process
