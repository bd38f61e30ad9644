// The detached spawn beneath the POSIX process start, built once with each system's file:
// the Linux one (clone) and the plain POSIX one (fork) that other POSIX hosts use.
#include "process_start.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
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

TEST(SpawnDetached, TheToolRunsAndIsNoChildOfOurs)
{
    char pattern[] = "/tmp/dk-spawn-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string record = std::string(pattern) + "/ran";
    Spawn spawn;
    // Looked up on PATH, as "wine" is.
    EXPECT_EQ(spawn.run("sh", {"sh", "-c", "echo $$ $PPID > \"$0\"", record}), 0);
    ASSERT_TRUE(appearsWithin(record, std::chrono::seconds(10)));
    // The middle process is gone and reaped: nothing of ours is left to wait for.
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    std::ifstream in(record);
    pid_t self = 0;
    pid_t parent = 0;
    in >> self >> parent;
    // The id given back is the tool's own, which the Wine helper's watch relies on.
    EXPECT_EQ(self, spawn.started);
    EXPECT_NE(parent, ::getpid());
    std::system(("rm -rf '" + std::string(pattern) + "'").c_str());
}

TEST(SpawnDetached, AMissingProgramGivesItsErrorNumber)
{
    Spawn spawn;
    EXPECT_EQ(spawn.run("/no/such/program", {"program"}), ENOENT);
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(OwnDirectory, IsThisProgramsDirectoryOrNothing)
{
    const std::string directory = ownDirectory();
    if (directory.empty())
        GTEST_SKIP() << "this system does not say where the program is";
    struct stat info
    {
    };
    EXPECT_EQ(::stat((directory + "/test_process_start_linux").c_str(), &info), 0) << directory;
}

} // namespace
} // namespace dk::os::process
