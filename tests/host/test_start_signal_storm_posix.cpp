// The process start while the program takes signals every millisecond, as it may when a
// plug-in, a sanitizer or Qt has handlers installed: every start runs its tool once,
// nothing crashes, no handler ever runs in a process other than ours on our memory, and
// no started tool is left as our zombie.
#include "host/os.h"
#include "host/process_posix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dk::os {
namespace {

constexpr int kStarts = 1000;

volatile sig_atomic_t ourProcess = 0;
std::atomic<long> handled{0};
std::atomic<long> handledElsewhere{0};

// Counts, and notes when it runs in a process that is not this one: a child sharing our
// memory, which is where the start must never let a handler of ours run.
void onSignal(int)
{
    const int saved = errno;
    if (::getpid() != ourProcess)
        handledElsewhere.fetch_add(1, std::memory_order_relaxed);
    handled.fetch_add(1, std::memory_order_relaxed);
    errno = saved;
}

// Handlers for a few signals, without SA_RESTART, so that the start's calls see EINTR:
// SIGALRM from a 1 ms interval timer; SIGUSR1 to this process and SIGWINCH to its whole
// process group, as a terminal sends it when resized, from a thread every millisecond.
// Signals to the group also reach a child that has not yet left it for a session of its
// own. The test runs in a group of its own, so that no other process gets them.
class SignalStorm
{
public:
    SignalStorm()
    {
        ourProcess = ::getpid();
        ::setpgid(0, 0);
        struct sigaction action
        {
        };
        action.sa_handler = &onSignal;
        ::sigemptyset(&action.sa_mask);
        for (int signal : kSignals)
            ::sigaction(signal, &action, nullptr);
        const itimerval every{{0, 1000}, {0, 1000}};
        ::setitimer(ITIMER_REAL, &every, nullptr);
        m_sender = std::thread([this] {
            while (!m_stop.load()) {
                ::kill(ourProcess, SIGUSR1);
                ::killpg(::getpgrp(), SIGWINCH);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~SignalStorm()
    {
        m_stop = true;
        m_sender.join();
        const itimerval off{};
        ::setitimer(ITIMER_REAL, &off, nullptr);
        for (int signal : kSignals)
            ::signal(signal, SIG_IGN);
    }

private:
    static constexpr int kSignals[] = {SIGALRM, SIGUSR1, SIGWINCH};
    std::atomic<bool> m_stop{false};
    std::thread m_sender;
};

std::vector<std::string> linesOf(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Whether we have no child left, looked at without reaping any (WNOWAIT).
bool noChildLeftWithin(std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        siginfo_t info{};
        if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(StartUnderSignals, EveryStartRunsItsToolOnceAndLeavesNoZombie)
{
    char pattern[] = "/tmp/dk-storm-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string record = dir + "/ran";
    // The stand-in appends its one argument to the record: one short write, in one piece.
    const std::string tool = dir + "/tool.exe";
    std::ofstream(tool) << "#!/bin/sh\necho \"$1\" >> \"" << record << "\"\n";
    ::chmod(tool.c_str(), 0755);

    int failed = 0;
    {
        SignalStorm storm;
        for (int start = 0; start < kStarts; ++start) {
            // At least one signal between two starts, however slowly the sender gets to
            // run on a busy machine: the storm is a count of signals, not of milliseconds.
            const long before = handled.load();
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (handled.load() == before && std::chrono::steady_clock::now() < end)
                std::this_thread::yield();
            try {
                startDetached(tool, {"tool.exe", std::to_string(start)}, -1, "");
            } catch (const HostError&) {
                ++failed;
            }
        }
        // The last tools may still be on their way while the signals go on.
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (linesOf(record).size() < std::size_t(kStarts - failed) &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(failed, 0);
    EXPECT_GE(handled.load(), kStarts) << "the signals did not come";
    EXPECT_EQ(handledElsewhere.load(), 0) << "a handler ran in a child on our memory";

    std::vector<std::string> lines = linesOf(record);
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> expected;
    for (int start = 0; start < kStarts; ++start)
        expected.push_back(std::to_string(start));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected) << "each start must run its tool exactly once";

    EXPECT_TRUE(noChildLeftWithin(std::chrono::seconds(30)));
    [[maybe_unused]] const int removed = std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace
} // namespace dk::os
