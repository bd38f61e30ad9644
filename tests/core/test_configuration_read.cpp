#include "configuration_read.h"
#include "os.h"

#include <gtest/gtest.h>

#include <optional>

namespace dk {
namespace {

// The configuration read against a file given as bytes, or a read that fails.
struct Outcome
{
    std::string SaveStateDir;
    std::vector<std::string> warnings;
    std::vector<std::string> asked; // "name limit"
};

Outcome readWith(const std::optional<std::string>& bytes, std::string before = {})
{
    Outcome outcome;
    outcome.SaveStateDir = std::move(before);
    readConfiguration(
        [&](const std::string& name, std::size_t limit) {
            outcome.asked.push_back(name + " " + std::to_string(limit));
            if (!bytes)
                throw HostError("cannot open " + name);
            return *bytes;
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
    EXPECT_EQ(outcome.asked, std::vector<std::string>{"dunekite.ini 1048576"});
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

TEST(ConfigurationRead, AFileWithoutAFieldKeepsWhatSaveStateDirHeld)
{
    EXPECT_EQ(readWith(std::string("\n\n"), "before").SaveStateDir, "before");
}

} // namespace
} // namespace dk
