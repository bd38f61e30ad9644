#include "os.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace dk::os {
namespace {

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
    readFile(name, [&](const ByteSource& source) {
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
        EXPECT_THROW(readFile(path.string(), [&](const ByteSource&) { read = true; }), HostError);
        EXPECT_FALSE(read) << path;
    }
}

TEST_F(FileRead, AnErrorOfTheReaderLeavesThroughTheCall)
{
    EXPECT_THROW(readFile(write("dunekite.ini", "/saves\n"),
                          [](const ByteSource&) { throw HostError("stop"); }),
                 HostError);
}

} // namespace
} // namespace dk::os
