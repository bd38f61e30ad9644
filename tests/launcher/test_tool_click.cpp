#include "host/paths.h"
#include "launcher/dos_start_plan.h"
#include "launcher/tool_click.h"
#include "launcher/wine_start_items.h"
#include "tests/support/recording_host.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <stdexcept>

namespace dk {
namespace {

constexpr char kSep = paths::separator;

// The cases are written with backslashes; each host uses its own separator.
std::string p(std::string text)
{
    for (char& c : text)
        if (c == '\\')
            c = kSep;
    return text;
}

// The recording host as a tool click sees it: a short-name query that gives the path
// itself (or a set form, or raises), and a process start that records what it was given
// (or raises).
struct ClickHost : test::RecordingHost
{
    ClickHost() { everyPathExists = true; }

    std::vector<std::string> queried() const
    {
        const std::string query = "shortPathName ";
        std::vector<std::string> paths;
        for (const std::string& call : calls)
            if (call.starts_with(query))
                paths.push_back(call.substr(query.size()));
        return paths;
    }
    std::vector<ProcessCommand> started() const
    {
        std::vector<ProcessCommand> commands;
        for (const ProcessCall& process : processes)
            commands.push_back(process.command);
        return commands;
    }
    std::vector<int> windowStyles() const
    {
        std::vector<int> styles;
        for (const ProcessCall& process : processes)
            styles.push_back(process.windowStyle);
        return styles;
    }
};

struct CommandCase
{
    const char* name;
    std::string file;
    Tool tool;
    int Check1;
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
    ClickHost host;
    const ToolValues values =
        clickTool(c.tool, {directory, c.file, c.Check1, c.slot, p("\\saves")}, {}, host);

