#include "command_line.h"
#include "error_policy.h"
#include "palette.h"
#include "short_file_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace dk {
namespace {

#ifdef _WIN32
constexpr const char* kSep = "\\";
constexpr bool kUtf8Names = true; // names are UTF-8 inside, from the wide calls
#else
constexpr const char* kSep = "/";
constexpr bool kUtf8Names = true;
#endif

std::string p(std::string text)
{
    // The cases are written with backslashes; each host uses its own separator.
    for (char& c : text)
        if (c == '\\')
            c = kSep[0];
    return text;
}

struct PaletteCase
{
    const char* name;
    std::string shortTarget;
    // Position in the slot list, where -1 means that nothing is picked.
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
        PaletteCase{"Utf8NameWithoutDot", "C:\\ROMS\\Pok\xc3\xa9mon", 0, "C:\\ZSNES",
                    kUtf8Names ? "\\Pok" : "\\Pok\xc3",
                    kUtf8Names ? "C:\\ZSNES\\Pok.zst" : "C:\\ZSNES\\Pok\xc3.zst"},
        // "éé" and the separator are three characters, five bytes.
        PaletteCase{"Utf8ShorterThanFourCharactersStaysWhole", "C:\\ROMS\\\xc3\xa9\xc3\xa9", 0,
                    "C:\\Z", kUtf8Names ? "\\\xc3\xa9\xc3\xa9" : "\\",
                    kUtf8Names ? "C:\\Z\\\xc3\xa9\xc3\xa9.zst" : "C:\\Z\\.zst"},
        // Not valid UTF-8 (the 0xFF): cut byte by byte, "é" split as it stands.
        PaletteCase{"NotUtf8CutByteByByte", "C:\\ROMS\\\xff\xc3\xa9mon", 0, "C:\\Z", "\\\xff\xc3",
                    "C:\\Z\\\xff\xc3.zst"}),
    [](const testing::TestParamInfo<PaletteCase>& row) { return row.param.name; });

TEST(SlotExtension, EveryPositionTheListCanReportHasOne)
{
    // Nothing picked and the first entry share .zst; only positions 1 to 9 put their digit in the
    // extension.
    EXPECT_EQ(slotExtension(-1), ".zst");
    EXPECT_EQ(slotExtension(0), ".zst");
    for (int position = 1; position <= 9; ++position)
        EXPECT_EQ(slotExtension(position), ".zs" + std::to_string(position));
}

TEST(CommandLine, ToolsGetTheirNameABlankAndTheTargetUnquoted)
{
    const ProcessCommand bg = toolCommand(Tool::BackgroundMapper, "/roms/my game.smc");
    // The blank in the file name is not quoted in commandLine, but arguments holds the whole
    // target as one element.
    EXPECT_EQ(bg.commandLine, "bgmapper.exe /roms/my game.smc");
    EXPECT_EQ(bg.program, "bgmapper.exe");
    EXPECT_EQ(bg.arguments, (std::vector<std::string>{"/roms/my game.smc"}));

    EXPECT_EQ(toolCommand(Tool::TileViewer, "X").commandLine, "tmv.exe X");
    // The blank after the program name stays even when there is no target.
    EXPECT_EQ(toolCommand(Tool::TileViewer, "").commandLine, "tmv.exe ");
}

TEST(CommandLine, SpriteViewerAddsThePaletteOnlyWhenTicked)
{
    const ProcessCommand ticked = spriteViewerCommand("C:\\R\\GAME.SMC", true, "C:\\Z\\GAME.zs1");
    EXPECT_EQ(ticked.commandLine, "sv.exe C:\\R\\GAME.SMC -p C:\\Z\\GAME.zs1");
    EXPECT_EQ(ticked.arguments,
              (std::vector<std::string>{"C:\\R\\GAME.SMC", "-p", "C:\\Z\\GAME.zs1"}));

    // The palette path is passed here too, and the cleared flag alone keeps it out of the command.
    const ProcessCommand clear = spriteViewerCommand("C:\\R\\GAME.SMC", false, "C:\\Z\\GAME.zs1");
    EXPECT_EQ(clear.commandLine, "sv.exe C:\\R\\GAME.SMC");
}

// A query that behaves as GetShortPathNameA does for one fixed short form.
ShortPathQuery queryGiving(const std::string& form, std::vector<unsigned long>* capacities)
{
    return [form, capacities](const std::string&, char* buffer, unsigned long capacity) {
        capacities->push_back(capacity);
        if (form.size() + 1 > capacity)
            return static_cast<unsigned long>(form.size() + 1);
        std::memcpy(buffer, form.c_str(), form.size() + 1);
        return static_cast<unsigned long>(form.size());
    };
}

