// dunekite.ini saved as UTF-16 on Windows: its directory reaches the program as a path of
// the program's own text (UTF-8), by its short form where the ANSI code page, in which the
// tools read their command lines, cannot write it.
#include "config/configuration_read.h"
#include "host/configured_path.h"
#include "host/windows/wide_text.h"
#include "tests/support/windows/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>

namespace dk {
namespace {

std::wstring wide(const std::string& ansi)
{
    std::wstring text(ansi.size(), L'\0');
    text.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), text.data(),
                              static_cast<int>(text.size()))));
    return text;
}

// The bytes of a UTF-16 LE file with its mark.
std::string utf16File(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (const wchar_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

struct Outcome
{
    std::string SaveStateDir;
    int warnings = 0;
};

Outcome readConfigurationOf(const std::string& bytes)
{
    Outcome outcome;
    readConfiguration(
        [&bytes](const std::string&,
                 const std::function<void(const os::ByteSource& source)>& read) {
            std::size_t given = 0;
            read([&](char* buffer, std::size_t capacity) {
                const std::size_t count = bytes.copy(buffer, capacity, given);
                given += count;
                return count;
            });
        },
        os::configuredPath, [&outcome](const std::string&) { ++outcome.warnings; },
        outcome.SaveStateDir);
    return outcome;
}

// The long form of a path, as the file system names it.
std::wstring longForm(const std::wstring& path)
{
    std::wstring buffer(32768, L'\0');
    buffer.resize(::GetLongPathNameW(path.c_str(), buffer.data(), 32768));
    return buffer;
}

TEST(ConfiguredPath, ADirectoryTheCodePageCannotWriteComesByItsShortForm)
{
    const test::TempDir temp;
    const std::wstring directory = wide(temp.path()) + L"\\\u65E5\u672C\u8A9E \u0395\u03BB";
    ASSERT_TRUE(::CreateDirectoryW(directory.c_str(), nullptr));

    const Outcome outcome = readConfigurationOf(utf16File(L"C:\\OLD\r\n" + directory + L"\r\n"));
    std::cout << "SaveStateDir: " << outcome.SaveStateDir << "\n";
    EXPECT_EQ(outcome.warnings, 0);
    ASSERT_FALSE(outcome.SaveStateDir.empty());
    EXPECT_EQ(outcome.SaveStateDir.find('?'), std::string::npos);
    // It names the very directory.
    EXPECT_EQ(longForm(wide::fromUtf8(outcome.SaveStateDir)), longForm(directory));
}

TEST(ConfiguredPath, ADirectoryTheCodePageWritesComesAsWritten)
{
    const Outcome outcome = readConfigurationOf(utf16File(L"C:\\ZSNES\\SAVES"));
    EXPECT_EQ(outcome.warnings, 0);
    EXPECT_EQ(outcome.SaveStateDir, "C:\\ZSNES\\SAVES");
}

// A UTF-8 mark says what the bytes are: they are read as UTF-8, not as the code page.
TEST(ConfiguredPath, AFileWithAUtf8MarkIsReadAsUtf8)
{
    if (wide("\xE9") != L"\u00E9")
        GTEST_SKIP() << "the code page " << ::GetACP() << " writes no \u00E9";
    const Outcome marked = readConfigurationOf("\xEF\xBB\xBF"
                                               "C:\\\xC3\xA9T\xC3\xA9\r\n");
    EXPECT_EQ(marked.warnings, 0);
    EXPECT_EQ(marked.SaveStateDir, "C:\\\xC3\xA9T\xC3\xA9");
    // Without a mark, the bytes are the code page's, as written, and come in as UTF-8.
    const Outcome unmarked = readConfigurationOf("C:\\\xE9T\xE9\r\n");
    EXPECT_EQ(unmarked.SaveStateDir, "C:\\\xC3\xA9T\xC3\xA9");
}

// Missing, it has no short form either: no path of the program's text names it.
TEST(ConfiguredPath, AMissingDirectoryTheCodePageCannotWriteMakesTheFileUnreadable)
{
    const test::TempDir temp;
    const std::wstring missing = wide(temp.path()) + L"\\\u65E5\u672C\u8A9E\\nowhere";
    const Outcome outcome = readConfigurationOf(utf16File(missing));
    EXPECT_EQ(outcome.warnings, 1);
    EXPECT_EQ(outcome.SaveStateDir, "");
}

// Counted in characters, as the wide calls count them, whatever bytes they take.
TEST(ConfiguredPath, TheLongestPathIsCountedInCharacters)
{
    EXPECT_TRUE(os::configuredPath(std::string(32767, 'a'), os::FieldText::AsWritten));
    EXPECT_FALSE(os::configuredPath(std::string(32768, 'a'), os::FieldText::AsWritten));
    if (wide("\xE9") != L"\u00E9")
        GTEST_SKIP() << "the code page " << ::GetACP() << " writes no \u00E9";
    // Two bytes a character in UTF-8, one in the code page.
    const std::wstring longest = L"C:\\" + std::wstring(32767 - 3, L'\u00E9');
    const Outcome fits = readConfigurationOf(utf16File(longest));
    EXPECT_EQ(fits.warnings, 0);
    EXPECT_EQ(wide::fromUtf8(fits.SaveStateDir), longest);
    const Outcome tooLong = readConfigurationOf(utf16File(longest + L"\u00E9"));
    EXPECT_EQ(tooLong.warnings, 1);
    EXPECT_EQ(tooLong.SaveStateDir, "");
}

} // namespace
} // namespace dk