    std::vector<std::string> expected;
    for (const std::string& argument : c.arguments)
        expected.push_back(argument[0] == '%' ? directory + kSep + argument.substr(1)
                                              : p(argument));
    ASSERT_EQ(host.started().size(), 1u);
    EXPECT_EQ(host.windowStyles(), std::vector<int>{1});
    const ProcessCommand started = host.started().front();
    EXPECT_EQ(started.program, c.program);
    EXPECT_EQ(started.arguments, expected);
    // The command line is the same items joined by single blanks, unquoted.
    std::string line = c.program;
    for (const std::string& item : expected)
        line += " " + item;
    EXPECT_EQ(started.commandLine, line);
    EXPECT_EQ(values.CommandLine.commandLine, started.commandLine);
    EXPECT_EQ(values.ShortTarget, expected.front());
    EXPECT_EQ(host.queried(), std::vector<std::string>{expected.front()});
}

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
    ClickHost host;
    // The root of the working directory's volume: "/" on POSIX, "C:\\" or the like on Windows.
    const std::string root = paths::rootOf(host.currentDirectory().path.value());
    const ToolValues values = clickTool(Tool::TileViewer, {root, "GAME.SMC", 0, -1, ""}, {}, host);
    EXPECT_EQ(values.ShortTarget, root + "GAME.SMC");
}

TEST(ToolClick, NoFileSelectedJoinsTheDirectoryAlone)
{
    ClickHost host;
    const std::string directory = p("C:\\ROMS");
    const ToolValues values =
        clickTool(Tool::SpriteViewer, {directory, "", 0, -1, p("\\saves")}, {}, host);
    EXPECT_EQ(values.ShortTarget, directory + kSep);
    EXPECT_EQ(values.NamePart, std::string(1, kSep));
    EXPECT_EQ(values.PaletteFile, p("\\saves\\.zst"));
    ASSERT_EQ(host.started().size(), 1u);
    EXPECT_EQ(host.started().back().commandLine, "sv.exe " + directory + kSep);
}

TEST(ToolClick, AFailedQueryStartsTheToolWithoutAFile)
{
    ClickHost host;
    host.shortFormOverride = "";
    const ToolClickInputs inputs{p("C:\\ROMS"), "GAME.SMC", 1, -1, p("\\saves")};
    ToolValues values = clickTool(Tool::BackgroundMapper, inputs, {}, host);
    values = clickTool(Tool::SpriteViewer, inputs, std::move(values), host);
    ASSERT_EQ(host.started().size(), 2u);
    EXPECT_EQ(host.started()[0].commandLine, "bgmapper.exe ");
    EXPECT_EQ(host.started()[0].arguments, std::vector<std::string>{""});
    // No separator in an empty short target: no name part, never one from an earlier click.
    EXPECT_EQ(values.NamePart, "");
    EXPECT_EQ(host.started()[1].commandLine, "sv.exe  -p " + p("\\saves.zst"));
}

TEST(ToolClick, AQueryErrorKeepsThePreviousShortTarget)
{
    ClickHost host;
    const std::string directory = p("C:\\ROMS");
    const std::string first = directory + kSep + "GAME.SMC";
    ToolValues values =
        clickTool(Tool::TileViewer, {directory, "GAME.SMC", 0, -1, p("\\saves")}, {}, host);
    EXPECT_EQ(values.ShortTarget, first);

    // The query raises an error: that step is abandoned, the later ones run on.
    host.failShortPathName = true;
    values = clickTool(Tool::SpriteViewer, {directory, "AB", 1, -1, p("\\saves")},
                       std::move(values), host);
    EXPECT_EQ(values.ShortTarget, first);
    EXPECT_EQ(values.PaletteFile, p("\\saves\\GAME.zst"));
    ASSERT_EQ(host.started().size(), 2u);
    EXPECT_EQ(host.started()[1].commandLine, "sv.exe " + first + " -p " + p("\\saves\\GAME.zst"));
}

TEST(ToolClick, AStartErrorIsSilentAndKeepsThisClicksValues)
{
    ClickHost host;
    host.failStartProcess = true;
    const std::string directory = p("C:\\ROMS");
    const std::string target = directory + kSep + "GAME.SMC";
    ToolValues values;
    EXPECT_NO_THROW(
        values = clickTool(Tool::BackgroundMapper, {directory, "GAME.SMC", 0, -1, ""}, {}, host));
    EXPECT_TRUE(host.started().empty());
    EXPECT_EQ(values.ShortTarget, target);
    EXPECT_EQ(values.CommandLine.commandLine, "bgmapper.exe " + target);

    // Clicking again tries again.
    host.failStartProcess = false;
    clickTool(Tool::BackgroundMapper, {directory, "GAME.SMC", 0, -1, ""}, values, host);
    EXPECT_EQ(host.started().size(), 1u);
}

// The start's error reaches whoever decides whether the user hears of it; the click goes
// on as ever: no error leaves it, and it keeps this click's values.
TEST(ToolClick, AStartErrorIsHandedToStartFailedAndTheClickStillEndsQuietly)
{
    ClickHost host;
    host.failStartProcess = true;
    std::vector<std::string> heard;
    StartFailed startFailed = [&](const std::exception& error) { heard.push_back(error.what()); };
    const std::string directory = p("C:\\ROMS");
    ToolValues values;
    EXPECT_NO_THROW(values = clickTool(Tool::TileViewer, {directory, "GAME.SMC", 0, -1, ""}, {},
                                       host, startFailed));
    EXPECT_EQ(heard, std::vector<std::string>{"cannot start tmv.exe"});
    EXPECT_EQ(values.CommandLine.commandLine, "tmv.exe " + directory + kSep + "GAME.SMC");

    // A start that works tells nothing; one whose listener fails is still quiet.
    host.failStartProcess = false;
    clickTool(Tool::TileViewer, {directory, "GAME.SMC", 0, -1, ""}, values, host, startFailed);
    EXPECT_EQ(heard.size(), 1u);
    host.failStartProcess = true;
    startFailed = [](const std::exception&) { throw HostError("no box"); };
    EXPECT_NO_THROW(
        clickTool(Tool::TileViewer, {directory, "GAME.SMC", 0, -1, ""}, values, host, startFailed));
}

TEST(ToolClick, ThePaletteIsDerivedOnEverySpriteViewClickTickedOrNot)
{
    ClickHost host;
    const std::string directory = p("C:\\ROMS");
    const ToolValues values =
        clickTool(Tool::SpriteViewer, {directory, "GAME.SMC", 0, 9, p("\\saves")}, {}, host);
    EXPECT_EQ(values.NamePart, p("\\GAME"));
    EXPECT_EQ(values.PaletteFile, p("\\saves\\GAME.zs9"));
    ASSERT_EQ(host.started().size(), 1u);
    EXPECT_EQ(host.started()[0].commandLine, "sv.exe " + directory + kSep + "GAME.SMC");
}

TEST(ToolClick, OnlySpriteViewWritesNamePartAndPaletteFile)
{
    ClickHost host;
    ToolValues previous;
    previous.NamePart = "kept";
    previous.PaletteFile = "kept too";
    const ToolValues values = clickTool(
        Tool::TileViewer, {p("C:\\ROMS"), "GAME.SMC", 1, 2, p("\\saves")}, previous, host);
    EXPECT_EQ(values.NamePart, "kept");
    EXPECT_EQ(values.PaletteFile, "kept too");
}

TEST(ToolClick, CommandCarriesWhatItWasBuiltFrom)
{
    ClickHost host;
    const ToolValues values =
        clickTool(Tool::SpriteViewer, {p("C:\\ROMS"), "GAME.SMC", 1, 3, p("\\saves")}, {}, host);
    EXPECT_EQ(values.CommandLine.sources.ShortTarget, p("C:\\ROMS\\GAME.SMC"));
    EXPECT_TRUE(values.CommandLine.sources.withPalette);
    EXPECT_EQ(values.CommandLine.sources.slotPosition, 3);
    EXPECT_EQ(values.CommandLine.sources.SaveStateDir, p("\\saves"));
}

// The launcher, not the host, decides that a tool goes to Wine's helper, and what it is sent.
TEST(ToolClick, AToolThatStartsThroughWineGoesToTheHelperAsARequestOfWhatItWasBuiltFrom)
{
    ClickHost host;
    const std::string tools = host.currentDirectory().path.value();
    host.toolDirectory = tools;
    const ToolValues values =
        clickTool(Tool::SpriteViewer, {p("C:\\ROMS"), "GAME.SMC", 1, 3, p("\\saves")}, {}, host);
    EXPECT_TRUE(host.processes.empty());
    EXPECT_EQ(host.calls.back(), "sendWineRequest sv.exe");
    const CommandSources sources{p("C:\\ROMS\\GAME.SMC"), true, 3, p("\\saves")};
    EXPECT_EQ(host.wineRequests, (std::vector<std::string>{wineStartRequest(
                                     {paths::join(tools, "sv.exe"), "sv.exe", sources})}));
    EXPECT_EQ(values.CommandLine.commandLine,
              "sv.exe " + p("C:\\ROMS\\GAME.SMC") + " -p " + p("\\saves\\GAME.zs3"));
}

// Wine is handed the whole path: a PATH entry such as "." means nothing to it.
TEST(ToolClick, AToolFoundByARelativePathGoesToWineByItsWholePath)
{
    ClickHost host;
    host.toolDirectory = ".";
    clickTool(Tool::TileViewer, {p("C:\\ROMS"), "GAME.SMC", 0, -1, ""}, {}, host);
    ASSERT_EQ(host.wineRequests.size(), 1u);
    const std::string& request = host.wineRequests[0];
    const std::string toolPath =
        parseWineStartRequest(request.substr(0, request.size() - 1)).toolPath;
    EXPECT_EQ(toolPath,
              paths::join(host.currentDirectory().path.value(), paths::join(".", "tmv.exe")));
    EXPECT_TRUE(paths::isAbsolute(toolPath)) << toolPath;
}

TEST(ToolClick, AFailedRequestToWineIsHeardAsAFailedStart)
{
    ClickHost host;
    host.toolDirectory = host.currentDirectory().path.value();
    host.failStartProcess = true;
    std::vector<std::string> heard;
    clickTool(Tool::BackgroundMapper, {p("C:\\ROMS"), "GAME.SMC", 0, -1, ""}, {}, host,
              [&](const std::exception& error) { heard.push_back(error.what()); });
    EXPECT_EQ(heard, (std::vector<std::string>{"cannot start bgmapper.exe"}));
    EXPECT_TRUE(host.wineRequests.empty());
}

// A DOS tool starts in DOSBox from a private folder laid out as planned: the tool's folder
// as C:, links to the target and the palette on D:, and DOSBox started there.
TEST(ToolClick, ADosToolStartsInDosBoxFromAPrivateFolder)
{
    ClickHost host;
    const std::string tools = host.currentDirectory().path.value();
    host.toolDirectory = tools;
    host.toolBytes = test::dosProgramBytes();
    host.dosBox = DosBox{"/usr/bin/dosbox", false};
    const std::string target = p("C:\\ROMS\\GAME.SMC");
    clickTool(Tool::SpriteViewer, {p("C:\\ROMS"), "GAME.SMC", 1, 1, p("\\saves")}, {}, host);
    EXPECT_TRUE(host.processes.empty());
    EXPECT_TRUE(host.wineRequests.empty());
    ASSERT_EQ(host.folderStarts.size(), 1u);
    const test::RecordingHost::FolderStart& start = host.folderStarts[0];
    EXPECT_EQ(start.program, "/usr/bin/dosbox");
    EXPECT_EQ(start.folder, "/private");
    // The paths as the click has them, made whole where they are not.
    const auto whole = [&](const std::string& path) {
        return paths::isAbsolute(path) ? path : paths::join(tools, path);
    };
    const DosStartPlan plan =
        planDosStart({tools, "sv.exe", whole(target), whole(p("\\saves\\GAME.zs1")),
                      DosBoxFlavour::classic, false});
    EXPECT_EQ(start.arguments, plan.arguments);
    // Removed once DOSBox has ended: what was made, and what DOSBox may leave there.
    std::vector<FolderEntry> removed = plan.leftByDosBox;
    removed.insert(removed.end(), plan.entries.begin(), plan.entries.end());
    EXPECT_EQ(start.made, removed);
    EXPECT_EQ(plan.dosCommand, "C:\\SV.EXE D:\\GAME.SMC -p D:\\GAME.ZS1");
    std::vector<std::string> made;
    for (const std::string& call : host.calls)
        if (call.starts_with("makeEntry ") || call.starts_with("makePrivateFolder") ||
            call.starts_with("startInFolder"))
            made.push_back(call);
    EXPECT_EQ(made,
              (std::vector<std::string>{"makePrivateFolder", "makeEntry dunekite.conf",
                                        "makeEntry C", "makeEntry D", "makeEntry D/GAME.SMC",
                                        "makeEntry D/GAME.ZS1", "startInFolder /usr/bin/dosbox"}));
}

// Where no folder link can be made (Wine, FAT, a share), the folder already begun goes
// again and a new one inside the tool's folder is laid out, which reaches it as "..".
TEST(ToolClick, WithoutFolderLinksTheFolderGoesInsideTheToolsFolder)
{
    ClickHost host;
    const std::string tools = host.currentDirectory().path.value();
    host.toolDirectory = tools;
    host.toolBytes = test::dosProgramBytes();
    host.dosBox = DosBox{"C:\\DOSBox\\DOSBox.exe", false};
    host.refuseFolderLinks = true;
    clickTool(Tool::SpriteViewer, {tools, "GAME.SMC", 0, -1, ""}, {}, host);
    ASSERT_EQ(host.folderStarts.size(), 1u);
    const test::RecordingHost::FolderStart& start = host.folderStarts[0];
    EXPECT_EQ(start.folder, paths::join(tools, "DK000001"));
    DosStartRequest request{
        tools, "sv.exe", paths::join(tools, "GAME.SMC"), std::nullopt, DosBoxFlavour::classic,
        false};
    request.insideToolFolder = true;
    const DosStartPlan plan = planDosStart(request);
    EXPECT_EQ(start.arguments, plan.arguments);
    EXPECT_NE(std::find(start.arguments.begin(), start.arguments.end(), "mount c .."),
              start.arguments.end());
    std::vector<std::string> made;
    for (const std::string& call : host.calls)
        if (call.starts_with("make") || call.starts_with("removeMade") ||
            call.starts_with("startInFolder"))
            made.push_back(call);
    EXPECT_EQ(made,
              (std::vector<std::string>{
                  "makePrivateFolder", "makeEntry dunekite.conf", "makeEntry C", "removeMade 1",
                  "makePrivateFolderIn " + tools, "makeEntry dunekite.conf", "makeEntry D",
                  "makeEntry D/GAME.SMC", "startInFolder C:\\DOSBox\\DOSBox.exe"}));
}

// No file selected, in a folder other than the tool's, where no folder link can be made:
// nothing starts, nothing made is left, and the click hears which folder was out of reach.
TEST(ToolClick, WithoutFolderLinksAnotherFolderIsOutOfReach)
{
    ClickHost host;
    const std::string tools = host.currentDirectory().path.value();
    host.toolDirectory = tools;
    host.toolBytes = test::dosProgramBytes();
    host.dosBox = DosBox{"C:\\DOSBox\\DOSBox.exe", false};
    host.refuseFolderLinks = true;
    const std::string roms = paths::join(tools, "ROMS");
    std::vector<std::string> heard;
    clickTool(Tool::SpriteViewer, {roms, "", 0, -1, ""}, {}, host,
              [&](const std::exception& error) {
                  if (const auto* out = dynamic_cast<const FolderOutOfReach*>(&error))
                      heard.push_back(out->tool + " " + out->folder);
              });
    EXPECT_EQ(heard, std::vector<std::string>{"sv.exe " + roms});
    EXPECT_TRUE(host.folderStarts.empty());
    std::vector<std::string> made;
    for (const std::string& call : host.calls)
        if (call.starts_with("make") || call.starts_with("removeMade"))
            made.push_back(call);
    EXPECT_EQ(made, (std::vector<std::string>{
                        "makePrivateFolder", "makeEntry dunekite.conf", "makeEntry C",
                        "removeMade 1", "makePrivateFolderIn " + tools, "makeEntry dunekite.conf",
                        "makeEntry D", "makeEntry D/ROMS", "removeMade 2"}));
}

TEST(ToolClick, ADosToolWithoutDosBoxIsHeardAsDosBoxMissingAndMakesNothing)
{
    ClickHost host;
    host.toolDirectory = host.currentDirectory().path.value();
    host.toolBytes = test::dosProgramBytes();
    std::vector<std::string> heard;
    clickTool(Tool::TileViewer, {p("C:\\ROMS"), "GAME.SMC", 0, -1, ""}, {}, host,
              [&](const std::exception& error) {
                  if (const auto* missing = dynamic_cast<const DosBoxMissing*>(&error))
                      heard.push_back(missing->tool);
              });
    EXPECT_EQ(heard, std::vector<std::string>{"tmv.exe"});
    EXPECT_TRUE(host.folderStarts.empty());
    EXPECT_TRUE(host.processes.empty());
    for (const std::string& call : host.calls)
        EXPECT_FALSE(call.starts_with("make")) << call;
}

// Whatever fails of the start, what was made of the folder goes again, and the click hears
// of the failure.
TEST(ToolClick, AFailedDosStartRemovesWhatWasMade)
{
    for (const bool entryFails : {true, false}) {
        ClickHost host;
        host.toolDirectory = host.currentDirectory().path.value();
        host.toolBytes = test::dosProgramBytes();
        host.dosBox = DosBox{"/usr/bin/dosbox", true};
        if (entryFails)
            host.failEntry = "D";
        else
            host.failStartInFolder = true;
        int heard = 0;
        clickTool(Tool::BackgroundMapper, {p("C:\\ROMS"), "GAME.SMC", 0, -1, ""}, {}, host,
                  [&](const std::exception&) { ++heard; });
        EXPECT_EQ(heard, 1);
        EXPECT_TRUE(host.folderStarts.empty());
        EXPECT_EQ(host.calls.back(), entryFails ? "removeMade 2" : "removeMade 4");
    }
}

struct RouteCase
{
    const char* row;
    std::string bytes;
    bool executable;
    bool needsWine;
    bool wine32;
    const char* route; // "wine", "process", "dosbox" or the error heard
};

class ToolRoutes : public testing::TestWithParam<RouteCase>
{
};

TEST_P(ToolRoutes, FollowWhatTheToolFileIs)
{
    const RouteCase& c = GetParam();
    ClickHost host;
    host.toolDirectory = host.currentDirectory().path.value();
    host.toolBytes = c.bytes;
    host.toolsExecutable = c.executable;
    host.needsWine = c.needsWine;
    host.wine32 = c.wine32;
    host.dosBox = DosBox{"/usr/bin/dosbox", false};
    std::string heard;
    clickTool(Tool::TileViewer, {p("C:\\ROMS"), "GAME.SMC", 0, -1, ""}, {}, host,
              [&](const std::exception& error) { heard = error.what(); });
    std::string route = heard;
    if (!host.wineRequests.empty())
        route = "wine";
    else if (!host.processes.empty())
        route = "process";
    else if (!host.folderStarts.empty())
        route = "dosbox";
    EXPECT_EQ(route, c.route);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToolRoutes,
    testing::Values(
        RouteCase{"WindowsThroughWine", test::windowsProgramBytes(), false, true, false, "wine"},
        RouteCase{"WindowsWhereTheSystemRunsIt", test::windowsProgramBytes(), false, false, false,
                  "process"},
        RouteCase{"Windows16ThroughA32BitWine", test::windows16ProgramBytes(), false, true, true,
                  "wine"},
        RouteCase{"Windows16WithoutA32BitWine", test::windows16ProgramBytes(), false, true, false,
                  "cannot start tmv.exe: no 32-bit Wine"},
        RouteCase{"Windows16WhereTheSystemRunsWindowsPrograms", test::windows16ProgramBytes(),
                  false, false, false, "cannot start tmv.exe: no 16-bit Windows"},
        RouteCase{"DosInDosBox", test::dosProgramBytes(), false, true, false, "dosbox"},
        RouteCase{"DosInDosBoxEvenExecutable", test::dosProgramBytes(), true, true, false,
                  "dosbox"},
        RouteCase{"DosInDosBoxOnWindows", test::dosProgramBytes(), false, false, false, "dosbox"},
        RouteCase{"NoProgramStartsNothing", "MZ", true, true, false,
                  "cannot start tmv.exe: no program"},
        RouteCase{"LinuxProgram", "#!/bin/sh\n", true, true, false, "process"},
        // Not executable and no program of another system: not the tool; the start looks for
        // one itself and fails.
        RouteCase{"NotExecutable", "#!/bin/sh\n", false, true, false, "process"}),
    [](const testing::TestParamInfo<RouteCase>& row) { return row.param.row; });

TEST(ToolClick, TheToolThatNeedsWineMadeReadyIsTheFirstWindowsOne)
{
    ClickHost host;
    host.toolDirectory = host.currentDirectory().path.value();
    host.toolBytes = test::dosProgramBytes();
    EXPECT_EQ(firstWineTool(toolPrograms(), host), "");
    host.toolBytes = test::windowsProgramBytes();
    EXPECT_EQ(firstWineTool(toolPrograms(), host), paths::join(*host.toolDirectory, "sv.exe"));
    host.toolBytes = test::windows16ProgramBytes();
    EXPECT_EQ(firstWineTool(toolPrograms(), host), "");
    host.wine32 = true;
    EXPECT_EQ(firstWineTool(toolPrograms(), host), paths::join(*host.toolDirectory, "sv.exe"));
    host.needsWine = false;
    EXPECT_EQ(firstWineTool(toolPrograms(), host), "");
}

TEST(PaletteOption, TheSlotListIsEnabledForAValueOfExactlyOne)
{
    EXPECT_TRUE(slotListEnabled(1));
    EXPECT_FALSE(slotListEnabled(0));
    EXPECT_FALSE(slotListEnabled(-1));
}

TEST(PaletteOption, TheTenSlotEntriesInOrder)
{
    EXPECT_EQ(slotEntries(), (std::vector<std::string>{"ZST", "ZS1", "ZS2", "ZS3", "ZS4", "ZS5",
                                                       "ZS6", "ZS7", "ZS8", "ZS9"}));
}

} // namespace
} // namespace dk
