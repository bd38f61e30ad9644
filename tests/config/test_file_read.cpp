#include "config/configuration_read.h"
#include "host/os_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace dk::os {
namespace {

// The system's side of the host, as the program has it.
OsHost osHost;

namespace fs = std::filesystem;

// A fresh directory of its own in the temp directory, removed afterwards.
class FileRead : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fs::temp_directory_path() / (std::string("dk-read-") + info->name());
        fs::remove_all(m_dir);
        ASSERT_TRUE(fs::create_directory(m_dir));
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    std::string write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path m_dir;
};

// Everything the source gives, asking for `piece` bytes at a time.
std::string readAll(const std::string& name, std::size_t piece = 100)
{
    std::string bytes;
    osHost.readFile(name, [&](const ByteSource& source) {
        std::string buffer(piece, '\0');
        while (const std::size_t got = source(buffer.data(), buffer.size())) {
            EXPECT_LE(got, piece);
            bytes.append(buffer, 0, got);
        }
    });
    return bytes;
}

TEST_F(FileRead, GivesTheBytesAsWritten)
{
    const std::string bytes("C:\\ZSNES\r\nline\0two\xE9", 19);
    EXPECT_EQ(readAll(write("dunekite.ini", bytes)), bytes);
    EXPECT_EQ(readAll(write("empty.ini", "")), "");
}

TEST_F(FileRead, ABigFileComesInPiecesNoLargerThanAsked)
{
    std::string big(200 * 1024, 'x');
    big.back() = 'y';
    EXPECT_EQ(readAll(write("big.ini", big), 4096), big);
}

TEST_F(FileRead, AMissingFileOrADirectoryIsRefusedBeforeAnyRead)
{
    ASSERT_TRUE(fs::create_directory(m_dir / "folder.ini"));
    for (const fs::path& path : {m_dir / "missing.ini", m_dir / "folder.ini"}) {
        bool read = false;
        EXPECT_THROW(osHost.readFile(path.string(), [&](const ByteSource&) { read = true; }),
                     HostError);
        EXPECT_FALSE(read) << path;
    }
}

// The configuration read of a real file through this host's read, as at start-up.
struct Configuration
{
    std::string SaveStateDir;
    int warnings = 0;
};

Configuration readConfigurationOf(const std::string& path)
{
    Configuration read;
    readConfiguration(
        [&path](const std::string&, const std::function<void(const ByteSource& source)>& take) {
            osHost.readFile(path, take);
        },
        os::configuredPath, [&read](const std::string&) { ++read.warnings; }, read.SaveStateDir);
    return read;
}

// A file of 16 MiB of zeros (sparse: no disk is used), then `tail`.
std::string zerosThen(const fs::path& path, const std::string& tail)
{
    std::ofstream(path, std::ios::binary).flush();
    fs::resize_file(path, 16u << 20);
    std::ofstream(path, std::ios::binary | std::ios::app) << tail;
    return path.string();
}

TEST_F(FileRead, ADirectoryAfterAHugeFieldIsFound)
{
    const Configuration read = readConfigurationOf(zerosThen(m_dir / "dunekite.ini", "\r\n/saves"));
    EXPECT_EQ(read.SaveStateDir, "/saves");
    EXPECT_EQ(read.warnings, 0);
}

// One field of zeros: no path holds a NUL, nor is one that long.
TEST_F(FileRead, AHugeFieldOfZerosLastMakesTheFileUnreadable)
{
    const Configuration read = readConfigurationOf(zerosThen(m_dir / "dunekite.ini", ""));
    EXPECT_EQ(read.SaveStateDir, "");
    EXPECT_EQ(read.warnings, 1);
}

TEST_F(FileRead, AUtf16FileAsNotepadSavesItIsRead)
{
    const std::string notepad("\xFF\xFE/\0s\0a\0v\0e\0s\0\r\0\n\0", 18);
    const Configuration read = readConfigurationOf(write("dunekite.ini", notepad));
    EXPECT_EQ(read.SaveStateDir, "/saves");
    EXPECT_EQ(read.warnings, 0);
}

TEST_F(FileRead, AnErrorOfTheReaderLeavesThroughTheCall)
{
    EXPECT_THROW(osHost.readFile(write("dunekite.ini", "/saves\n"),
                                 [](const ByteSource&) { throw HostError("stop"); }),
                 HostError);
}

} // namespace
} // namespace dk::os
