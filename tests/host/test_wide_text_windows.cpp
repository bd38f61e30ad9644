// Names cross between DuneKite's UTF-8 and Windows's UTF-16 at the wide calls: every name
// Windows can hold must come back to the same UTF-16, or its file could not be opened.
#include "host/windows/wide_text.h"

#include <gtest/gtest.h>

namespace dk::wide {
namespace {

struct Both
{
    const char* input;
    std::string utf8;
    std::wstring utf16;
};

TEST(WideText, NamesConvertBothWays)
{
    const Both cases[] = {
        {"empty", "", L""},
        {"ascii path", "C:\\ROMS\\GAME.SMC", L"C:\\ROMS\\GAME.SMC"},
        {"latin", "caf\xC3\xA9.smc", L"caf\u00E9.smc"},
        {"japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", L"\u65E5\u672C\u8A9E"},
        {"greek", "\xCE\x95\xCE\xBB", L"\u0395\u03BB"},
        {"outside the basic plane", "\xF0\x9F\x8E\xAE.smc", L"\xD83C\xDFAE.smc"},
        {"lone high surrogate",
         "a\xED\xA0\xBD"
         "b",
         std::wstring{L'a', wchar_t(0xD83D), L'b'}},
        {"lone low surrogate at the end", "a\xED\xBE\xAE", std::wstring{L'a', wchar_t(0xDFAE)}},
    };
    for (const Both& c : cases) {
        EXPECT_EQ(fromUtf8(c.utf8), c.utf16) << c.input;
        EXPECT_EQ(toUtf8(c.utf16), c.utf8) << c.input;
    }
}

struct Broken
{
    const char* input;
    std::string bytes;
    std::wstring utf16;
};

TEST(WideText, BytesThatAreNoUtf8BecomeReplacementCharacters)
{
    const Broken cases[] = {
        {"lone continuation byte", "a\x80z", L"a\uFFFDz"},
        {"cut sequence at the end", "a\xE6\x97", L"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cp1252 byte", "caf\xE9", L"caf\uFFFD"},
    };
    for (const Broken& c : cases)
        EXPECT_EQ(fromUtf8(c.bytes), c.utf16) << c.input;
}

TEST(WideText, ToUtf8ReusesTheGivenString)
{
    std::string out = "left from the name before, much longer";
    toUtf8(L"\u30B2\u30FC\u30E0", out);
    EXPECT_EQ(out, "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0");
}

struct Extended
{
    const wchar_t* path;
    const wchar_t* extended;
};

TEST(WideText, ExtendedFormAndBack)
{
    const Extended cases[] = {
        {L"C:\\ROMS\\GAME.SMC", L"\\\\?\\C:\\ROMS\\GAME.SMC"},
        {L"\\\\server\\share\\ROMS", L"\\\\?\\UNC\\server\\share\\ROMS"},
        {L"\\\\?\\C:\\ROMS", L"\\\\?\\C:\\ROMS"},
    };
    for (const Extended& c : cases) {
        EXPECT_EQ(extendedForm(c.path), c.extended);
        EXPECT_EQ(withoutExtendedPrefix(extendedForm(c.path)), withoutExtendedPrefix(c.path));
    }
    EXPECT_EQ(withoutExtendedPrefix(L"\\\\?\\C:\\A"), L"C:\\A");
    EXPECT_EQ(withoutExtendedPrefix(L"\\\\?\\UNC\\s\\x"), L"\\\\s\\x");
    EXPECT_EQ(withoutExtendedPrefix(L"C:\\A"), L"C:\\A");
}

} // namespace
} // namespace dk::wide
