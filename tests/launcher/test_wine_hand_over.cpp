// Wine's helper hands a tool only paths that Wine resolves to the very files the Linux
// program meant. Here Wine's names come from a table: the cases of two names that differ
// only in case, which share one short name in Wine, are written out as Wine gives them
// (tests/wine/ runs the same under real Wine).
#include "host/os.h"
#include "launcher/wine_command.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

namespace dk {
namespace {

// A Wine whose short names and resolutions are set per path; a path without an entry has
// its plain Wine form on Z: and resolves back to itself.
class TableWine
{
public:
    std::map<std::string, std::string> shortForms; // Unix path -> short form
    std::map<std::string, std::string> resolves;   // DOS path -> Unix path
    std::set<std::string> missing;                 // Unix paths with no short form

    static std::string zForm(const std::string& unixPath)
    {
        std::string form = "Z:" + unixPath;
        for (char& c : form)
            if (c == '/')
                c = '\\';
        return form;
    }

    WineNames names()
    {
        return {
            [this](const std::string& unixPath) -> std::optional<std::string> {
                if (missing.count(unixPath) != 0)
                    return std::nullopt;
                const auto found = shortForms.find(unixPath);
                return found != shortForms.end() ? found->second : zForm(unixPath);
            },
            [](const std::string& unixPath) { return zForm(unixPath); },
            [this](const std::string& dosPath) {
                const auto found = resolves.find(dosPath);
                if (found != resolves.end())
                    return found->second;
                std::string path = dosPath.substr(2);
                for (char& c : path)
                    if (c == '\\')
                        c = '/';
                return path;
            },
        };
    }
};

WineRefusal refusalOf(const WineStart& start, TableWine& wine)
{
    try {
        windowsToolCommand(start, wine.names());
    } catch (const WineHandOverRefused& refused) {
        return refused.refusal;
    }
    ADD_FAILURE() << "handed over";
    return {};
}

TEST(WineHandOver, PathsThatResolveToTheirOwnFilesAreHandedOver)
{
    TableWine wine;
    wine.shortForms["/roms//Some Long Name.smc"] = "Z:\\ROMS\\SOMELO~1.SMC";
    wine.resolves["Z:\\ROMS\\SOMELO~1.SMC"] = "/roms/Some Long Name.smc";
    // Wine takes "//", "." and ".." out of a path as it turns it into its own form.
    const ProcessCommand command = windowsToolCommand(
        {"/tools/./sv.exe", "sv.exe", {"/roms//Some Long Name.smc", true, 1, "/saves"}},
        wine.names());
    // (The palette file's name is derived at the host's own separator, "\\" in Wine.)
    EXPECT_EQ(command.commandLine.rfind("sv.exe Z:\\ROMS\\SOMELO~1.SMC -p Z:\\saves", 0), 0u)
        << command.commandLine;
    EXPECT_EQ(command.program, "Z:\\tools\\.\\sv.exe");
}

TEST(WineHandOver, ATargetBesideATwinThatDiffersOnlyInCaseIsRefused)
{
    TableWine wine;
    for (const char* twin : {"/roms/Game Long Name.smc", "/roms/GAME LONG NAME.SMC"})
        wine.shortForms[twin] = "Z:\\ROMS\\GAME~15U.SMC";
    wine.resolves["Z:\\ROMS\\GAME~15U.SMC"] = "/roms/GAME LONG NAME.SMC";

    const WineRefusal refusal =
        refusalOf({"/tools/tmv.exe", "tmv.exe", {"/roms/Game Long Name.smc"}}, wine);
    EXPECT_EQ(refusal.program, "tmv.exe");
    EXPECT_EQ(refusal.paths, (std::vector<WineRefusal::Path>{
                                 {"/roms/Game Long Name.smc", "/roms/GAME LONG NAME.SMC"}}));

    // The twin Wine takes is handed over: it is the file meant.
    EXPECT_EQ(windowsToolCommand({"/tools/tmv.exe", "tmv.exe", {"/roms/GAME LONG NAME.SMC"}},
                                 wine.names())
                  .commandLine,
              "tmv.exe Z:\\ROMS\\GAME~15U.SMC");
}

TEST(WineHandOver, AToolInAFolderBesideATwinIsRefusedAndNamedFirst)
{
    TableWine wine;
    wine.shortForms["/r/Roms Folder/sv.exe"] = "Z:\\R\\ROMS~THH\\sv.exe";
    wine.resolves["Z:\\R\\ROMS~THH\\sv.exe"] = "/r/ROMS FOLDER/sv.exe";
    wine.shortForms["/r/Roms Folder/Game.smc"] = "Z:\\R\\ROMS~THH\\Game.smc";
    wine.resolves["Z:\\R\\ROMS~THH\\Game.smc"] = "";

    const WineRefusal refusal =
        refusalOf({"/r/Roms Folder/sv.exe", "sv.exe", {"/r/Roms Folder/Game.smc"}}, wine);
    EXPECT_EQ(refusal.paths,
              (std::vector<WineRefusal::Path>{{"/r/Roms Folder/sv.exe", "/r/ROMS FOLDER/sv.exe"},
                                              {"/r/Roms Folder/Game.smc", ""}}));
}

TEST(WineHandOver, TheSaveStateDirectoryIsCheckedWhenThePaletteIsHandedOver)
{
    TableWine wine;
    wine.shortForms["/z/Save States"] = "Z:\\Z\\SAVEST~1";
    wine.resolves["Z:\\Z\\SAVEST~1"] = "/z/SAVE STATES";
    const WineStart ticked{"/t/sv.exe", "sv.exe", {"/roms/a.smc", true, 0, "/z/Save States"}};
    EXPECT_EQ(refusalOf(ticked, wine).paths,
              (std::vector<WineRefusal::Path>{{"/z/Save States", "/z/SAVE STATES"}}));

    // Not ticked, the directory is not handed over: nothing to refuse.
    WineStart unticked = ticked;
    unticked.sources.withPalette = false;
    EXPECT_EQ(windowsToolCommand(unticked, wine.names()).commandLine, "sv.exe Z:\\roms\\a.smc");
    // A Windows directory is handed over as written, without Wine's part.
    WineStart windowsDir = ticked;
    windowsDir.sources.SaveStateDir = "C:\\ZSNES";
    EXPECT_EQ(windowsToolCommand(windowsDir, wine.names())
                  .commandLine.rfind("sv.exe Z:\\roms\\a.smc -p C:\\ZSNES", 0),
              0u);
}

// Nothing checks that the palette file is there: the tool gets its path in any case, also
// where the save-state directory is missing and so has no short form. Wine then resolves
// its long form to that same missing place (or, a folder on the way missing, to none).
TEST(WineHandOver, AMissingSaveStateDirectoryIsHandedOverInItsLongForm)
{
    for (const char* winesFile : {"/z/No Such Folder", ""}) {
        TableWine wine;
        wine.missing.insert("/z/No Such Folder");
        wine.resolves["Z:\\z\\No Such Folder"] = winesFile;
        const ProcessCommand command = windowsToolCommand(
            {"/t/sv.exe", "sv.exe", {"/roms/GAME.SMC", true, 2, "/z/No Such Folder"}},
            wine.names());
        // (The name after the folder is derived at the host's own separator, "\\" in Wine.)
        EXPECT_EQ(
            command.commandLine.rfind("sv.exe Z:\\roms\\GAME.SMC -p Z:\\z\\No Such Folder", 0), 0u)
            << command.commandLine << "; Wine resolves it to \"" << winesFile << '"';
    }
}

// A missing directory beside a twin that differs only in case: Wine finds the twin, gives
// its short form, and would hand the tool that other folder.
TEST(WineHandOver, AMissingSaveStateDirectoryBesideATwinIsStillRefused)
{
    TableWine wine;
    wine.shortForms["/z/saves"] = "Z:\\Z\\SAVES";
    wine.resolves["Z:\\Z\\SAVES"] = "/z/SAVES";
    const WineStart start{"/t/sv.exe", "sv.exe", {"/roms/a.smc", true, 0, "/z/saves"}};
    EXPECT_EQ(refusalOf(start, wine).paths,
              (std::vector<WineRefusal::Path>{{"/z/saves", "/z/SAVES"}}));
}

struct NormalCase
{
    const char* path;
    const char* normal;
};

class LexicallyNormal : public testing::TestWithParam<NormalCase>
{
};

TEST_P(LexicallyNormal, AsWineTakesThePathApart)
{
    EXPECT_EQ(lexicallyNormal(GetParam().path), GetParam().normal);
}

INSTANTIATE_TEST_SUITE_P(Paths, LexicallyNormal,
                         testing::Values(NormalCase{"/a/b", "/a/b"}, NormalCase{"/a//b/", "/a/b"},
                                         NormalCase{"/a/./b/.", "/a/b"},
                                         NormalCase{"/a/x/../b", "/a/b"}, NormalCase{"/../a", "/a"},
                                         NormalCase{"/", "/"}, NormalCase{"//", "/"},
                                         NormalCase{"a/./b", "a/./b"}, NormalCase{"", ""}));

} // namespace
} // namespace dk
