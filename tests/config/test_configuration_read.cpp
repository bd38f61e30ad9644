#include "config/configuration_read.h"
#include "host/os.h"
#include "host/path_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>

namespace dk {
namespace {

// The configuration read against a file given as bytes, served a few at a time so that
// fields cross the pieces, or a read that fails once `failAfter` bytes have been given.
struct Outcome
{
    std::string SaveStateDir;
    std::vector<std::string> warnings;
    std::vector<std::string> asked;
};

constexpr std::size_t kNeverFails = std::string::npos;

Outcome readWith(const std::optional<std::string>& bytes, std::string before = {},
                 std::size_t failAfter = kNeverFails)
{
    Outcome outcome;
    outcome.SaveStateDir = std::move(before);
    readConfiguration(
        [&](const std::string& name,
            const std::function<void(const os::ByteSource& source)>& read) {
            outcome.asked.push_back(name);
            if (!bytes)
                throw HostError("cannot open " + name);
            std::size_t given = 0;
            read([&](char* buffer, std::size_t capacity) -> std::size_t {
                if (given >= failAfter)
                    throw HostError("cannot read " + name);
                const std::size_t count =
                    std::min({capacity, std::size_t(3), bytes->size() - given, failAfter - given});
                bytes->copy(buffer, count, given);
                given += count;
                return count;
            });
        },
        os::configuredPath, [&](const std::string& text) { outcome.warnings.push_back(text); },
        outcome.SaveStateDir);
    return outcome;
}

struct ReadCase
{
    const char* name;
    std::string content;
    std::string SaveStateDir;
};

class ConfigurationContent : public testing::TestWithParam<ReadCase>
{
};

TEST_P(ConfigurationContent, TheLastFieldIsTheSaveStateDirectory)
{
    const Outcome outcome = readWith(GetParam().content);
    EXPECT_EQ(outcome.SaveStateDir, GetParam().SaveStateDir);
    EXPECT_TRUE(outcome.warnings.empty());
    EXPECT_EQ(outcome.asked, std::vector<std::string>{"dunekite.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigurationContent,
    testing::Values(ReadCase{"Empty", "", ""}, ReadCase{"OneLine", "C:\\ZSNES\r\n", "C:\\ZSNES"},
                    ReadCase{"TwoLines", "C:\\OLD\nC:\\NEW\n", "C:\\NEW"},
                    ReadCase{"TwoFields", "C:\\ONE,C:\\TWO", "C:\\TWO"},
                    ReadCase{"SeveralLinesAndFields", "[Paths]\n/old,/new\n\n", "/new"},
                    ReadCase{"QuotedWithComma", "  \"/my saves, old\"\n", "/my saves, old"},
                    ReadCase{"BlanksInFront", "   C:\\ZSNES", "C:\\ZSNES"},
                    ReadCase{"KeyAndValueIsOneField", "dir=C:\\ZSNES", "dir=C:\\ZSNES"},
                    ReadCase{"TrailingSeparatorKept", "/saves/", "/saves/"},
                    ReadCase{"ByteOrderMarkDropped", "\xEF\xBB\xBF/saves\n", "/saves"},
                    ReadCase{"OnlyBlankLines", "\n\r\n  \n", ""}),
    [](const testing::TestParamInfo<ReadCase>& row) { return row.param.name; });

// The bytes of UTF-16 text with its byte-order mark in front.
std::string utf16(std::u16string_view text, bool bigEndian = false)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The longest path of this host, in ASCII, and one character longer.
const std::string kLongest(paths::kLongestPath, 'a');
const std::string kTooLong(paths::kLongestPath + 1, 'a');

std::u16string toUtf16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

// Encodings, and last fields that no path can hold: those make the file unreadable.
struct EncodingCase
{
    const char* name;
    std::string content;
    std::string SaveStateDir;
    bool warned;
};

class ConfigurationEncoding : public testing::TestWithParam<EncodingCase>
{
};

TEST_P(ConfigurationEncoding, GivesTheDirectoryOrTheWarning)
{
    const Outcome outcome = readWith(GetParam().content);
    EXPECT_EQ(outcome.SaveStateDir, GetParam().SaveStateDir);
    EXPECT_EQ(outcome.warnings, GetParam().warned
                                    ? std::vector<std::string>{kMissingConfigurationWarning}
                                    : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigurationEncoding,
    testing::Values(
        EncodingCase{"Utf16LittleEndian", utf16(u"C:\\ZSNES\r\n"), "C:\\ZSNES", false},
        EncodingCase{"Utf16BigEndian", utf16(u"C:\\ZSNES\r\n", true), "C:\\ZSNES", false},
        EncodingCase{"Utf16SeveralLines", utf16(u"[Paths]\r\n/old,\"/my saves\"\r\n"), "/my saves",
                     false},
        EncodingCase{"Utf16CrAlone", utf16(u"/old\r/new\r"), "/new", false},
        EncodingCase{"Utf8Mark", "\xEF\xBB\xBF/saves\n", "/saves", false},
        EncodingCase{"Utf16WithoutMark", std::string("/\0s\0\r\0\n\0", 8), "", true},
        EncodingCase{"NulInTheLastField", std::string("/saves\0x\n", 9), "", true},
        EncodingCase{"NulInAnEarlierField", std::string("/bad\0\n/saves\n", 13), "/saves", false},
        EncodingCase{"LastFieldTheLongestPath", "/old\n" + kLongest + "\n", kLongest, false},
        EncodingCase{"LastFieldOneLonger", "/old\n" + kTooLong + "\n", "", true},
        EncodingCase{"LongestWithTrailingBlanks", kLongest + "   \n", kLongest, false},
        EncodingCase{"EarlierFieldTooLong", kTooLong + "," + kTooLong + "\n/saves", "/saves",
                     false},
        EncodingCase{"Utf16LastFieldTheLongestPath", utf16(toUtf16(kLongest)), kLongest, false},
        EncodingCase{"Utf16LastFieldOneLonger", utf16(toUtf16("/old\n" + kTooLong), true), "",
                     true},
        EncodingCase{"Utf16OddTrailingByte", utf16(u"/saves\r\n") + "x", "", true},
        EncodingCase{"Utf16OddByteInTheLastField", utf16(u"/saves") + "x", "", true},
        EncodingCase{"Utf16LoneSurrogateInTheLastField", utf16(u"/old\n/a\xDC00"), "", true},
        EncodingCase{"Utf16LoneSurrogateInAnEarlierField", utf16(u"/a\xD800\n/saves"), "/saves",
                     false}),
    [](const testing::TestParamInfo<EncodingCase>& row) { return row.param.name; });

// A field that no path can hold is never kept, cut or whole: what SaveStateDir held before
// the read comes back.
TEST(ConfigurationRead, ALastFieldNoPathCanHoldPutsBackWhatSaveStateDirHeld)
{
    const Outcome outcome = readWith("/first\n" + kTooLong, "before");
    EXPECT_EQ(outcome.SaveStateDir, "before");
    EXPECT_EQ(outcome.warnings, std::vector<std::string>{kMissingConfigurationWarning});
}

TEST(ConfigurationRead, AFailedReadWarnsOnceAndKeepsWhatSaveStateDirHeld)
{
    const Outcome outcome = readWith(std::nullopt, "before");
    EXPECT_EQ(outcome.SaveStateDir, "before");
    EXPECT_EQ(outcome.warnings,
              std::vector<std::string>{"WARNING: The DuneKite.ini file is missing"});
}

TEST(ConfigurationRead, AReadThatFailsPartWayKeepsTheLastFieldReadWhole)
{
    // Fails inside "/third": "/second" was the last field read whole.
    const Outcome outcome = readWith(std::string("/first\n/second\n/third\n"), "before", 17);
    EXPECT_EQ(outcome.SaveStateDir, "/second");
    EXPECT_EQ(outcome.warnings,
              std::vector<std::string>{"WARNING: The DuneKite.ini file is missing"});
}

TEST(ConfigurationRead, AFileWithoutAFieldKeepsWhatSaveStateDirHeld)
{
    EXPECT_EQ(readWith(std::string("\n\n"), "before").SaveStateDir, "before");
}

} // namespace
} // namespace dk
