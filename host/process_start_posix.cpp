#include "process_start.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dk::os::process {

namespace {

// What the middle process writes back: why the spawn failed, or what it started.
struct Report
{
    int error;
    pid_t started;
};

} // namespace

// Plain POSIX has no portable way to ask for the running program's path: tools are
// then looked for in the working directory and on PATH only.
std::string ownDirectory()
{
    return {};
}

int spawnDetached(const char* program, char* const* argv, const posix_spawn_file_actions_t* actions,
                  const posix_spawnattr_t* attributes, pid_t& started)
{
    // A double start: the middle process spawns the tool and ends at once, so the tool is
    // reparented to init and never lingers as a zombie of ours. The reason a spawn failed
    // comes back through a close-on-exec pipe, with the started process's id.
    int report[2];
    if (::pipe(report) != 0)
        return errno;
    ::fcntl(report[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(report[1], F_SETFD, FD_CLOEXEC);
    const pid_t middle = ::fork();
    if (middle < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (middle == 0) {
        ::close(report[0]);
        Report result{};
        result.error = ::posix_spawnp(&result.started, program, actions, attributes, argv, environ);
        (void)!::write(report[1], &result, sizeof result);
        ::_exit(0);
    }
    ::close(report[1]);
    Report result{};
    ssize_t got;
    while ((got = ::read(report[0], &result, sizeof result)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    // A middle process that died before it could say anything started nothing.
    if (got != sizeof result)
        return ECHILD;
    started = result.started;
    return result.error;
}

} // namespace dk::os::process
