#include "process_start.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <future>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace dk::os::process {

namespace {

// Makes the thread that reaps the process about to be spawned, and returns the promise
// to hand it that process's id (or 0 when the spawn failed: then the thread just ends).
// It is made first so that a process we start always has its reaper. It sleeps in
// waitpid on that one process, never on any other child, and with every signal blocked,
// so that no handler of the program's ever runs on it. Throws std::system_error when no
// thread can be made.
std::promise<pid_t> reaperFor()
{
    std::promise<pid_t> promise;
    std::future<pid_t> given = promise.get_future();
    sigset_t all, before;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        std::thread([given = std::move(given)]() mutable {
            const pid_t started = given.get();
            if (started > 0)
                while (::waitpid(started, nullptr, 0) < 0 && errno == EINTR) {
                }
        }).detach();
    } catch (const std::system_error&) {
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        throw;
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return promise;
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
                  const posix_spawnattr_t* attributes, pid_t& started, int* ended)
{
    std::promise<pid_t> reaper;
    try {
        reaper = reaperFor();
    } catch (const std::system_error&) {
        return EAGAIN;
    }
    // posix_spawnp returns once the program has been exec'd, or with the reason it could
    // not be (glibc reports the child's exec failure). A found tool is a path, which it
    // runs as it is; "wine" is looked up on PATH.
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program, actions, attributes, argv, environ);
    if (ended != nullptr)
        *ended = error == 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1;
    reaper.set_value(error == 0 ? pid : 0);
    if (error == 0)
        started = pid;
    return error;
}

} // namespace dk::os::process
