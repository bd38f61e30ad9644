#include "os.h"
#include "tool_click.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace dk {
namespace {

#ifdef _WIN32
constexpr char kSep = '\\';
#else
constexpr char kSep = '/';
#endif

// The cases are written with backslashes; each host uses its own separator.
std::string p(std::string text)
{
    // Forward slashes are left alone. Where the separator is "/", "C:\ROMS" becomes "C:/ROMS", so
    // the drive letter is then just part of a name.
    for (char& c : text)
        if (c == '\\')
            c = kSep;
    return text;
}

// The host as a tool click sees it: a short-name query that gives the path itself (or a
// set form, or raises), and a process start that records what it was given (or raises).
struct FakeServices
{
    std::optional<std::string> shortForm; // what the query gives for every path
    bool queryRaises = false;
    bool startRaises = false;
    std::vector<std::string> queried;
    std::vector<ProcessCommand> started;
    std::vector<int> windowStyles;

    ToolClickServices services()
    {
        return {
            [this](std::string FileName) {
                queried.push_back(FileName);
                if (queryRaises)
                    throw HostError("short path name query failed");
                return shortForm.value_or(FileName);
            },
            [this](const ProcessCommand& command, int windowStyle) {
                if (startRaises)
                    throw HostError("cannot start " + command.program);
                started.push_back(command);
                windowStyles.push_back(windowStyle);
            },
        };
    }
};

// One row: file, tool, Check1 and slot go into the click, while program and arguments are what
// must come out of it.
struct CommandCase
{
    // Becomes the last part of the test's name, so it must be unique among the rows and hold
    // nothing GoogleTest forbids there, such as blanks or dashes.
    const char* name;
    std::string file;
    Tool tool;
    // 1 hands the palette file to the sprite viewer after "-p"; the background mapper's row sets
    // it too and must get no such items.
    int Check1;
    // -1 means no slot is chosen and gives the ending ".zst"; 9 gives ".zs9".
    int slot;
    std::string program;
    std::vector<std::string> arguments; // "%" stands for the directory and a separator
};

class ToolClickCommands : public testing::TestWithParam<CommandCase>
{
};

TEST_P(ToolClickCommands, StartTheToolWithItsItemsAndWindowStyleOne)
{
    const CommandCase& c = GetParam();
    const std::string directory = p("C:\\ROMS");
    FakeServices host;
    const ToolValues values =
        clickTool(c.tool, {directory, c.file, c.Check1, c.slot, p("\\saves")}, {}, host.services());

    std::vector<std::string> expected;
    for (const std::string& argument : c.arguments)
        expected.push_back(argument[0] == '%' ? directory + kSep + argument.substr(1)
                                              : p(argument));
    ASSERT_EQ(host.started.size(), 1u);
    EXPECT_EQ(host.windowStyles, std::vector<int>{1});
    const ProcessCommand& started = host.started.front();
    EXPECT_EQ(started.program, c.program);
    EXPECT_EQ(started.arguments, expected);
    // The command line is the same items joined by single blanks, unquoted.
    std::string line = c.program;
    for (const std::string& item : expected)
        line += " " + item;
    EXPECT_EQ(started.commandLine, line);
    EXPECT_EQ(values.CommandLine.commandLine, started.commandLine);
    EXPECT_EQ(values.ShortTarget, expected.front());
    EXPECT_EQ(host.queried, std::vector<std::string>{expected.front()});
}

// The rows vary one thing at a time around "GAME.SMC". "AB" has no extension to take off, so its
// palette file is "AB.zs1". The last row's blank, ";" and "$(x)" must reach the tool as one
// untouched argument, since no shell is meant to read them.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ToolClickCommands,
    testing::Values(
        CommandCase{"SpriteView", "GAME.SMC", Tool::SpriteViewer, 0, -1, "sv.exe", {"%GAME.SMC"}},
        CommandCase{"SpriteViewPaletteNoSlot",
                    "GAME.SMC",
                    Tool::SpriteViewer,
                    1,
                    -1,
                    "sv.exe",
                    {"%GAME.SMC", "-p", "\\saves\\GAME.zst"}},
        CommandCase{"SpriteViewPaletteSlot9",
                    "GAME.SMC",
                    Tool::SpriteViewer,
                    1,
                    9,
                    "sv.exe",
                    {"%GAME.SMC", "-p", "\\saves\\GAME.zs9"}},
        CommandCase{"SpriteViewShortName",
                    "AB",
                    Tool::SpriteViewer,
                    1,
                    1,
                    "sv.exe",
                    {"%AB", "-p", "\\saves\\AB.zs1"}},
        CommandCase{"BgMapperIgnoresThePalette",
                    "GAME.SMC",
                    Tool::BackgroundMapper,
                    1,
                    3,
                    "bgmapper.exe",
                    {"%GAME.SMC"}},
        CommandCase{"TileViewerShellCharacters",
                    "my game; $(x).smc",
                    Tool::TileViewer,
                    0,
                    -1,
                    "tmv.exe",
                    {"%my game; $(x).smc"}}),
    [](const testing::TestParamInfo<CommandCase>& row) { return row.param.name; });

