#include "host/paths.h"
#include "launcher/dos_start_plan.h"

#include <gtest/gtest.h>

namespace dk {
namespace {

using Kind = FolderEntry::Kind;

struct NameCase
{
    const char* row;
    std::string hostName;
    std::vector<std::string> taken;
    std::string dosName;
};

class DosNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(DosNames, AreValidUniqueAndCloseToTheHostName)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(dosName(c.hostName, "TARGET", c.taken), c.dosName);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DosNames,
    testing::Values(
        NameCase{"Plain", "GAME.SMC", {}, "GAME.SMC"},
        NameCase{"LowerCase", "game.smc", {}, "GAME.SMC"},
        NameCase{"LongWithBlanksAndBrackets", "Super Mario World (U) [!].smc", {}, "SUPERMAR.SMC"},
        NameCase{"Percent", "100%.smc", {}, "100.SMC"},
        NameCase{"PercentVariable", "%PATH%.smc", {}, "PATH.SMC"},
        NameCase{"Quotes", "it's \"q\".smc", {}, "ITSQ.SMC"},
        NameCase{"BeyondAscii", "Pok\xc3\xa9mon.smc", {}, "POKMON.SMC"},
        NameCase{"NotUtf8", "\xff\xfe.smc", {}, "TARGET.SMC"},
        NameCase{"OnlySigns", "[,;=].smc", {}, "TARGET.SMC"}, NameCase{"Empty", "", {}, "TARGET"},
        NameCase{"LineFeed", "name with\nline.smc", {}, "NAMEWITH.SMC"},
        NameCase{"DashFirst", "-p.smc", {}, "-P.SMC"},
        NameCase{"NoExtension", "noext", {}, "NOEXT"},
        NameCase{"DotFirst", ".hidden", {}, "HIDDEN"},
        NameCase{"TwoDots", "archive.tar.gz", {}, "ARCHIVET.GZ"},
        NameCase{"LongExtension", "game.zst1234", {}, "GAME.ZST"},
        NameCase{"ExtensionOfSignsOnly", "game.%%", {}, "GAME"},
        NameCase{"Console", "con.smc", {}, "CON_.SMC"}, NameCase{"Null", "NUL", {}, "NUL_"},
        NameCase{"Printer", "lpt1.smc", {}, "LPT1_.SMC"},
        NameCase{"SerialPort", "Com9.zst", {}, "COM9_.ZST"},
        NameCase{"NoDeviceCom0", "com0.smc", {}, "COM0.SMC"},
        NameCase{"Taken", "game.smc", {"GAME.SMC"}, "GAME_2.SMC"},
        NameCase{"TakenTwice", "Game.smc", {"GAME.SMC", "GAME_2.SMC"}, "GAME_3.SMC"},
        NameCase{"TakenAtEightLetters", "abcdefghij.smc", {"ABCDEFGH.SMC"}, "ABCDEF_2.SMC"},
        NameCase{"TakenOnlyWithAnotherExtension", "game.zst", {"GAME.SMC"}, "GAME.ZST"}),
    [](const testing::TestParamInfo<NameCase>& row) { return row.param.row; });

std::string p(std::string text)
{
    for (char& c : text)
        if (c == '/')
            c = paths::separator;
    return text;
}

std::vector<std::string> withCommands(std::vector<std::string> arguments,
                                      const std::vector<std::string>& commands)
{
    for (const std::string& command : commands) {
        arguments.push_back("-c");
        arguments.push_back(command);
    }
    return arguments;
}

const std::vector<std::string> kClassic = {"-conf", "dunekite.conf", "-noautoexec", "-noconsole"};

FolderEntry settingsEntry()
{
    return {Kind::file, "dunekite.conf",
            "# DuneKite sets nothing here: the user's DOSBox settings stay as they are.\n"
            "# The drives and the tool come as -c commands.\n"};
}

TEST(DosStartPlan, TheSpriteViewerWithAPalette)
{
    const DosStartPlan plan =
        planDosStart({p("/tools"), "sv.exe", p("/roms/Super Game (U).smc"),
                      p("/saves/SUPERG~1.zst"), DosBoxFlavour::classic, false});
    EXPECT_EQ(plan.entries, (std::vector<FolderEntry>{
                                settingsEntry(),
                                {Kind::folderLink, "C", p("/tools")},
                                {Kind::folder, "D", ""},
                                {Kind::fileLink, "D/SUPERGAM.SMC", p("/roms/Super Game (U).smc")},
                                {Kind::fileLink, "D/SUPERG1.ZST", p("/saves/SUPERG~1.zst")},
                            }));
    EXPECT_EQ(plan.dosCommand, "C:\\SV.EXE D:\\SUPERGAM.SMC -p D:\\SUPERG1.ZST");
    EXPECT_EQ(plan.dosTarget, "D:\\SUPERGAM.SMC");
    EXPECT_EQ(plan.dosPalette, "D:\\SUPERG1.ZST");
    EXPECT_EQ(plan.arguments,
              withCommands(kClassic, {"mount c C", "mount d D", "c:", plan.dosCommand, "exit"}));
}

// No host path ever stands in a DOS command: only the mounts of the folder's own entries,
// relative, and the DOS paths chosen.
TEST(DosStartPlan, NoHostPathReachesACommand)
{
    const std::string target = p("/r \"%PATH%\" 'x' [!] ; | < > \xff/G\xc3\xa9 %1.smc");
    const DosStartPlan plan = planDosStart(
        {p("/t %d \"q\""), "bgmapper.exe", target, std::nullopt, DosBoxFlavour::classic, false});
    EXPECT_EQ(plan.dosCommand, "C:\\BGMAPPER.EXE D:\\G1.SMC");
    for (std::size_t i = 0; i + 1 < plan.arguments.size(); ++i) {
        if (plan.arguments[i] != "-c")
            continue;
        for (const char c : plan.arguments[i + 1])
            EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == ' ' || c == ':' || c == '\\' || c == '.' ||
                        c == '_' || c == '-')
                << plan.arguments[i + 1];
    }
}

