#include "os.h"
#include "paths.h"
#include "short_form.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace dk {
namespace {

// The launcher's own call: 165 NULs, capacity 164.
constexpr std::size_t kBufferSize = 165;
constexpr unsigned long kCapacity = 164;

bool allNul(const std::string& buffer)
{
    return std::all_of(buffer.begin(), buffer.end(), [](char c) { return c == '\0'; });
}

class ShortPathName : public testing::Test
{
protected:
    test::TempDir m_temp;
};

TEST_F(ShortPathName, LongNameWithBlanksGivesAnEightDotThreeFormOfTheSameFile)
{
    m_temp.makeDirectories("Some Long Directory Name");
    const std::string longPath =
        m_temp.writeFile("Some Long Directory Name\\Some Long Name.smc", "the same file");

    std::string buffer(kBufferSize, '\0');
    const unsigned long count = os::shortPathName(longPath.c_str(), buffer.data(), kCapacity);
    ASSERT_GT(count, 0u);
    ASSERT_LT(count, kCapacity);
    const std::string shortPath = buffer.substr(0, count);
    std::cout << "short form: " << longPath << " -> " << shortPath << "\n";

    EXPECT_TRUE(allNul(buffer.substr(count))) << "nothing written past the short form";
    EXPECT_TRUE(test::isShortPath(shortPath)) << shortPath;
    EXPECT_EQ(shortPath.find(' '), std::string::npos) << shortPath;
    EXPECT_EQ(test::longPathOf(shortPath), test::longPathOf(longPath));
    EXPECT_EQ(test::readThroughHost(shortPath), "the same file");
}

TEST_F(ShortPathName, MissingFileGivesZeroAndEmptyText)
{
    const std::string missing = paths::join(m_temp.path(), "No Such File.smc");
    std::string buffer(kBufferSize, '\0');

    EXPECT_EQ(os::shortPathName(missing.c_str(), buffer.data(), kCapacity), 0u);
    EXPECT_TRUE(allNul(buffer));
    EXPECT_EQ(test::shortFileName(missing), "");
}

// Levels of names that are already short, until the short form outgrows the 163
// characters that fit the first ask, while the long path stays within MAX_PATH, which the
// ANSI calls need.
std::string makeDeepFile(const test::TempDir& temp, const std::string& shortTemp)
{
    // Example: with a short temp path of 30 characters, shortLength starts at 39 and grows by 9 a
    // level. After 13 levels it is 156, and 156 + 13 = 169 is still below 170; the 14th makes 165,
    // and the whole short path 178.
    constexpr std::size_t kWanted = 170;
    constexpr std::size_t kLevel = 9; // a backslash and LEVEL_nn
    constexpr std::size_t kFile = 13; // a backslash and an 8.3 name
    std::string relative = "A Long Folder Name With Blanks";
    // The long folder name also counts as kLevel, since its short form takes eight characters and
    // a backslash.
    std::size_t shortLength = shortTemp.size() + kLevel;
    // Counting from 10 keeps each name at eight characters; at most 17 levels are needed, so the
    // number stays at two digits.
    for (int level = 10; shortLength + kFile < kWanted; ++level) {
        relative += "\\LEVEL_" + std::to_string(level);
        shortLength += kLevel;
    }
    temp.makeDirectories(relative);
    return temp.writeFile(relative + "\\Some Long Name.smc", "deep");
}

TEST_F(ShortPathName, ShortFormBeyondTheFirstBufferIsAskedForAgainAndComesBackWhole)
{
    const std::string shortTemp = test::shortFileName(m_temp.path());
    ASSERT_FALSE(shortTemp.empty());
    const std::string longPath = makeDeepFile(m_temp, shortTemp);
    ASSERT_LT(longPath.size(), 260u);

    std::string buffer(kBufferSize, '\0');
    const unsigned long needed = os::shortPathName(longPath.c_str(), buffer.data(), kCapacity);
    EXPECT_GT(needed, kCapacity);
    EXPECT_TRUE(allNul(buffer)) << "a short form that does not fit is not written";

    const std::string shortPath = test::shortFileName(longPath);
    std::cout << "short form of " << shortPath.size() << " characters: " << shortPath << "\n";
    EXPECT_EQ(shortPath.size() + 1, needed);
    EXPECT_TRUE(test::isShortPath(shortPath)) << shortPath;
    EXPECT_EQ(test::longPathOf(shortPath), test::longPathOf(longPath));
    EXPECT_EQ(test::readThroughHost(shortPath), "deep");
}

TEST_F(ShortPathName, AlreadyShortNameComesBackUnchanged)
{
    m_temp.makeDirectories("ROMS");
    m_temp.writeFile("ROMS\\GAME.SMC");
    // The temp path may hold long names, so the test starts from its short form; otherwise the
    // result could differ from the input.
    const std::string shortTemp = test::shortFileName(m_temp.path());
    ASSERT_FALSE(shortTemp.empty());
    const std::string alreadyShort = shortTemp + "\\ROMS\\GAME.SMC";

    EXPECT_EQ(test::shortFileName(alreadyShort), alreadyShort);
}

} // namespace
} // namespace dk
