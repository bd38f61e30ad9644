#include "host/wine_start.h"

#include "host/paths.h"
#include "host/process_posix.h"
#include "host/wine_request_queue.h"
#include "host/wine_start_lines.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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
// the reading end of what it reports (its standard output) and of what Wine prints (its
// standard error), and the requests it has not yet taken whole.
struct Helper
{
    int pipe = -1;
    int pidfd = -1;
    int reports = -1;
    int words = -1;
    WineStartLines reportLines;
    WineRequestQueue requests;
};
std::mutex helperLock;
Helper helper;
// Where the last request asked for its helper to be started: a helper that replaces one
// that ended is started there too.
std::string lastOwnDirectory, lastWorkingDirectory;
// The end of what Wine printed for the running helper, or the last one.
std::string printed;
// What came of a helper that ended while a request was sent, for the next takeNews().
HelperNews pendingNews;

// Enough for Wine's own few lines about a prefix it cannot use, after whatever it printed
// before them.
constexpr std::size_t kPrintedKept = 4096;

void closeDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void letHelperGo()
{
    for (int* fd : {&helper.pipe, &helper.pidfd, &helper.reports, &helper.words})
        closeDescriptor(*fd);
    helper.reportLines = {};
    helper.requests = {};
}

bool hasEnded(int pidfd)
{
    pollfd ended{pidfd, POLLIN, 0};
    return pidfd >= 0 && ::poll(&ended, 1, 0) > 0;
}

