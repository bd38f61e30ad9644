#pragma once

#include <spawn.h>
#include <string>
#include <sys/types.h>

// What the POSIX process start needs of the system beneath it (process_spawn_linux.cpp).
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

// What the watching process of spawnWatched() does once the program has ended. It runs in
// a child of a fork of this program, so it may call only what is safe after a fork in a
// program with threads (the async-signal-safe functions): no allocation, no lock.
using AfterEnd = void (*)(const void* context) noexcept;

// Starts `program` (a path) with argv in `directory`, its standard input /dev/null, under a
// watching process of its own: a fork of this program, in a session of its own, that waits
// for the program to end, then calls `afterEnd(context)` and ends. The watcher outlives
// DuneKite if need be (then init reaps it), and is reaped here like a process of
// spawnDetached(). The program starts with no signal blocked and every one at its default
// action. Returns 0 once the program has been exec'd, with the watcher's process id in
// `watcher`, or the error number of why it could not be; then `afterEnd` is never called.
int spawnWatched(const char* program, char* const* argv, const char* directory, AfterEnd afterEnd,
                 const void* context, pid_t& watcher);

} // namespace dk::os::process
