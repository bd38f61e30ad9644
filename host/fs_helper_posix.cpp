#include "host/fs_helper.h"

#include "host/fs_helper_answers.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace dk::fshelper {

namespace {

// The program's end of its socket to the maker; -1 when there is no maker.
std::atomic<int> makerSocket{-1};
// Readable once the program ends its waits; both ends stay open for the whole run.
int stopPipe[2] = {-1, -1};

// Answers asked for ahead, not taken yet.
std::mutex aheadLock;
std::map<std::pair<Question, std::string>, int> askedAhead;

// A path longer than any the system takes still fits: the helper then answers that.
constexpr std::size_t kLongestQuestion = 1 << 20;

// Dies with its parent, even when the parent is killed; false when the parent is gone.
bool endWithParent(pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    return ::getppid() == parent;
}

// In the helper: the one question, answered on `answer`, then gone.
[[noreturn]] void beHelper(int maker, int answer, Question question, const std::string& path,
                           pid_t parent)
{
    ::close(maker);
    if (!endWithParent(parent))
        ::_exit(0);
    std::signal(SIGCHLD, SIG_DFL);
    // The program that asked may drop the question: writing then fails, and the helper ends.
    std::signal(SIGPIPE, SIG_IGN);
    answerQuestion(answer, question, path);
    ::_exit(0);
}

int receiveQuestion(int maker, std::vector<char>& message, int& answer)
{
    char control[CMSG_SPACE(sizeof(int))] = {};
    iovec part{message.data(), message.size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(maker, &header, MSG_CMSG_CLOEXEC);
    answer = -1;
    for (cmsghdr* item = CMSG_FIRSTHDR(&header); item != nullptr; item = CMSG_NXTHDR(&header, item))
        if (item->cmsg_level == SOL_SOCKET && item->cmsg_type == SCM_RIGHTS)
            std::memcpy(&answer, CMSG_DATA(item), sizeof answer);
    return static_cast<int>(got);
}

// The maker: forks one helper per question, until the program closes its socket.
[[noreturn]] void beMaker(int socket, pid_t program)
{
    if (!endWithParent(program))
        ::_exit(0);
    ::prctl(PR_SET_NAME, "dunekite-fs");
    // Helpers are never waited for: the system takes them back as they end.
    std::signal(SIGCHLD, SIG_IGN);
    std::signal(SIGINT, SIG_IGN); // a Ctrl+C in the terminal is the program's to take
    const pid_t self = ::getpid();
    std::vector<char> message(kLongestQuestion);
    for (;;) {
        int answer = -1;
        const int got = receiveQuestion(socket, message, answer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            ::_exit(0);
        if (answer < 0)
            continue;
        const auto question = static_cast<Question>(message[0]);
        const std::string path(message.data() + 1, static_cast<std::size_t>(got) - 1);
        if (::fork() == 0)
            beHelper(socket, answer, question, path, self);
        ::close(answer);
    }
}

} // namespace

void startMaker()
{
    if (::pipe2(stopPipe, O_CLOEXEC) != 0)
        return;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    const pid_t program = ::getpid();
    const pid_t maker = ::fork();
    if (maker == 0) {
        ::close(pair[0]);
        ::close(stopPipe[0]);
        ::close(stopPipe[1]);
        beMaker(pair[1], program);
    }
    ::close(pair[1]);
    if (maker < 0) {
        ::close(pair[0]);
        return;
    }
    makerSocket = pair[0];
}

int ask(Question question, const std::string& path)
{
    const int maker = makerSocket;
    if (maker < 0 || path.size() + 1 > kLongestQuestion)
        return -1;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return -1;
    std::string message(1, static_cast<char>(question));
    message += path;
    char control[CMSG_SPACE(sizeof(int))] = {};
    iovec part{message.data(), message.size()};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    cmsghdr* item = CMSG_FIRSTHDR(&header);
    item->cmsg_level = SOL_SOCKET;
    item->cmsg_type = SCM_RIGHTS;
    item->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(item), &pair[1], sizeof(int));
    ssize_t sent;
    do
        sent = ::sendmsg(maker, &header, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    ::close(pair[1]);
    if (sent < 0) {
        ::close(pair[0]);
        return -1;
    }
    ::fcntl(pair[0], F_SETFL, ::fcntl(pair[0], F_GETFL) | O_NONBLOCK);
    return pair[0];
}

void askAhead(Question question, const std::string& path)
{
    const int descriptor = ask(question, path);
    if (descriptor < 0)
        return;
    const std::lock_guard<std::mutex> lock(aheadLock);
    askedAhead.emplace(std::make_pair(question, path), descriptor);
}

int takeAhead(Question question, const std::string& path)
{
    const std::lock_guard<std::mutex> lock(aheadLock);
    const auto found = askedAhead.find(std::make_pair(question, path));
    if (found == askedAhead.end())
        return -1;
    const int descriptor = found->second;
    askedAhead.erase(found);
    return descriptor;
}

bool waitReadable(int descriptor, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() < 0)
            return false;
        pollfd watched[2] = {{descriptor, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        const int ready = ::poll(watched, stopPipe[0] < 0 ? 1 : 2,
                                 static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || (watched[1].revents & POLLIN) != 0)
            return false;
        if (watched[0].revents != 0)
            return true;
    }
}

void stopWaiting()
{
    if (stopPipe[1] >= 0) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &stop, 1);
    }
}

} // namespace dk::fshelper
