#include "host/os_host.h"
#include "host/paths.h"
#include "tests/support/windows/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace dk::os {
namespace {

// The system's side of the host, as the program has it.
OsHost osHost;

std::vector<std::string> listFiles(const std::string& directory)
{
    std::vector<std::string> names;
    osHost.forEachFile(directory, [&names](std::string_view name) { names.emplace_back(name); });
    return names;
}

std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Drives, EachEntryBeginsWithADriveLetterAndAColon)
{
    const std::vector<std::string> list = osHost.drives();
    ASSERT_FALSE(list.empty());
    for (const std::string& entry : list) {
        ASSERT_GE(entry.size(), 2u) << entry;
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(entry[0]))) << entry;
        EXPECT_EQ(entry[1], ':') << entry;
        EXPECT_TRUE(osHost.isDirectory(osHost.driveRoot(entry))) << entry;
    }
    EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                            [](const std::string& e) { return e.rfind("C:", 0) == 0; }));
}

TEST(Drives, RootIsTheLetterColonAndBackslash)
{
    EXPECT_EQ(osHost.driveRoot("C: [SYSTEM]"), "C:\\");
    EXPECT_EQ(osHost.driveRoot("z:"), "z:\\");
    EXPECT_THROW(osHost.driveRoot(""), HostError);
    EXPECT_THROW(osHost.driveRoot("[NO DRIVE]"), HostError);
}

class Files : public testing::Test
{
protected:
    void SetUp() override
    {
        m_previousDirectory = osHost.currentDirectory().path.value();
        ASSERT_TRUE(::SetCurrentDirectoryA(m_temp.path().c_str()));
    }

    void TearDown() override { ::SetCurrentDirectoryA(m_previousDirectory.c_str()); }

    void setAttributes(const std::string& relative, DWORD attributes) const
    {
        ASSERT_TRUE(::SetFileAttributesA(paths::join(m_temp.path(), relative).c_str(), attributes))
            << relative;
    }

    test::TempDir m_temp;
    std::string m_previousDirectory;
};

TEST_F(Files, CurrentDirectoryIsTheOneSet)
{
    EXPECT_EQ(osHost.currentDirectory().path, m_temp.path());
}

TEST_F(Files, IsDirectoryOnlyForExistingDirectories)
{
    m_temp.makeDirectories("Some Dir");
    m_temp.writeFile("file.txt");
    EXPECT_TRUE(osHost.isDirectory(m_temp.path()));
    EXPECT_TRUE(osHost.isDirectory("Some Dir"));
    EXPECT_FALSE(osHost.isDirectory("file.txt"));
    EXPECT_FALSE(osHost.isDirectory("missing"));
    EXPECT_FALSE(osHost.isDirectory(""));
}

TEST_F(Files, ListsLeaveOutHiddenAndSystemEntries)
{
    m_temp.makeDirectories("ROMS");
    m_temp.makeDirectories("Hidden Dir");
    m_temp.writeFile("GAME.SMC");
    m_temp.writeFile("Some Long Name.smc");
    m_temp.writeFile("hidden.smc");
    m_temp.writeFile("system.smc");
    setAttributes("Hidden Dir", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
    setAttributes("hidden.smc", FILE_ATTRIBUTE_HIDDEN);
    setAttributes("system.smc", FILE_ATTRIBUTE_SYSTEM);

    EXPECT_EQ(sorted(listFiles(m_temp.path())),
              (std::vector<std::string>{"GAME.SMC", "Some Long Name.smc"}));
    EXPECT_EQ(sorted(osHost.listDirectories(m_temp.path())), (std::vector<std::string>{"ROMS"}));
    EXPECT_TRUE(listFiles(m_temp.makeDirectories("Empty")).empty());
    EXPECT_THROW(listFiles(paths::join(m_temp.path(), "missing")), HostError);
    EXPECT_THROW(osHost.listDirectories(paths::join(m_temp.path(), "missing")), HostError);
}

TEST_F(Files, InputFileGivesTheBytesAsWrittenRelativeToTheWorkingDirectory)
{
    // A byte-order mark, CR LF, a NUL and a byte that is no UTF-8: all read as written.
    const char raw[] = "\xEF\xBB\xBF"
                       "C:\\ZSNES\r\nline\0two\xE9";
    const std::string bytes(raw, sizeof raw - 1);
    m_temp.writeFile("dunekite.ini", bytes);
    m_temp.makeDirectories("folder.ini");

    EXPECT_EQ(test::readThroughHost("dunekite.ini"), bytes);
    EXPECT_THROW(test::readThroughHost("missing.ini"), HostError);
    EXPECT_THROW(test::readThroughHost("folder.ini"), HostError);
    EXPECT_THROW(test::readThroughHost("NUL"), HostError);
}

} // namespace
} // namespace dk::os
