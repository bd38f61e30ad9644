// The detached spawn beneath the POSIX process start: posix_spawnp, and a thread that
// reaps what it started once that has ended.
#include "host/process_spawn.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dk::os::process {
namespace {

struct Spawn
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    Spawn()
    {
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawnattr_init(&attributes);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    }
    ~Spawn()
    {
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
    }
    int run(const char* program, std::vector<std::string> items)
    {
        std::vector<char*> argv;
        for (std::string& item : items)
            argv.push_back(item.data());
        argv.push_back(nullptr);
        return spawnDetached(program, argv.data(), &actions, &attributes, started);
    }
    pid_t started = 0;
};

bool appearsWithin(const std::string& path, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    struct stat info
    {
    };
    while (::stat(path.c_str(), &info) != 0 || info.st_size == 0) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Whether we have no child left, ended or running, looked at without reaping any
// (WNOWAIT): what is gone was reaped by the start's own thread, not by this test.
bool noChildLeftWithin(std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        siginfo_t info{};
        errno = 0;
        if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD)
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(SpawnDetached, TheToolRunsInItsSessionAndIsReapedOnceItHasEnded)
{
    char pattern[] = "/tmp/dk-spawn-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string record = std::string(pattern) + "/ran";
    Spawn spawn;
    // Looked up on PATH, as "wine" is. The tool says its id and its session's.
    EXPECT_EQ(spawn.run("sh", {"sh", "-c",
                               "set -- \"$0\" $(cut -d' ' -f6 /proc/$$/stat); echo $$ $2 > \"$1\"",
                               record}),
              0);
    ASSERT_TRUE(appearsWithin(record, std::chrono::seconds(120)));
    std::ifstream in(record);
    pid_t self = 0;
    pid_t session = 0;
    in >> self >> session;
    // The id given back is the tool's own, which the Wine helper's watch relies on.
    EXPECT_EQ(self, spawn.started);
    EXPECT_EQ(session, self);
    // Ended, it lingers as nobody's zombie.
    EXPECT_TRUE(noChildLeftWithin(std::chrono::seconds(120)));
    [[maybe_unused]] const int removed =
        std::system(("rm -rf '" + std::string(pattern) + "'").c_str());
}

TEST(SpawnDetached, ARunningToolIsNotWaitedFor)
{
    Spawn spawn;
    // Returns while the tool runs; the tool is the one child we have, not yet ended.
    ASSERT_EQ(spawn.run("sleep", {"sleep", "30"}), 0);
    siginfo_t info{};
    EXPECT_EQ(::waitid(P_PID, static_cast<id_t>(spawn.started), &info, WEXITED | WNOHANG | WNOWAIT),
              0);
    EXPECT_EQ(info.si_pid, 0);
    ::kill(spawn.started, SIGKILL);
    EXPECT_TRUE(noChildLeftWithin(std::chrono::seconds(120)));
}

TEST(SpawnDetached, AMissingProgramGivesItsErrorNumber)
{
    Spawn spawn;
    EXPECT_EQ(spawn.run("/no/such/program", {"program"}), ENOENT);
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(OwnDirectory, IsThisProgramsDirectory)
{
    const std::string directory = ownDirectory();
    struct stat info
    {
    };
    EXPECT_EQ(::stat((directory + "/test_process_start").c_str(), &info), 0) << directory;
}

} // namespace
} // namespace dk::os::process