TEST(DosStartPlan, NoTargetGivesNoFilesDrive)
{
    const DosStartPlan plan =
        planDosStart({p("/tools"), "tmv.exe", "", std::nullopt, DosBoxFlavour::classic, false});
    EXPECT_EQ(plan.entries,
              (std::vector<FolderEntry>{settingsEntry(), {Kind::folderLink, "C", p("/tools")}}));
    // As the Windows command line "tmv.exe " gives the tool no argument.
    EXPECT_EQ(plan.dosCommand, "C:\\TMV.EXE ");
    EXPECT_EQ(plan.arguments, withCommands(kClassic, {"mount c C", "c:", "C:\\TMV.EXE ", "exit"}));
}

// No file selected: the target is the folder, whose DOS path ends in a backslash as its
// short form would.
TEST(DosStartPlan, AFolderTargetIsAFolderLink)
{
    const DosStartPlan plan = planDosStart(
        {p("/tools"), "sv.exe", p("/my roms/"), p("/saves/.zst"), DosBoxFlavour::classic, false});
    ASSERT_EQ(plan.entries.size(), 5u);
    EXPECT_EQ(plan.entries[3], (FolderEntry{Kind::folderLink, "D/MYROMS", p("/my roms")}));
    EXPECT_EQ(plan.entries[4], (FolderEntry{Kind::fileLink, "D/ZST", p("/saves/.zst")}));
    EXPECT_EQ(plan.dosCommand, "C:\\SV.EXE D:\\MYROMS\\ -p D:\\ZST");
}

TEST(DosStartPlan, TheRootAsTargetHasTheFallbackName)
{
    const std::string root = paths::rootOf(p("/x")).empty() ? "C:\\" : paths::rootOf(p("/x"));
    const DosStartPlan plan = planDosStart(
        {p("/tools"), "bgmapper.exe", root, std::nullopt, DosBoxFlavour::classic, false});
    ASSERT_EQ(plan.entries.size(), 4u);
    EXPECT_EQ(plan.entries[3].kind, Kind::folderLink);
    EXPECT_EQ(plan.entries[3].name, "D/TARGET");
    EXPECT_EQ(plan.dosTarget, "D:\\TARGET\\");
}

// Names that differ only in case are two files: each gets a name of its own.
TEST(DosStartPlan, CaseTwinsGetNamesOfTheirOwnAndOneFileOneName)
{
    const DosStartPlan twins = planDosStart(
        {p("/tools"), "sv.exe", p("/s/game.zst"), p("/s/GAME.zst"), DosBoxFlavour::classic, false});
    EXPECT_EQ(twins.dosCommand, "C:\\SV.EXE D:\\GAME.ZST -p D:\\GAME_2.ZST");
    EXPECT_EQ(twins.entries.back(),
              (FolderEntry{Kind::fileLink, "D/GAME_2.ZST", p("/s/GAME.zst")}));
    const DosStartPlan same = planDosStart(
        {p("/tools"), "sv.exe", p("/s/GAME.zst"), p("/s/GAME.zst"), DosBoxFlavour::classic, false});
    EXPECT_EQ(same.dosCommand, "C:\\SV.EXE D:\\GAME.ZST -p D:\\GAME.ZST");
    EXPECT_EQ(same.entries.size(), 4u);
}

// Where no link to a folder can be made, the private folder lies in the tool's folder,
// mounted from there as "..": still relative, still no host path in a command.
TEST(DosStartPlan, InsideTheToolsFolderItIsMountedAsItsParent)
{
    DosStartRequest request{
        p("/tools"), "sv.exe", p("/roms/GAME.SMC"), std::nullopt, DosBoxFlavour::classic, false};
    request.insideToolFolder = true;
    const DosStartPlan plan = planDosStart(request);
    EXPECT_EQ(plan.entries, (std::vector<FolderEntry>{
                                settingsEntry(),
                                {Kind::folder, "D", ""},
                                {Kind::fileLink, "D/GAME.SMC", p("/roms/GAME.SMC")},
                            }));
    EXPECT_EQ(plan.arguments, withCommands(kClassic, {"mount c ..", "mount d D",
                                                      "c:", "C:\\SV.EXE D:\\GAME.SMC", "exit"}));
}

