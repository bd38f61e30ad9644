#include "process_start.h"

#include <cerrno>
#include <climits>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dk::os::process {

namespace {

// What the middle process of a tool start shares with us: it runs in our memory.
struct ToolStart
{
    const char* program;
    char* const* argv;
    const posix_spawn_file_actions_t* actions;
    const posix_spawnattr_t* attributes;
    int error = 0;     // written by the middle process, read once it is gone
    pid_t started = 0; // likewise
};

// The middle process: spawns the tool and ends at once; posix_spawn returns when the tool
// has been exec'd, or with the reason it could not be. Left uninstrumented: it runs on a
// stack of its own that the address sanitizer knows nothing of.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize_address))
#endif
int spawnFromMiddle(void* data)
{
    auto* start = static_cast<ToolStart*>(data);
    // posix_spawnp: a found tool is a path, which it runs as it is; "wine" is looked up on
    // PATH.
    start->error = ::posix_spawnp(&start->started, start->program, start->actions,
                                  start->attributes, start->argv, environ);
    ::_exit(0);
}

} // namespace

std::string ownDirectory()
{
    std::string buffer(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0)
        return {};
    buffer.resize(static_cast<std::size_t>(length));
    const std::size_t cut = buffer.find_last_of('/');
    return cut == 0 ? "/" : buffer.substr(0, cut);
}

int spawnDetached(const char* program, char* const* argv, const posix_spawn_file_actions_t* actions,
                  const posix_spawnattr_t* attributes, pid_t& started)
{
    ToolStart start{program, argv, actions, attributes};

    // A double start: the middle process starts the tool and ends at once, so the tool
    // is reparented to init, outlives DuneKite, is waited for by nobody and never
    // lingers as a zombie of ours. The middle process shares our memory and we stand
    // still until it is gone (CLONE_VFORK): no copy of a big process's page tables,
    // which a plain fork would pay for on every click.
    alignas(16) static thread_local char stack[64 * 1024];
    const pid_t middle =
        ::clone(spawnFromMiddle, stack + sizeof stack, CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    if (middle < 0)
        return errno;
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    started = start.started;
    return start.error;
}

} // namespace dk::os::process
