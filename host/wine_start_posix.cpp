#include "wine_start.h"

#include "os_start_posix.h"
#include "paths.h"
#include "wine_start_lines.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace dk::wine {

namespace {

bool isReadableFile(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), R_OK) == 0;
}

std::string firstBytes(const std::string& path, std::size_t most)
{
    std::string bytes(most, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t got = -1;
    if (fd >= 0) {
        do {
            got = ::read(fd, bytes.data(), most);
        } while (got < 0 && errno == EINTR);
        ::close(fd);
    }
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

bool isElf32(const std::string& head)
{
    return head.size() == 5 &&
           head.starts_with("\x7f"
                            "ELF") &&
           head[4] == 1;
}

// The running helper: the writing end of its pipe, a descriptor of the process that
// tells when it has ended (-1 where the kernel gives none: then only a closed pipe does),
// and the reading end of what it reports (its standard output).
struct Helper
{
    int pipe = -1;
    int pidfd = -1;
    int reports = -1;
    WineStartLines reportLines;
};
std::mutex helperLock;
Helper helper;

void letHelperGo()
{
    for (int* fd : {&helper.pipe, &helper.pidfd, &helper.reports}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    helper.reportLines = {};
}

bool hasEnded(int pidfd)
{
    pollfd ended{pidfd, POLLIN, 0};
    return pidfd >= 0 && ::poll(&ended, 1, 0) > 0;
}

enum class Handed {
    whole, // the helper has it
    gone,  // nobody reads the pipe any more
    stuck, // the pipe is full, or took part of it
};

// Writes without blocking, and without the SIGPIPE that a pipe nobody reads would send
// (it would end the window): the signal is held back in this thread and taken away.
Handed hand(int pipe, const std::string& request)
{
    sigset_t pipeSignal, before, pending;
    ::sigemptyset(&pipeSignal);
    ::sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    ::sigpending(&pending);
    const bool alreadyPending = ::sigismember(&pending, SIGPIPE) == 1;
    ssize_t written = 0;
    do {
        written = ::write(pipe, request.data(), request.size());
    } while (written < 0 && errno == EINTR);
    const int error = errno;
    if (written < 0 && error == EPIPE && !alreadyPending) {
        const timespec noWait{0, 0};
        ::sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (written == static_cast<ssize_t>(request.size()))
        return Handed::whole;
    return written < 0 && error == EPIPE ? Handed::gone : Handed::stuck;
}

// Standard input is the reading end of a pipe that only we write to (close-on-exec, so
// that nothing else we start holds it): the helper ends when it reads the end of it,
// which comes when we close it or end, however we end.
// Its standard output is another such pipe, which only it writes to: what it reports about
// the requests it could not serve.
void startHelperProcess(const std::string& tool, const std::string& ownDirectory,
                        const std::string& workingDirectory)
{
    const bool noWine = os::findOnPath(kProgram).empty();
    std::string program;
    try {
        program = startHelper(ownDirectory);
    } catch (const HostError&) {
    }
    if (noWine || program.empty())
        throw WineMissing(tool, noWine, program.empty());

    int ends[2] = {-1, -1};
    int reports[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0 || ::pipe2(reports, O_CLOEXEC) != 0) {
        const int error = errno;
        for (const int fd : {ends[0], ends[1]})
            if (fd >= 0)
                ::close(fd);
        throw HostError(std::string("cannot make a pipe for Wine: ") + std::strerror(error));
    }
    pid_t pid = 0;
    try {
        pid = os::startDetached(kProgram, {kProgram, program, "--serve"}, ends[0], workingDirectory,
                                reports[1]);
    } catch (const HostError&) {
        for (const int fd : {ends[0], ends[1], reports[0], reports[1]})
            ::close(fd);
        throw;
    }
    ::close(ends[0]);
    ::close(reports[1]);
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    ::fcntl(reports[0], F_SETFL, O_NONBLOCK);
    helper.pipe = ends[1];
    helper.reports = reports[0];
    helper.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

} // namespace

bool hasWin32Part()
{
    const std::string wine = os::findOnPath(kProgram);
    if (wine.empty())
        return false;
    const std::string head = firstBytes(wine, 5);
    if (head.starts_with("#!"))
        return isElf32(firstBytes("/usr/lib/wine/wine", 5));
    return isElf32(head);
}

std::string startHelper(const std::string& ownDirectory)
{
    for (const std::string& place : {ownDirectory, paths::join(ownDirectory, "../lib/dunekite")}) {
        const std::string candidate = paths::join(place, kStartHelper);
        if (!ownDirectory.empty() && isReadableFile(candidate))
            return candidate;
    }
    throw HostError(std::string("cannot find ") + kStartHelper);
}

void sendRequest(const std::string& tool, const std::string& request,
                 const std::string& ownDirectory, const std::string& workingDirectory)
{
    const std::lock_guard<std::mutex> lock(helperLock);
    if (helper.pipe >= 0 && !hasEnded(helper.pidfd)) {
        const Handed handed = hand(helper.pipe, request);
        if (handed == Handed::whole)
            return;
        letHelperGo();
        if (handed == Handed::stuck)
            throw HostError("Wine's helper takes no more requests");
    }
    // None runs yet, or the last one has gone: a new one for this start.
    letHelperGo();
    startHelperProcess(tool, ownDirectory, workingDirectory);
    if (hand(helper.pipe, request) != Handed::whole) {
        letHelperGo();
        throw HostError("Wine's helper ended at once");
    }
}

void prepare(const std::string& ownDirectory, const std::string& workingDirectory)
{
    const std::lock_guard<std::mutex> lock(helperLock);
    if (helper.pipe >= 0)
        return;
    try {
        startHelperProcess({}, ownDirectory, workingDirectory);
    } catch (const HostError&) {
        // The click that needs it will say why.
        letHelperGo();
    }
}

int reportDescriptor()
{
    const std::lock_guard<std::mutex> lock(helperLock);
    return helper.reports;
}

std::vector<std::string> takeReports(bool& ended)
{
    const std::lock_guard<std::mutex> lock(helperLock);
    std::vector<std::string> reports;
    ended = helper.reports < 0;
    char piece[4096];
    while (!ended) {
        const ssize_t got = ::read(helper.reports, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            break;
        if (got <= 0) {
            ::close(helper.reports);
            helper.reports = -1;
            ended = true;
            break;
        }
        for (std::string& line : helper.reportLines.take(piece, static_cast<std::size_t>(got)))
            reports.push_back(std::move(line));
    }
    return reports;
}

void endHelper()
{
    const std::lock_guard<std::mutex> lock(helperLock);
    letHelperGo();
}

} // namespace dk::wine