TEST(ToolClick, ARootGetsNoSecondSeparator)
{
    FakeServices host;
#ifdef _WIN32
    const std::string root = "C:\\";
#else
    const std::string root = "/";
#endif
    const ToolValues values =
        clickTool(Tool::TileViewer, {root, "GAME.SMC", 0, -1, ""}, {}, host.services());
    EXPECT_EQ(values.ShortTarget, root + "GAME.SMC");
}

TEST(ToolClick, NoFileSelectedJoinsTheDirectoryAlone)
{
    FakeServices host;
    const std::string directory = p("C:\\ROMS");
    const ToolValues values =
        clickTool(Tool::SpriteViewer, {directory, "", 0, -1, p("\\saves")}, {}, host.services());
    EXPECT_EQ(values.ShortTarget, directory + kSep);
    EXPECT_EQ(values.NamePart, std::string(1, kSep));
    EXPECT_EQ(values.PaletteFile, p("\\saves\\.zst"));
    ASSERT_EQ(host.started.size(), 1u);
    EXPECT_EQ(host.started.back().commandLine, "sv.exe " + directory + kSep);
}

TEST(ToolClick, AFailedQueryStartsTheToolWithoutAFile)
{
    FakeServices host;
    host.shortForm = "";
    const ToolClickInputs inputs{p("C:\\ROMS"), "GAME.SMC", 1, -1, p("\\saves")};
    ToolValues values = clickTool(Tool::BackgroundMapper, inputs, {}, host.services());
    values = clickTool(Tool::SpriteViewer, inputs, std::move(values), host.services());
    ASSERT_EQ(host.started.size(), 2u);
    EXPECT_EQ(host.started[0].commandLine, "bgmapper.exe ");
    EXPECT_EQ(host.started[0].arguments, std::vector<std::string>{""});
    // No separator in an empty short target: no name part, never one from an earlier click.
    EXPECT_EQ(values.NamePart, "");
    EXPECT_EQ(host.started[1].commandLine, "sv.exe  -p " + p("\\saves.zst"));
}

TEST(ToolClick, AQueryErrorKeepsThePreviousShortTarget)
{
    FakeServices host;
    const std::string directory = p("C:\\ROMS");
    const std::string first = directory + kSep + "GAME.SMC";
    ToolValues values = clickTool(Tool::TileViewer, {directory, "GAME.SMC", 0, -1, p("\\saves")},
                                  {}, host.services());
    EXPECT_EQ(values.ShortTarget, first);

    // The query raises an error: that step is abandoned, the later ones run on.
    host.queryRaises = true;
    values = clickTool(Tool::SpriteViewer, {directory, "AB", 1, -1, p("\\saves")},
                       std::move(values), host.services());
    EXPECT_EQ(values.ShortTarget, first);
    EXPECT_EQ(values.PaletteFile, p("\\saves\\GAME.zst"));
    ASSERT_EQ(host.started.size(), 2u);
    EXPECT_EQ(host.started[1].commandLine, "sv.exe " + first + " -p " + p("\\saves\\GAME.zst"));
}

TEST(ToolClick, AStartErrorIsSilentAndKeepsThisClicksValues)
{
    FakeServices host;
    host.startRaises = true;
    const std::string directory = p("C:\\ROMS");
    const std::string target = directory + kSep + "GAME.SMC";
    ToolValues values;
    EXPECT_NO_THROW(values = clickTool(Tool::BackgroundMapper, {directory, "GAME.SMC", 0, -1, ""},
                                       {}, host.services()));
    EXPECT_TRUE(host.started.empty());
    EXPECT_EQ(values.ShortTarget, target);
    EXPECT_EQ(values.CommandLine.commandLine, "bgmapper.exe " + target);

    // Clicking again tries again.
    host.startRaises = false;
    clickTool(Tool::BackgroundMapper, {directory, "GAME.SMC", 0, -1, ""}, values, host.services());
    EXPECT_EQ(host.started.size(), 1u);
}

