// A directory read that fails part way, as a failing disk or a share that goes away make
// it: the caller hears of it instead of taking the names so far for the whole directory.
// The failure is put in at the system call: the test is linked with readdir wrapped.
#include "host/os_host.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// How many more entries readdir gives before it fails with EIO; -1: it never fails.
int g_entriesBeforeFailure = -1;

} // namespace

extern "C" {
dirent* __real_readdir(DIR* directory);

dirent* __wrap_readdir(DIR* directory)
{
    if (g_entriesBeforeFailure == 0) {
        errno = EIO;
        return nullptr;
    }
    if (g_entriesBeforeFailure > 0)
        --g_entriesBeforeFailure;
    return __real_readdir(directory);
}
}

namespace {

// The system's side of the host, as the program has it.
dk::OsHost osHost;

class OsListingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/test_os_listing-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_directory = pattern;
        for (const char* name : {"a.smc", "b.smc", "c.smc", "d.smc", "e.smc"}) {
            const int fd = ::open((m_directory + "/" + name).c_str(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
        for (const char* name : {"one", "two", "three"})
            std::filesystem::create_directory(m_directory + "/" + name);
    }
    void TearDown() override
    {
        g_entriesBeforeFailure = -1;
        std::filesystem::remove_all(m_directory);
    }

    std::size_t filesListed()
    {
        std::size_t count = 0;
        osHost.forEachFile(m_directory, [&count](std::string_view) { ++count; });
        return count;
    }

    std::string m_directory;
};

TEST_F(OsListingTest, aWholeReadListsEveryEntry)
{
    EXPECT_EQ(filesListed(), 5u);
    EXPECT_EQ(osHost.listDirectories(m_directory).size(), 3u);
}

TEST_F(OsListingTest, aFileReadFailingPartWayIsAnError)
{
    g_entriesBeforeFailure = 4;
    EXPECT_THROW(filesListed(), dk::HostError);
}

TEST_F(OsListingTest, aDirectoryReadFailingPartWayIsAnError)
{
    g_entriesBeforeFailure = 4;
    EXPECT_THROW(osHost.listDirectories(m_directory), dk::HostError);
}

TEST_F(OsListingTest, aReadFailingAtOnceIsAnError)
{
    g_entriesBeforeFailure = 0;
    EXPECT_THROW(filesListed(), dk::HostError);
}

} // namespace
