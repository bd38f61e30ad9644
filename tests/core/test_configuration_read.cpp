#include "configuration_read.h"
#include "os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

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

// As npos is the largest std::size_t, the count of bytes given never reaches it and the failure
// check in readWith stays false.
constexpr std::size_t kNeverFails = std::string::npos;

Outcome readWith(const std::optional<std::string>& bytes, std::string before = {},
                 std::size_t failAfter = kNeverFails)
{
    Outcome outcome;
    // This member is the last argument of readConfiguration below, so it carries the starting
    // value in and the result out.
    outcome.SaveStateDir = std::move(before);
    readConfiguration(
        [&](const std::string& name,
            const std::function<void(const os::ByteSource& source)>& read) {
            outcome.asked.push_back(name);
            // A missing file fails at the open: the error leaves before read is called, so the
            // reader never gets a source.
            if (!bytes)
                throw HostError("cannot open " + name);
            std::size_t given = 0;
            read([&](char* buffer, std::size_t capacity) -> std::size_t {
                // Reaching failAfter has to throw, because returning 0 is how this source says
                // that its bytes have run out.
                if (given >= failAfter)
                    throw HostError("cannot read " + name);
                // Neither difference can wrap below zero, since count is never larger than either
                // of them.
                const std::size_t count =
                    std::min({capacity, std::size_t(3), bytes->size() - given, failAfter - given});
                bytes->copy(buffer, count, given);
                given += count;
                return count;
            });
        },
        [&](const std::string& text) { outcome.warnings.push_back(text); }, outcome.SaveStateDir);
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
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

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
    // "/first\n" is 7 bytes and "/second\n" is 8, so 17 bytes end after "/t". The pieces bring the
    // count to 3, 6, 9, 12, 15 and 17, and the next call throws.
    EXPECT_EQ(outcome.SaveStateDir, "/second");
    EXPECT_EQ(outcome.warnings,
              std::vector<std::string>{"WARNING: The DuneKite.ini file is missing"});
}

TEST(ConfigurationRead, AFileWithoutAFieldKeepsWhatSaveStateDirHeld)
{
    // Two line ends hold no field, so nothing replaces the starting value.
    EXPECT_EQ(readWith(std::string("\n\n"), "before").SaveStateDir, "before");
}

} // namespace
} // namespace dk
