#include "host/process_spawn.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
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

// Reads one error number from a pipe: 0 when its writing ends closed without one.
int readErrorNumber(int fd)
{
    int told = 0;
    ssize_t got = 0;
    do {
        got = ::read(fd, &told, sizeof told);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof told) ? told : 0;
}

void tellErrorNumber(int fd, int error)
{
    ssize_t written = 0;
    do {
        written = ::write(fd, &error, sizeof error);
    } while (written < 0 && errno == EINTR);
}

// The watching process, a fork of this one: from here on only async-signal-safe calls.
// Every signal stays blocked in it, so that none of the program's handlers ever runs
// here; it hands the program signals as a shell would.
[[noreturn]] void watch(const char* program, char* const* argv, const char* directory,
                        AfterEnd afterEnd, const void* context, int reportFd)
{
    ::setsid();
    struct sigaction standard
    {
    };
    standard.sa_handler = SIG_DFL;
    ::sigemptyset(&standard.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &standard, nullptr); // refused for KILL, STOP and the reserved
    int execReport[2] = {-1, -1};
    if (::pipe(execReport) != 0) {
        tellErrorNumber(reportFd, errno);
        ::_exit(1);
    }
    ::fcntl(execReport[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(execReport[1], F_SETFD, FD_CLOEXEC);
    const pid_t started = ::fork();
    if (started == 0) {
        ::close(execReport[0]);
        int error = 0;
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0 ||
            (directory != nullptr && ::chdir(directory) != 0))
            error = errno;
        if (error == 0) {
            sigset_t none;
            ::sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execve(program, argv, environ);
            error = errno;
        }
        tellErrorNumber(execReport[1], error);
        ::_exit(127);
    }
    const int forkError = started < 0 ? errno : 0;
    ::close(execReport[1]);
    const int error = started < 0 ? forkError : readErrorNumber(execReport[0]);
    ::close(execReport[0]);
    tellErrorNumber(reportFd, error);
    ::close(reportFd);
    if (started > 0)
        while (::waitpid(started, nullptr, 0) < 0 && errno == EINTR) {
        }
    if (error == 0)
        afterEnd(context);
    ::_exit(error == 0 ? 0 : 1);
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

namespace dk::os::process {

int spawnWatched(const char* program, char* const* argv, const char* directory, AfterEnd afterEnd,
                 const void* context, pid_t& watcher)
{
    std::promise<pid_t> reaper;
    try {
        reaper = reaperFor();
    } catch (const std::system_error&) {
        return EAGAIN;
    }
    int report[2] = {-1, -1};
    if (::pipe2(report, O_CLOEXEC) != 0) {
        const int error = errno;
        reaper.set_value(0);
        return error;
    }
    // Every signal blocked across the fork, so that the watcher starts with none of ours
    // able to run in it; this thread gets its own mask back at once.
    sigset_t all, before;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        watch(program, argv, directory, afterEnd, context, report[1]);
    }
    const int forkError = errno;
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(report[1]);
    // The watcher tells whether the program was exec'd; a watcher that died first tells
    // nothing, which counts as a failed start.
    int error = forkError;
    if (pid > 0) {
        int told = -1;
        ssize_t got = 0;
        do {
            got = ::read(report[0], &told, sizeof told);
        } while (got < 0 && errno == EINTR);
        error = got == static_cast<ssize_t>(sizeof told) ? told : ECHILD;
    }
    ::close(report[0]);
    reaper.set_value(pid > 0 ? pid : 0);
    if (error == 0)
        watcher = pid;
    return error;
}

} // namespace dk::os::process