// The start's error reaches whoever decides whether the user hears of it; the click goes
// on as ever: no error leaves it, and it keeps this click's values.
TEST(ToolClick, AStartErrorIsHandedToStartFailedAndTheClickStillEndsQuietly)
{
    FakeServices host;
    host.startRaises = true;
    std::vector<std::string> heard;
    ToolClickServices services = host.services();
    services.startFailed = [&](const std::exception& error) { heard.push_back(error.what()); };
    const std::string directory = p("C:\\ROMS");
    ToolValues values;
    EXPECT_NO_THROW(
        values = clickTool(Tool::TileViewer, {directory, "GAME.SMC", 0, -1, ""}, {}, services));
    EXPECT_EQ(heard, std::vector<std::string>{"cannot start tmv.exe"});
    EXPECT_EQ(values.CommandLine.commandLine, "tmv.exe " + directory + kSep + "GAME.SMC");

    // A start that works tells nothing; one whose listener fails is still quiet.
    host.startRaises = false;
    clickTool(Tool::TileViewer, {directory, "GAME.SMC", 0, -1, ""}, values, services);
    EXPECT_EQ(heard.size(), 1u);
    host.startRaises = true;
    services.startFailed = [](const std::exception&) { throw HostError("no box"); };
    EXPECT_NO_THROW(
        clickTool(Tool::TileViewer, {directory, "GAME.SMC", 0, -1, ""}, values, services));
}

TEST(ToolClick, ThePaletteIsDerivedOnEverySpriteViewClickTickedOrNot)
{
    FakeServices host;
    const std::string directory = p("C:\\ROMS");
    const ToolValues values = clickTool(
        Tool::SpriteViewer, {directory, "GAME.SMC", 0, 9, p("\\saves")}, {}, host.services());
    EXPECT_EQ(values.NamePart, p("\\GAME"));
    EXPECT_EQ(values.PaletteFile, p("\\saves\\GAME.zs9"));
    ASSERT_EQ(host.started.size(), 1u);
    EXPECT_EQ(host.started[0].commandLine, "sv.exe " + directory + kSep + "GAME.SMC");
}

TEST(ToolClick, OnlySpriteViewWritesNamePartAndPaletteFile)
{
    FakeServices host;
    ToolValues previous;
    previous.NamePart = "kept";
    previous.PaletteFile = "kept too";
    const ToolValues values =
        clickTool(Tool::TileViewer, {p("C:\\ROMS"), "GAME.SMC", 1, 2, p("\\saves")}, previous,
                  host.services());
    EXPECT_EQ(values.NamePart, "kept");
    EXPECT_EQ(values.PaletteFile, "kept too");
}

TEST(ToolClick, CommandCarriesWhatItWasBuiltFrom)
{
    FakeServices host;
    const ToolValues values = clickTool(
        Tool::SpriteViewer, {p("C:\\ROMS"), "GAME.SMC", 1, 3, p("\\saves")}, {}, host.services());
    EXPECT_EQ(values.CommandLine.sources.ShortTarget, p("C:\\ROMS\\GAME.SMC"));
    EXPECT_TRUE(values.CommandLine.sources.withPalette);
    EXPECT_EQ(values.CommandLine.sources.slotPosition, 3);
    EXPECT_EQ(values.CommandLine.sources.SaveStateDir, p("\\saves"));
}

// -1 must give false, so the value has to be compared with 1 and not merely tested for being
// non-zero.
TEST(PaletteOption, TheSlotListIsEnabledForAValueOfExactlyOne)
{
    EXPECT_TRUE(slotListEnabled(1));
    EXPECT_FALSE(slotListEnabled(0));
    EXPECT_FALSE(slotListEnabled(-1));
}

// The position is the slot number: entry 9 is "ZS9", in line with the ".zs9" that slot 9 gives a
// palette file.
TEST(PaletteOption, TheTenSlotEntriesInOrder)
{
    EXPECT_EQ(slotEntries(), (std::vector<std::string>{"ZST", "ZS1", "ZS2", "ZS3", "ZS4", "ZS5",
                                                       "ZS6", "ZS7", "ZS8", "ZS9"}));
}

} // namespace
} // namespace dk
