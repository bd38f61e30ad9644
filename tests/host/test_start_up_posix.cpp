// The POSIX host's facts about a path handed in and about the program itself, on a real
// temp directory.
#include "host/os_host.h"
#include "host/start_up.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace dk::os {
namespace {

// The system's side of the host, as the program has it.
OsHost osHost;

class OsStartUp : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/dunekite-start-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        ::chmod((m_dir + "/locked").c_str(), 0755);
        [[maybe_unused]] const int removed = std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    std::string make(const std::string& name)
    {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path) << "x";
        return path;
    }

    std::string m_dir;
};

TEST_F(OsStartUp, fileDirectoryAndDotFile)
{
    const PathStatus file = osHost.pathStatus(make("GAME.SMC"));
    EXPECT_TRUE(file.exists && file.readable && !file.directory && !file.hidden);
    const PathStatus dotFile = osHost.pathStatus(make(".GAME.SMC"));
    EXPECT_TRUE(dotFile.exists && dotFile.readable && dotFile.hidden);
    const PathStatus directory = osHost.pathStatus(m_dir);
    EXPECT_TRUE(directory.exists && directory.readable && directory.directory);
}

TEST_F(OsStartUp, missingPathSaysWhy)
{
    const PathStatus missing = osHost.pathStatus(m_dir + "/NONE.SMC");
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.problem, "No such file or directory");
    // A file on the way is no folder: nothing is there either.
    EXPECT_FALSE(osHost.pathStatus(make("GAME.SMC") + "/x").exists);
}

// A folder that cannot be entered cannot be listed.
TEST_F(OsStartUp, folderThatCannotBeEnteredExistsButIsNotReadable)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root enters every folder";
    const std::string locked = m_dir + "/locked";
    ASSERT_EQ(::mkdir(locked.c_str(), 0), 0);
    const PathStatus status = osHost.pathStatus(locked);
    EXPECT_TRUE(status.exists);
    EXPECT_FALSE(status.readable);
    EXPECT_EQ(status.problem, "Permission denied");
}

// Mode 311: entered, so a file in it opens, but not listed: its lists would show nothing.
TEST_F(OsStartUp, folderThatCanBeEnteredButNotReadIsNotReadableItsFileIs)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root lists every folder";
    const std::string unlisted = m_dir + "/unlisted";
    ASSERT_EQ(::mkdir(unlisted.c_str(), 0755), 0);
    std::ofstream(unlisted + "/GAME.SMC") << "x";
    ASSERT_EQ(::chmod(unlisted.c_str(), 0311), 0);
    const PathStatus folder = osHost.pathStatus(unlisted);
    EXPECT_TRUE(folder.exists && folder.directory);
    EXPECT_FALSE(folder.readable);
    EXPECT_EQ(folder.problem, "Permission denied");
    EXPECT_TRUE(osHost.pathStatus(unlisted + "/GAME.SMC").readable);
    ASSERT_EQ(::chmod(unlisted.c_str(), 0755), 0);
}

TEST_F(OsStartUp, argumentsAreTheBytesAsGiven)
{
    std::string program = "dunekite";
    std::string notText = m_dir + "/\xff\xfe GAME.SMC";
    std::string second = "second";
    char* argv[] = {program.data(), notText.data(), second.data(), nullptr};
    EXPECT_EQ(programArguments(3, argv), (std::vector<std::string>{notText, "second"}));
    EXPECT_TRUE(programArguments(1, argv).empty());

    // Such a name is found as it is.
    std::ofstream(notText) << "x";
    EXPECT_TRUE(osHost.pathStatus(notText).readable);
}

TEST_F(OsStartUp, programDirectoryHoldsThisProgram)
{
    const std::string directory = osHost.programDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(::access((directory + "/test_os_start_up").c_str(), X_OK), 0) << directory;
}

} // namespace
} // namespace dk::os
