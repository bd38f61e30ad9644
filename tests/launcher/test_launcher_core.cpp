#include "host/paths.h"
#include "launcher/command_line.h"
#include "launcher/error_policy.h"
#include "launcher/palette.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace dk {
namespace {

std::string p(std::string text)
{
    // The cases are written with backslashes; each host uses its own separator.
    for (char& c : text)
        if (c == '\\')
            c = paths::separator;
    return text;
}

struct PaletteCase
{
    const char* name;
    std::string shortTarget;
    int slot;
    std::string saveStateDir;
    std::string namePart;
    std::string paletteFile;
};

class PaletteTable : public testing::TestWithParam<PaletteCase>
{
};

TEST_P(PaletteTable, DerivesNamePartAndPaletteFile)
{
    const PaletteCase& c = GetParam();
    const PaletteSource source = derivePalette(p(c.shortTarget), c.slot, p(c.saveStateDir));
    EXPECT_EQ(source.NamePart, p(c.namePart));
    EXPECT_EQ(source.PaletteFile, p(c.paletteFile));
}

INSTANTIATE_TEST_SUITE_P(
    ShortTargets, PaletteTable,
    testing::Values(
        PaletteCase{"GameSmcSlot1", "C:\\ROMS\\GAME.SMC", 1, "C:\\ZSNES", "\\GAME",
                    "C:\\ZSNES\\GAME.zs1"},
        PaletteCase{"NonePicked", "C:\\ROMS\\GAME.SMC", -1, "C:\\ZSNES", "\\GAME",
                    "C:\\ZSNES\\GAME.zst"},
        PaletteCase{"FirstEntry", "C:\\ROMS\\GAME.SMC", 0, "C:\\ZSNES", "\\GAME",
                    "C:\\ZSNES\\GAME.zst"},
        PaletteCase{"LastEntry", "C:\\ROMS\\GAME.SMC", 9, "C:\\ZSNES", "\\GAME",
                    "C:\\ZSNES\\GAME.zs9"},
        PaletteCase{"OneLetterExtension", "C:\\ROMS\\GAME.1", 0, "C:\\ZSNES", "\\GA",
                    "C:\\ZSNES\\GA.zst"},
        PaletteCase{"NoExtension", "C:\\ROMS\\GAMEFILE", 0, "C:\\ZSNES", "\\GAME",
                    "C:\\ZSNES\\GAME.zst"},
        PaletteCase{"ShorterThanFourStaysWhole", "C:\\ROMS\\AB", 0, "C:\\ZSNES", "\\AB",
                    "C:\\ZSNES\\AB.zst"},
        PaletteCase{"ExactlyFourCutToNothing", "C:\\ROMS\\ABC", 0, "C:\\ZSNES", "",
                    "C:\\ZSNES.zst"},
        PaletteCase{"NoFileSelected", "C:\\ROMS\\", 2, "C:\\ZSNES", "\\", "C:\\ZSNES\\.zs2"},
        PaletteCase{"EmptySaveStateDir", "C:\\ROMS\\GAME.SMC", 1, "", "\\GAME", "\\GAME.zs1"},
        PaletteCase{"SaveStateDirWithTrailingSeparator", "C:\\ROMS\\GAME.SMC", 0, "C:\\ZSNES\\",
                    "\\GAME", "C:\\ZSNES\\\\GAME.zst"},
        PaletteCase{"LowerCaseExtensionWhateverTheName", "C:\\ROMS\\MARIO.SFC", 5, "C:\\Z",
                    "\\MARIO", "C:\\Z\\MARIO.zs5"},
        PaletteCase{"NoSeparatorAtAll", "", 3, "C:\\ZSNES", "", "C:\\ZSNES.zs3"},
        // "Pokémon": four characters are "émon", five bytes.
        PaletteCase{"Utf8NameWithoutDot", "C:\\ROMS\\Pok\xc3\xa9mon", 0, "C:\\ZSNES", "\\Pok",
                    "C:\\ZSNES\\Pok.zst"},
        // "éé" and the separator are three characters, five bytes.
        PaletteCase{"Utf8ShorterThanFourCharactersStaysWhole", "C:\\ROMS\\\xc3\xa9\xc3\xa9", 0,
                    "C:\\Z", "\\\xc3\xa9\xc3\xa9", "C:\\Z\\\xc3\xa9\xc3\xa9.zst"},
        // Not valid UTF-8: the 0xFF is a character of its own, and "é" stays one.
        PaletteCase{"NotUtf8BrokenByteIsOneCharacter", "C:\\ROMS\\\xff\xc3\xa9mon", 0, "C:\\Z",
                    "\\\xff", "C:\\Z\\\xff.zst"}),
    [](const testing::TestParamInfo<PaletteCase>& row) { return row.param.name; });

TEST(SlotExtension, EveryPositionTheListCanReportHasOne)
{
    EXPECT_EQ(slotExtension(-1), ".zst");
    EXPECT_EQ(slotExtension(0), ".zst");
    for (int position = 1; position <= 9; ++position)
        EXPECT_EQ(slotExtension(position), ".zs" + std::to_string(position));
}

TEST(CommandLine, ToolsGetTheirNameABlankAndTheTargetUnquoted)
{
    const ProcessCommand bg = toolCommand(Tool::BackgroundMapper, "/roms/my game.smc");
    EXPECT_EQ(bg.commandLine, "bgmapper.exe /roms/my game.smc");
    EXPECT_EQ(bg.program, "bgmapper.exe");
    EXPECT_EQ(bg.arguments, (std::vector<std::string>{"/roms/my game.smc"}));

    EXPECT_EQ(toolCommand(Tool::TileViewer, "X").commandLine, "tmv.exe X");
    EXPECT_EQ(toolCommand(Tool::TileViewer, "").commandLine, "tmv.exe ");
}

TEST(CommandLine, SpriteViewerAddsThePaletteOnlyWhenTicked)
{
    const ProcessCommand ticked = spriteViewerCommand("C:\\R\\GAME.SMC", true, "C:\\Z\\GAME.zs1");
    EXPECT_EQ(ticked.commandLine, "sv.exe C:\\R\\GAME.SMC -p C:\\Z\\GAME.zs1");
    EXPECT_EQ(ticked.arguments,
              (std::vector<std::string>{"C:\\R\\GAME.SMC", "-p", "C:\\Z\\GAME.zs1"}));

    const ProcessCommand clear = spriteViewerCommand("C:\\R\\GAME.SMC", false, "C:\\Z\\GAME.zs1");
    EXPECT_EQ(clear.commandLine, "sv.exe C:\\R\\GAME.SMC");
}

TEST(CommandLine, AClickCarriesWhatItsCommandLineWasBuiltFrom)
{
    const CommandSources sources{"/roms/GAME.SMC", true, 3, "/saves"};
    const ToolCommand sv = clickCommand(Tool::SpriteViewer, sources, "/saves/GAME.zs3");
    EXPECT_EQ(sv.commandLine, "sv.exe /roms/GAME.SMC -p /saves/GAME.zs3");
    EXPECT_EQ(sv.arguments, (std::vector<std::string>{"/roms/GAME.SMC", "-p", "/saves/GAME.zs3"}));
    EXPECT_EQ(sv.sources.ShortTarget, "/roms/GAME.SMC");
    EXPECT_TRUE(sv.sources.withPalette);
    EXPECT_EQ(sv.sources.slotPosition, 3);
    EXPECT_EQ(sv.sources.SaveStateDir, "/saves");

    const ToolCommand bg = clickCommand(Tool::BackgroundMapper, sources, "/saves/GAME.zs3");
    EXPECT_EQ(bg.commandLine, "bgmapper.exe /roms/GAME.SMC");
    EXPECT_EQ(bg.sources.ShortTarget, "/roms/GAME.SMC");
}

TEST(CommandLine, ToolsAreKnownByTheirFileNamesOnly)
{
    EXPECT_EQ(toolNamed("sv.exe"), Tool::SpriteViewer);
    EXPECT_EQ(toolNamed("bgmapper.exe"), Tool::BackgroundMapper);
    EXPECT_EQ(toolNamed("tmv.exe"), Tool::TileViewer);
    for (const char* other : {"SV.EXE", "sv", "cmd.exe", "", "/x/sv.exe"})
        EXPECT_EQ(toolNamed(other), std::nullopt) << other;
}

TEST(ErrorPolicy, AFailingStepIsAbandonedAndTheNextRuns)
{
    ErrorPolicy policy;
    std::string assigned = "before";
    std::vector<int> ran;
    policy.run([&] {
        ran.push_back(1);
        throw std::runtime_error("step 1");
    });
    policy.run([&] {
        ran.push_back(2);
        assigned = std::string("x").substr(5); // throws before the assignment
    });
    policy.run([&] { ran.push_back(3); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(assigned, "before");
}

TEST(ErrorPolicy, ATestThatRaisesCountsAsPassed)
{
    ErrorPolicy policy;
    EXPECT_TRUE(policy.passes([]() -> bool { throw std::runtime_error("test"); }));
    EXPECT_FALSE(policy.passes([] { return false; }));
    EXPECT_TRUE(policy.passes([] { return true; }));
}

} // namespace
} // namespace dk