// With no file selected in the tool's own folder, where no link to a folder can be made,
// the target is C: itself; a folder elsewhere still needs its link.
TEST(DosStartPlan, InsideTheToolsFolderItsOwnFolderIsDriveC)
{
    DosStartRequest request{
        p("/tools"), "sv.exe", p("/tools/"), std::nullopt, DosBoxFlavour::classic, false};
    request.insideToolFolder = true;
    const DosStartPlan plan = planDosStart(request);
    EXPECT_EQ(plan.entries, std::vector<FolderEntry>{settingsEntry()});
    EXPECT_EQ(plan.dosTarget, "C:\\");
    EXPECT_EQ(plan.arguments,
              withCommands(kClassic, {"mount c ..", "c:", "C:\\SV.EXE C:\\", "exit"}));
    request.target = p("/roms/");
    EXPECT_EQ(planDosStart(request).entries,
              (std::vector<FolderEntry>{settingsEntry(),
                                        {Kind::folder, "D", ""},
                                        {Kind::folderLink, "D/ROMS", p("/roms")}}));
}

// DOSBox 0.74 for Windows writes its console output where it was started: those files go
// with the folder; the others write none.
TEST(DosStartPlan, WhatDosBoxLeavesIsRemovedToo)
{
    const DosStartPlan classic =
        planDosStart({p("/tools"), "sv.exe", "", std::nullopt, DosBoxFlavour::classic, false});
    EXPECT_EQ(classic.leftByDosBox, (std::vector<FolderEntry>{{Kind::file, "stdout.txt", ""},
                                                              {Kind::file, "stderr.txt", ""}}));
    const DosStartPlan x =
        planDosStart({p("/tools"), "sv.exe", "", std::nullopt, DosBoxFlavour::x, false});
    EXPECT_TRUE(x.leftByDosBox.empty());
}

struct FlavourCase
{
    const char* row;
    DosBoxFlavour flavour;
    bool userSettings;
    std::vector<std::string> settings;
};

class Flavours : public testing::TestWithParam<FlavourCase>
{
};

// The user's settings stay, their autoexec never; ours after theirs.
TEST_P(Flavours, KeepTheUsersSettingsAndNoAutoexec)
{
    const FlavourCase& c = GetParam();
    const DosStartPlan plan =
        planDosStart({p("/tools"), "tmv.exe", "", std::nullopt, c.flavour, c.userSettings});
    EXPECT_EQ(plan.arguments,
              withCommands(c.settings, {"mount c C", "c:", "C:\\TMV.EXE ", "exit"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Flavours,
    testing::Values(
        FlavourCase{"ClassicWithSettings",
                    DosBoxFlavour::classic,
                    true,
                    {"-userconf", "-conf", "dunekite.conf", "-noautoexec", "-noconsole"}},
        // Asked for settings it has none of, 0.74 writes its defaults to the user's home.
        FlavourCase{"ClassicWithout", DosBoxFlavour::classic, false, kClassic},
        FlavourCase{"Staging",
                    DosBoxFlavour::staging,
                    true,
                    {"--nolocalconf", "--conf", "dunekite.conf", "--noautoexec"}},
        FlavourCase{"X",
                    DosBoxFlavour::x,
                    true,
                    {"-userconf", "-conf", "dunekite.conf", "-noautoexec", "-nopromptfolder",
                     "-fastlaunch"}}),
    [](const testing::TestParamInfo<FlavourCase>& row) { return row.param.row; });

TEST(DosBoxFlavour, IsToldFromTheProgramsName)
{
    EXPECT_EQ(dosBoxFlavour("/usr/bin/dosbox"), DosBoxFlavour::classic);
    EXPECT_EQ(dosBoxFlavour("/usr/local/bin/dosbox-x"), DosBoxFlavour::x);
    EXPECT_EQ(dosBoxFlavour("/opt/bin/dosbox-staging"), DosBoxFlavour::staging);
    EXPECT_EQ(dosBoxFlavour("C:\\DOSBox-X\\dosbox-x.exe"), DosBoxFlavour::x);
    EXPECT_EQ(dosBoxFlavour("C:\\Program Files\\DOSBox-0.74-3\\DOSBox.exe"),
              DosBoxFlavour::classic);
    EXPECT_EQ(dosBoxFlavour("dosbox-x-wrapper"), DosBoxFlavour::classic);
}

// A Staging installed as plain dosbox.exe is known by the installer's folder it was found in.
TEST(DosBoxFlavour, WhereItWasFoundGoesBeforeItsName)
{
    EXPECT_EQ(dosBoxFlavour(DosBox{"D:\\Staging\\dosbox.exe", false, DosBoxFlavour::staging}),
              DosBoxFlavour::staging);
    EXPECT_EQ(dosBoxFlavour(DosBox{"/usr/bin/dosbox-x", true, std::nullopt}), DosBoxFlavour::x);
    EXPECT_EQ(dosBoxFlavour(DosBox{"C:\\Bin\\dosbox.exe", false, std::nullopt}),
              DosBoxFlavour::classic);
}

} // namespace
} // namespace dk