// What Wine printed, passed on to our standard error as it would have gone there
// directly, and its end kept.
void takeWords()
{
    char piece[4096];
    while (helper.words >= 0) {
        const ssize_t got = ::read(helper.words, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return;
        if (got <= 0) {
            closeDescriptor(helper.words);
            return;
        }
        const auto size = static_cast<std::size_t>(got);
        // Never at the cost of the window: a standard error that takes nothing now (a
        // terminal on hold, a full pipe) misses Wine's chatter, the end is still kept.
        pollfd room{STDERR_FILENO, POLLOUT, 0};
        if (::poll(&room, 1, 0) == 1 && (room.revents & POLLOUT) != 0) {
            [[maybe_unused]] const ssize_t passed = ::write(STDERR_FILENO, piece, size);
        }
        printed.append(piece, size);
        if (printed.size() > kPrintedKept)
            printed.erase(0, printed.size() - kPrintedKept);
    }
}

// Writes without blocking, and without the SIGPIPE that a pipe nobody reads would send
// (it would end the window): the signal is held back in this thread and taken away.
// Returns the bytes the pipe took; `gone` is set when nobody reads it any more.
std::size_t hand(int pipe, const char* bytes, std::size_t size, bool& gone)
{
    sigset_t pipeSignal, before, pending;
    ::sigemptyset(&pipeSignal);
    ::sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    ::sigpending(&pending);
    const bool alreadyPending = ::sigismember(&pending, SIGPIPE) == 1;
    ssize_t written = 0;
    do {
        written = ::write(pipe, bytes, size);
    } while (written < 0 && errno == EINTR);
    const int error = errno;
    if (written < 0 && error == EPIPE && !alreadyPending) {
        const timespec noWait{0, 0};
        ::sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (written < 0 && error == EPIPE)
        gone = true;
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

// How many of the bytes written to the pipe its reader has left unread.
std::size_t unreadInPipe()
{
    int unread = 0;
    return ::ioctl(helper.pipe, FIONREAD, &unread) == 0 && unread > 0
               ? static_cast<std::size_t>(unread)
               : 0;
}

// Standard input is the reading end of a pipe that only we write to (close-on-exec, so
// that nothing else we start holds it): the helper ends when it reads the end of it,
// which comes when we close it or end, however we end.
// Its standard output is another such pipe, which only it writes to: what it reports about
// the requests it could not serve. Its standard error is a third, for what Wine says.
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
    int words[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0 || ::pipe2(reports, O_CLOEXEC) != 0 ||
        ::pipe2(words, O_CLOEXEC) != 0) {
        const int error = errno;
        for (const int fd : {ends[0], ends[1], reports[0], reports[1], words[0], words[1]})
            if (fd >= 0)
                ::close(fd);
        throw HostError(std::string("cannot make a pipe for Wine: ") + std::strerror(error));
    }
    int ended = -1;
    try {
        os::startDetached(kProgram, {kProgram, program, "--serve"}, ends[0], workingDirectory,
                          reports[1], words[1], &ended);
    } catch (const HostError&) {
        for (const int fd : {ends[0], ends[1], reports[0], reports[1], words[0], words[1]})
            ::close(fd);
        throw;
    }
    for (const int fd : {ends[0], reports[1], words[1]})
        ::close(fd);
    for (const int fd : {ends[1], reports[0], words[0]})
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    helper.pipe = ends[1];
    helper.reports = reports[0];
    helper.words = words[0];
    helper.pidfd = ended;
    printed.clear();
}

// Writes what waits as far as the pipe takes it; false when nobody reads it any more.
bool writeWaiting()
{
    bool gone = false;
    helper.requests.write([&gone](const char* bytes, std::size_t size) {
        return gone ? 0 : hand(helper.pipe, bytes, size, gone);
    });
    return !gone;
}

void startFor(const std::vector<WineRequestQueue::Request>& requests)
{
    startHelperProcess(requests.front().tool, lastOwnDirectory, lastWorkingDirectory);
    for (const WineRequestQueue::Request& request : requests)
        helper.requests.add(request);
    writeWaiting();
}

// The helper has ended, or reads no more: what it had not taken goes to another one when
// it had read any; a helper that read nothing failed at its start and would again.
void concludeEnded(HelperNews& news)
{
    takeWords();
    helper.requests.unreadLeft(unreadInPipe());
    if (!helper.requests.pending()) {
        letHelperGo();
        return;
    }
    const std::string tool = helper.requests.firstTool();
    if (!helper.requests.anyRead()) {
        letHelperGo();
        news.failure.emplace(tool, printed, false);
        return;
    }
    const std::vector<WineRequestQueue::Request> requests = helper.requests.takeUnread();
    letHelperGo();
    try {
        startFor(requests);
    } catch (const HostError& error) {
        letHelperGo();
        news.failure.emplace(tool, error.what(), false);
    }
}

// Its reports up to now. Their end is not the helper's (it may give its standard
// output away), but where the kernel tells no process's end, it is the one sign.
void takeReports(HelperNews& news)
{
    char piece[4096];
    while (helper.reports >= 0) {
        const ssize_t got = ::read(helper.reports, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return;
        if (got <= 0) {
            closeDescriptor(helper.reports);
            helper.reportLines = {};
            if (helper.pidfd < 0)
                concludeEnded(news);
            return;
        }
        for (std::string& line : helper.reportLines.take(piece, static_cast<std::size_t>(got)))
            news.reports.push_back(std::move(line));
    }
}

void merge(HelperNews& into, HelperNews&& from)
{
    for (std::string& report : from.reports)
        into.reports.push_back(std::move(report));
    if (from.failure && !into.failure)
        into.failure = std::move(from.failure);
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
    lastOwnDirectory = ownDirectory;
    lastWorkingDirectory = workingDirectory;
    // One that has ended is concluded first: what it left goes before this request.
    if (helper.pipe >= 0 && hasEnded(helper.pidfd)) {
        HelperNews news;
        takeReports(news);
        concludeEnded(news);
        merge(pendingNews, std::move(news));
    }
    if (helper.pipe < 0)
        startHelperProcess(tool, ownDirectory, workingDirectory);
    if (!helper.requests.add({tool, request}))
        throw WineFailed(tool, {}, true);
    if (!writeWaiting()) {
        HelperNews news;
        concludeEnded(news);
        merge(pendingNews, std::move(news));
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

int wordsDescriptor()
{
    const std::lock_guard<std::mutex> lock(helperLock);
    return helper.words;
}

int endDescriptor()
{
    const std::lock_guard<std::mutex> lock(helperLock);
    return helper.pidfd;
}

int waitingDescriptor()
{
    const std::lock_guard<std::mutex> lock(helperLock);
    return helper.requests.waiting() ? helper.pipe : -1;
}

HelperNews takeNews()
{
    const std::lock_guard<std::mutex> lock(helperLock);
    HelperNews news = std::move(pendingNews);
    pendingNews = {};
    takeWords();
    if (helper.pipe >= 0 && helper.requests.waiting() && !writeWaiting())
        concludeEnded(news);
    if (helper.pipe >= 0)
        helper.requests.unreadLeft(unreadInPipe());
    takeReports(news);
    if (helper.pipe >= 0 && hasEnded(helper.pidfd))
        concludeEnded(news);
    return news;
}

void endHelper()
{
    const std::lock_guard<std::mutex> lock(helperLock);
    letHelperGo();
}

} // namespace dk::wine