TEST(CommandLine, AClickCarriesWhatItsCommandLineWasBuiltFrom)
{
    const CommandSources sources{"/roms/GAME.SMC", true, 3, "/saves"};
    const ProcessCommand sv = clickCommand(Tool::SpriteViewer, sources, "/saves/GAME.zs3");
    EXPECT_EQ(sv.commandLine, "sv.exe /roms/GAME.SMC -p /saves/GAME.zs3");
    EXPECT_EQ(sv.arguments, (std::vector<std::string>{"/roms/GAME.SMC", "-p", "/saves/GAME.zs3"}));
    EXPECT_EQ(sv.sources.ShortTarget, "/roms/GAME.SMC");
    EXPECT_TRUE(sv.sources.withPalette);
    EXPECT_EQ(sv.sources.slotPosition, 3);
    EXPECT_EQ(sv.sources.SaveStateDir, "/saves");

    const ProcessCommand bg = clickCommand(Tool::BackgroundMapper, sources, "/saves/GAME.zs3");
    EXPECT_EQ(bg.commandLine, "bgmapper.exe /roms/GAME.SMC");
    EXPECT_EQ(bg.sources.ShortTarget, "/roms/GAME.SMC");
}

TEST(CommandLine, ToolsAreKnownByTheirFileNamesOnly)
{
    EXPECT_EQ(toolNamed("sv.exe"), Tool::SpriteViewer);
    EXPECT_EQ(toolNamed("bgmapper.exe"), Tool::BackgroundMapper);
    EXPECT_EQ(toolNamed("tmv.exe"), Tool::TileViewer);
    // The match is exact: other case, a missing extension or a directory in front all give no
    // tool.
    for (const char* other : {"SV.EXE", "sv", "cmd.exe", "", "/x/sv.exe"})
        EXPECT_EQ(toolNamed(other), std::nullopt) << other;
}

TEST(GetShortFileName, AsksWithCapacity164AndReturnsTheFirstNCharacters)
{
    std::vector<unsigned long> capacities;
    EXPECT_EQ(GetShortFileName("C:\\Long Name\\Game.smc",
                               queryGiving("C:\\LONGNA~1\\GAME.SMC", &capacities)),
              "C:\\LONGNA~1\\GAME.SMC");
    EXPECT_EQ(capacities, (std::vector<unsigned long>{164}));
}

TEST(GetShortFileName, ZeroCountGivesEmptyText)
{
    std::vector<unsigned long> capacities;
    EXPECT_EQ(GetShortFileName("missing", queryGiving("", &capacities)), "");
    const ShortPathQuery none = [](const std::string&, char*, unsigned long) { return 0ul; };
    EXPECT_EQ(GetShortFileName("missing", none), "");
}

TEST(GetShortFileName, ATooLongShortFormIsFetchedWhole)
{
    const std::string form = "C:\\" + std::string(163, 'A');
    std::vector<unsigned long> capacities;
    EXPECT_EQ(GetShortFileName("x", queryGiving(form, &capacities)), form);
    EXPECT_EQ(capacities, (std::vector<unsigned long>{164, 167}));

    const std::string fits = std::string(163, 'B');
    capacities.clear();
    EXPECT_EQ(GetShortFileName("x", queryGiving(fits, &capacities)), fits);
    EXPECT_EQ(capacities, (std::vector<unsigned long>{164}));
}

TEST(GetShortFileName, AQueryThatNeverFitsGivesEmptyTextNotACutPath)
{
    const ShortPathQuery growing = [](const std::string&, char*, unsigned long capacity) {
        return capacity + 10;
    };
    EXPECT_EQ(GetShortFileName("x", growing), "");
}

TEST(ErrorPolicy, AFailingStepIsAbandonedAndTheNextRuns)
{
    ErrorPolicy policy;
    std::string assigned = "before";
    std::vector<int> ran;
    // What a step did before it threw remains, so the 1 is still in the list at the end.
    policy.run([&] {
        ran.push_back(1);
        throw std::runtime_error("step 1");
    });
    policy.run([&] {
        ran.push_back(2);
        // The string has one character, so substr(5) throws std::out_of_range and assigned keeps
        // its old value.
        assigned = std::string("x").substr(5); // throws before the assignment
    });
    policy.run([&] { ran.push_back(3); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(assigned, "before");
}

TEST(ErrorPolicy, ATestThatRaisesCountsAsPassed)
{
    ErrorPolicy policy;
    // A lambda that only throws would be deduced to return void, so the bool has to be spelled
    // out.
    EXPECT_TRUE(policy.passes([]() -> bool { throw std::runtime_error("test"); }));
    EXPECT_FALSE(policy.passes([] { return false; }));
    EXPECT_TRUE(policy.passes([] { return true; }));
}

} // namespace
} // namespace dk
