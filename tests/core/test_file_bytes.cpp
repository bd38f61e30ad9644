/*
 * Checks that readFileBytes returns the exact bytes of a real file, and throws HostError for one
 * over the limit, a missing one or a directory. Each test writes its files into its own directory
 * through the fixture.
 */
#include "os.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace dk::os {
namespace {

namespace fs = std::filesystem;

// A fresh directory of its own in the temp directory, removed afterwards.
class FileBytes : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / (std::string("dk-bytes-") + info->name());
        // Leftovers of an interrupted run must go first, because create_directory returns false
        // for a directory that already exists.
        fs::remove_all(m_dir);
        ASSERT_TRUE(fs::create_directory(m_dir));
    }
    void TearDown() override
    {
        // With an error code, remove_all reports a failure there and does not throw out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    std::string write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = m_dir / name;
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path m_dir;
};

TEST_F(FileBytes, GivesTheBytesAsWritten)
{
    const std::string bytes("C:\\ZSNES\r\nline\0two\xE9", 19);
    EXPECT_EQ(readFileBytes(write("dunekite.ini", bytes), 100), bytes);
    EXPECT_EQ(readFileBytes(write("empty.ini", ""), 100), "");
}

TEST_F(FileBytes, AFileUpToTheLimitIsReadAndALongerOneRefused)
{
    // The limit is inclusive: 204,800 bytes pass a limit of 204,800, and one more byte throws.
    const std::string big(200 * 1024, 'x');
    EXPECT_EQ(readFileBytes(write("exact.ini", big), big.size()), big);
    EXPECT_THROW(readFileBytes(write("over.ini", big + "y"), big.size()), HostError);
}

TEST_F(FileBytes, AMissingFileOrADirectoryIsRefused)
{
    ASSERT_TRUE(fs::create_directory(m_dir / "folder.ini"));
    EXPECT_THROW(readFileBytes((m_dir / "missing.ini").string(), 100), HostError);
    EXPECT_THROW(readFileBytes((m_dir / "folder.ini").string(), 100), HostError);
}

} // namespace
} // namespace dk::os
