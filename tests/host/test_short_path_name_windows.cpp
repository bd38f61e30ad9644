#include "host/os_host.h"
#include "host/paths.h"
#include "host/windows/short_path_asking.h"
#include "host/windows/wide_text.h"
#include "tests/support/windows/short_form.h"
#include "tests/support/windows/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <iostream>
#include <vector>

namespace dk {
namespace {

// An ask that answers as GetShortPathNameW does for one fixed short form, and notes the
// capacity of each ask.
auto askGiving(const std::wstring& form, std::vector<unsigned long>* capacities)
{
    return [form, capacities](wchar_t* buffer, unsigned long capacity) -> unsigned long {
        capacities->push_back(capacity);
        if (form.size() + 1 > capacity)
            return static_cast<unsigned long>(form.size() + 1);
        std::copy(form.begin(), form.end(), buffer);
        buffer[form.size()] = L'\0';
        return static_cast<unsigned long>(form.size());
    };
}

TEST(AskShortPath, AsksWithCapacity164AndReturnsTheFirstNCharacters)
{
    std::vector<unsigned long> capacities;
    EXPECT_EQ(os::askShortPath(askGiving(L"C:\\LONGNA~1\\GAME.SMC", &capacities)),
              L"C:\\LONGNA~1\\GAME.SMC");
    EXPECT_EQ(capacities, (std::vector<unsigned long>{164}));
}

TEST(AskShortPath, ZeroCountGivesNone)
{
    std::vector<unsigned long> capacities;
    EXPECT_EQ(os::askShortPath(askGiving(L"", &capacities)), L"");
    EXPECT_EQ(os::askShortPath([](wchar_t*, unsigned long) { return 0ul; }), L"");
}

TEST(AskShortPath, ATooLongShortFormIsFetchedWhole)
{
    const std::wstring form = L"C:\\" + std::wstring(163, L'A');
    std::vector<unsigned long> capacities;
    EXPECT_EQ(os::askShortPath(askGiving(form, &capacities)), form);
    EXPECT_EQ(capacities, (std::vector<unsigned long>{164, 167}));

    const std::wstring fits(163, L'B');
    capacities.clear();
    EXPECT_EQ(os::askShortPath(askGiving(fits, &capacities)), fits);
    EXPECT_EQ(capacities, (std::vector<unsigned long>{164}));
}

TEST(AskShortPath, AnAskThatNeverFitsGivesNoneNotACutPath)
{
    const auto growing = [](wchar_t*, unsigned long capacity) { return capacity + 10; };
    EXPECT_EQ(os::askShortPath(growing), L"");
}

class ShortPathName : public testing::Test
{
protected:
    test::TempDir m_temp;
    OsHost m_host;
};

TEST_F(ShortPathName, LongNameWithBlanksGivesAnEightDotThreeFormOfTheSameFile)
{
    m_temp.makeDirectories("Some Long Directory Name");
    const std::string longPath =
        m_temp.writeFile("Some Long Directory Name\\Some Long Name.smc", "the same file");

    const std::optional<std::string> shortForm = m_host.shortPathName(longPath);
    ASSERT_TRUE(shortForm.has_value());
    const std::string& shortPath = *shortForm;
    ASSERT_FALSE(shortPath.empty());
    ASSERT_LT(shortPath.size(), os::kShortPathCapacity);
    std::cout << "short form: " << longPath << " -> " << shortPath << "\n";

    EXPECT_TRUE(test::isShortPath(shortPath)) << shortPath;
    EXPECT_EQ(shortPath.find(' '), std::string::npos) << shortPath;
    EXPECT_EQ(test::longPathOf(shortPath), test::longPathOf(longPath));
    EXPECT_EQ(test::readThroughHost(shortPath), "the same file");
}

TEST_F(ShortPathName, MissingFileGivesNoneAndEmptyText)
{
    const std::string missing = paths::join(m_temp.path(), "No Such File.smc");

    EXPECT_EQ(m_host.shortPathName(missing), std::nullopt);
    EXPECT_EQ(test::shortFileName(missing), "");
}

// Levels of names that are already short, until the short form outgrows the 163
// characters that fit the first ask, while the long path stays within MAX_PATH, which the
// ANSI calls need.
std::string makeDeepFile(const test::TempDir& temp, const std::string& shortTemp)
{
    constexpr std::size_t kWanted = 170;
    constexpr std::size_t kLevel = 9; // a backslash and LEVEL_nn
    constexpr std::size_t kFile = 13; // a backslash and an 8.3 name
    std::string relative = "A Long Folder Name With Blanks";
    std::size_t shortLength = shortTemp.size() + kLevel;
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

    // The system's own answers, as the host asks them.
    const std::wstring wide = wide::fromUtf8(longPath);
    std::vector<unsigned long> capacities;
    const std::wstring asked =
        os::askShortPath([&](wchar_t* buffer, unsigned long capacity) -> unsigned long {
            capacities.push_back(capacity);
            return ::GetShortPathNameW(wide.c_str(), buffer, capacity);
        });
    ASSERT_EQ(capacities.size(), 2u);
    EXPECT_EQ(capacities[0], os::kShortPathCapacity);
    EXPECT_GT(capacities[1], os::kShortPathCapacity);

    const std::string shortPath = test::shortFileName(longPath);
    std::cout << "short form of " << shortPath.size() << " characters: " << shortPath << "\n";
    EXPECT_EQ(shortPath, wide::toUtf8(asked));
    EXPECT_EQ(shortPath.size() + 1, capacities[1]);
    EXPECT_TRUE(test::isShortPath(shortPath)) << shortPath;
    EXPECT_EQ(test::longPathOf(shortPath), test::longPathOf(longPath));
    EXPECT_EQ(test::readThroughHost(shortPath), "deep");
}

TEST_F(ShortPathName, AlreadyShortNameComesBackUnchanged)
{
    m_temp.makeDirectories("ROMS");
    m_temp.writeFile("ROMS\\GAME.SMC");
    const std::string shortTemp = test::shortFileName(m_temp.path());
    ASSERT_FALSE(shortTemp.empty());
    const std::string alreadyShort = shortTemp + "\\ROMS\\GAME.SMC";

    EXPECT_EQ(test::shortFileName(alreadyShort), alreadyShort);
}

} // namespace
} // namespace dk
