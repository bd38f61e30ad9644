// The Linux program starting tools that are Windows programs, under real Wine: the
// stand-in .exe of the mingw-w64 build, copied under each tool's name, records the
// command line it received, its window style, and the long paths Wine gives for its
// arguments. The command is built as a click builds it, by the launcher's own core code.
#include "host/os_host.h"
#include "host/paths.h"
#include "host/wine_start.h"
#include "launcher/command_line.h"
#include "launcher/palette.h"
#include "launcher/short_file_name.h"
#include "launcher/start_notices.h"
#include "launcher/tool_click.h"
#include "launcher/wine_start_items.h"
#include "tests/support/short_shape.h"
#include "wine_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dk {
namespace {

// The system's side of the host, as the program has it.
OsHost osHost;

// Long enough for a loaded machine to start two Wine processes; a passing run waits
// far less.
constexpr auto kStandInWait = std::chrono::seconds(120);

using test::hasEnded;
using test::linesOf;
using test::readText;
using test::waitUntil;

bool waitForFile(const std::string& path)
{
    return waitUntil([&] { return ::access(path.c_str(), F_OK) == 0; }, kStandInWait);
}

// The processes whose argument vector begins with these items (a zombie has none) and,
// when a folder is given, that have a file of that folder mapped, as Wine maps the program
// it runs: tests running beside this one start tools of the same names from elsewhere.
std::vector<pid_t> processesRunning(const std::vector<std::string>& leading,
                                    const std::string& mappingFrom = {})
{
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    while (const dirent* entry = proc != nullptr ? ::readdir(proc) : nullptr) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        std::vector<std::string> items(1);
        for (const char c : readText("/proc/" + std::to_string(pid) + "/cmdline")) {
            if (c == '\0')
                items.emplace_back();
            else
                items.back() += c;
        }
        if (items.size() > leading.size() &&
            std::equal(leading.begin(), leading.end(), items.begin()) &&
            (mappingFrom.empty() ||
             readText("/proc/" + std::to_string(pid) + "/maps").find(" " + mappingFrom + "/") !=
                 std::string::npos))
            found.push_back(pid);
    }
    if (proc != nullptr)
        ::closedir(proc);
    return found;
}

// Wine's helper beside this test, where the start finds it, serving: Wine leaves the
// Unix path it was started with as its first item.
std::vector<pid_t> helpersRunning()
{
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string program(self, length > 0 ? static_cast<std::size_t>(length) : 0);
    return processesRunning(
        {program.substr(0, program.find_last_of('/')) + "/dunekite-wine-start.exe", "--serve"});
}

// Long enough for a Wine process to start or end on a loaded machine.
constexpr auto kHelperEndWait = std::chrono::seconds(30);

// The Wine form of a Unix path on the Z: drive, which a fresh prefix maps to "/".
std::string wineForm(const std::string& unixPath)
{
    std::string form = "Z:" + unixPath;
    for (char& c : form) {
        if (c == '/')
            c = '\\';
    }
    return form;
}

// The short name's first part: its last component less the last four characters.
std::string shortStem(const std::string& shortPath)
{
    const std::string name = shortPath.substr(shortPath.find_last_of('\\') + 1);
    return name.size() >= 4 ? name.substr(0, name.size() - 4) : name;
}

// What Wine's helper reports, once it has: the lines of the first read that has any.
std::vector<std::string> waitForReports()
{
    std::vector<std::string> reports;
    waitUntil(
        [&] {
            reports = osHost.takeStartNews().reports;
            return !reports.empty() || wine::reportDescriptor() < 0;
        },
        kStandInWait);
    return reports;
}

struct Started
{
    std::vector<std::string> record;    // command line, STARTF_USESHOWWINDOW, wShowWindow
    std::vector<std::string> longPaths; // one per argument item
    std::string outcome;
};

// A folder with a long name and blanks holding a game of the same kind, a save-state
// folder of the same kind, and the stand-in under the three tools' names, as the working
// directory, where the start finds the tools.
class WineToolStart : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/dk-wine-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        ASSERT_EQ(::getcwd(m_oldDir, sizeof m_oldDir), m_oldDir);
        ASSERT_EQ(::chdir(m_dir.c_str()), 0);
        m_games = m_dir + "/Super Nintendo ROM Images";
        m_saves = m_dir + "/ZSNES Save States Folder";
        ASSERT_EQ(::mkdir(m_games.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(m_saves.c_str(), 0755), 0);
        m_target = m_games + "/Some Long Game Name.smc";
        std::ofstream(m_target) << "not a game";
        const std::string standIn = readText(DUNEKITE_WINDOWS_STAND_IN);
        ASSERT_EQ(standIn.substr(0, 2), "MZ");
        // Executable, as any tool must be on POSIX.
        for (const std::string tool : {"sv.exe", "bgmapper.exe", "tmv.exe"}) {
            std::ofstream(m_dir + "/" + tool, std::ios::binary) << standIn;
            ASSERT_EQ(::chmod((m_dir + "/" + tool).c_str(), 0755), 0);
        }
        ASSERT_EQ(::setenv("DUNEKITE_STAND_IN_DIR", wineForm(m_dir).c_str(), 1), 0);
    }

    void TearDown() override
    {
        // The helper that Wine runs keeps the environment it was started with: the next
        // test's, with its own stand-in directory, needs a helper of its own.
        wine::endHelper();
        ::unsetenv("DUNEKITE_STAND_IN_DIR");
        ASSERT_EQ(::chdir(m_oldDir), 0);
        [[maybe_unused]] const int removed = std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    // The command of a click on the tool's hotspot for the target, as the window builds it.
    ToolCommand click(Tool tool, bool withPalette, int slot, const std::string& SaveStateDir)
    {
        const std::string ShortTarget = GetShortFileName(m_target, osHost);
        const PaletteSource palette = derivePalette(ShortTarget, slot, SaveStateDir);
        return clickCommand(tool, {ShortTarget, withPalette, slot, SaveStateDir},
                            palette.PaletteFile);
    }

    // Starts the command; only once the start has returned may the stand-in end, so a
    // start that waited for the tool would never get there before the stand-in gave up.
    Started start(const ToolCommand& command)
    {
        startToolCommand(command, osHost);
        std::ofstream(m_dir + "/release") << "go";
        Started started;
        if (!waitForFile(m_dir + "/outcome.txt"))
            return started;
        started.outcome = readText(m_dir + "/outcome.txt");
        started.record = linesOf(readText(m_dir + "/record.txt"));
        started.longPaths = linesOf(readText(m_dir + "/long_paths.txt"));
        return started;
    }

    // The short target the tool received after its name, checked: 8.3 in every component,
    // on Wine's drive, and naming the game.
    void expectShortTargetOfTheGame(const std::string& ShortTarget, const std::string& itsLongPath)
    {
        EXPECT_EQ(ShortTarget.substr(0, 3), "Z:\\") << ShortTarget;
        EXPECT_TRUE(test::isShortPath(ShortTarget)) << ShortTarget;
        EXPECT_EQ(ShortTarget.substr(ShortTarget.size() - 4), ".SMC") << ShortTarget;
        EXPECT_EQ(itsLongPath, wineForm(m_target));
    }

    std::string m_dir, m_games, m_saves, m_target;
    char m_oldDir[4096] = {};
};

TEST_F(WineToolStart, BgMapperAndTileViewerGetTheWindowsCommandLineWithWinesShortTarget)
{
    for (const Tool tool : {Tool::BackgroundMapper, Tool::TileViewer}) {
        const std::string name = tool == Tool::BackgroundMapper ? "bgmapper.exe" : "tmv.exe";
        ::unlink((m_dir + "/release").c_str());
        ::unlink((m_dir + "/outcome.txt").c_str());
        const Started started = start(click(tool, false, -1, ""));
        ASSERT_EQ(started.outcome, "released") << name << ": the stand-in never finished";
        ASSERT_EQ(started.record.size(), 3u);
        const std::string& commandLine = started.record[0];
        ASSERT_EQ(commandLine.substr(0, name.size() + 1), name + " ");
        const std::string ShortTarget = commandLine.substr(name.size() + 1);
        ASSERT_EQ(started.longPaths.size(), 1u) << commandLine;
        expectShortTargetOfTheGame(ShortTarget, started.longPaths[0]);
        EXPECT_EQ(commandLine, name + " " + ShortTarget); // no quotes, nothing added
        EXPECT_EQ(started.record[1], "1") << "no window style given";
        EXPECT_EQ(started.record[2], "1") << "not SW_SHOWNORMAL";
    }
}

TEST_F(WineToolStart, SpriteViewGetsThePaletteInTheSaveStateDirectorysWineShortForm)
{
    const Started started = start(click(Tool::SpriteViewer, true, 3, m_saves));
    ASSERT_EQ(started.outcome, "released") << "the stand-in never finished";
    ASSERT_EQ(started.record.size(), 3u);
    const std::string& commandLine = started.record[0];
    // sv.exe SHORT -p PALETTE: the short forms hold no blanks.
    std::istringstream items(commandLine);
    std::string program, ShortTarget, option, PaletteFile, more;
    items >> program >> ShortTarget >> option >> PaletteFile;
    EXPECT_FALSE(items >> more);
    ASSERT_EQ(commandLine, "sv.exe " + ShortTarget + " -p " + PaletteFile);
    ASSERT_EQ(started.longPaths.size(), 3u) << commandLine;
    expectShortTargetOfTheGame(ShortTarget, started.longPaths[0]);

    const std::size_t cut = PaletteFile.find_last_of('\\');
    const std::string saveStateDir = PaletteFile.substr(0, cut);
    EXPECT_TRUE(test::isShortPath(saveStateDir)) << saveStateDir;
    EXPECT_EQ(PaletteFile, saveStateDir + "\\" + shortStem(ShortTarget) + ".zs3");
    // The palette file does not exist; its directory is the save-state folder.
    EXPECT_EQ(started.longPaths[2], wineForm(m_saves) + "\\" + shortStem(ShortTarget) + ".zs3");
    EXPECT_EQ(started.record[1], "1");
    EXPECT_EQ(started.record[2], "1");
}

// Nothing checks the palette file: a save-state folder that is not there (or a folder on
// its way) still reaches the tool, in the form Wine would open.
TEST_F(WineToolStart, AMissingSaveStateDirectoryReachesTheToolInItsLongForm)
{
    for (const std::string& missing : {m_dir + "/Gone Folder", m_dir + "/Gone/Deeper Folder"}) {
        ::unlink((m_dir + "/release").c_str());
        ::unlink((m_dir + "/outcome.txt").c_str());
        const Started started = start(click(Tool::SpriteViewer, true, 3, missing));
        ASSERT_EQ(started.outcome, "released") << missing << ": the tool never ran";
        ASSERT_EQ(started.record.size(), 3u);
        const std::string& commandLine = started.record[0];
        const std::size_t option = commandLine.find(" -p ");
        ASSERT_NE(option, std::string::npos) << commandLine;
        const std::string ShortTarget = commandLine.substr(7, option - 7);
        EXPECT_EQ(commandLine.substr(option + 4),
                  wineForm(missing) + "\\" + shortStem(ShortTarget) + ".zs3");
    }
}

// A prefix Wine cannot use: Wine prints why and ends before the helper reads a request.
// The click's start fails in Wine's own words, as the user is then told once.
TEST_F(WineToolStart, ABrokenPrefixFailsTheStartInWinesOwnWords)
{
    const std::string prefixBefore = std::getenv("WINEPREFIX") ? std::getenv("WINEPREFIX") : "";
    std::ofstream(m_dir + "/a file") << "not a prefix";
    ASSERT_EQ(::mkdir((m_dir + "/locked").c_str(), 0555), 0);
    ASSERT_EQ(::mkdir((m_dir + "/half made").c_str(), 0755), 0);
    std::ofstream(m_dir + "/half made/dosdevices") << "not a folder";
    struct Case
    {
        std::string prefix;
        std::string said; // what Wine's words hold
    };
    std::vector<Case> cases = {{m_dir + "/a file", m_dir + "/a file"},
                               {m_dir + "/gone/prefix", m_dir + "/gone/prefix"},
                               {m_dir + "/half made", "kernel32"}};
    // Read-only to us: root writes anywhere, but a prefix not its own Wine refuses too.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((m_dir + "/locked").c_str(), 65534, 65534), 0);
    }
    cases.push_back(
        {::geteuid() == 0 ? m_dir + "/locked" : m_dir + "/locked/prefix", m_dir + "/locked"});
    for (const Case& broken : cases) {
        wine::endHelper();
        ASSERT_EQ(::setenv("WINEPREFIX", broken.prefix.c_str(), 1), 0);
        startToolCommand(click(Tool::TileViewer, false, -1, ""), osHost);
        std::optional<WineFailed> failure;
        waitUntil([&] { return (failure = osHost.takeStartNews().failure).has_value(); },
                  kStandInWait);
        ASSERT_TRUE(failure) << broken.prefix << ": the failed start was not told";
        EXPECT_EQ(failure->tool, "tmv.exe");
        EXPECT_FALSE(failure->notReading);
        EXPECT_NE(failure->printed.find("wine: "), std::string::npos) << failure->printed;
        EXPECT_NE(failure->printed.find(broken.said), std::string::npos) << failure->printed;
        const std::optional<std::string> text = StartNotices().forFailedStart(*failure);
        ASSERT_TRUE(text);
        EXPECT_NE(text->find(broken.said), std::string::npos) << *text;
    }
    wine::endHelper();
    ::setenv("WINEPREFIX", prefixBefore.c_str(), 1);
}

TEST_F(WineToolStart, AWindowsSaveStateDirectoryIsGivenAsWritten)
{
    const Started started = start(click(Tool::SpriteViewer, true, 0, "C:\\ZSNES"));
    ASSERT_EQ(started.outcome, "released") << "the stand-in never finished";
    ASSERT_EQ(started.record.size(), 3u);
    const std::string& commandLine = started.record[0];
    const std::size_t option = commandLine.find(" -p ");
    ASSERT_NE(option, std::string::npos) << commandLine;
    const std::string ShortTarget = commandLine.substr(7, option - 7);
    EXPECT_EQ(commandLine,
              "sv.exe " + ShortTarget + " -p C:\\ZSNES\\" + shortStem(ShortTarget) + ".zst");
}

TEST_F(WineToolStart, AWindowsToolWithoutWineOnPathIsAnErrorOfTheStep)
{
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ASSERT_EQ(::setenv("PATH", m_games.c_str(), 1), 0); // no wine there
    try {
        startToolCommand(click(Tool::TileViewer, false, -1, ""), osHost);
        ADD_FAILURE() << "started without wine";
    } catch (const WineMissing& missing) {
        EXPECT_EQ(missing.tool, "tmv.exe");
        EXPECT_TRUE(missing.noWine);
        EXPECT_FALSE(missing.noHelper) << "the helper lies beside this test";
    }
    ::setenv("PATH", path.c_str(), 1);
}

// Files unpacked from a Windows archive seldom have the executable bit; Wine needs none.
TEST_F(WineToolStart, AWindowsToolWithoutTheExecutableBitStarts)
{
    ASSERT_EQ(::chmod((m_dir + "/tmv.exe").c_str(), 0644), 0);
    const Started started = start(click(Tool::TileViewer, false, -1, ""));
    ASSERT_EQ(started.outcome, "released") << "the tool without the executable bit never ran";
    ASSERT_EQ(started.record.size(), 3u);
    EXPECT_EQ(started.record[0].substr(0, 8), "tmv.exe ");
    ASSERT_EQ(started.longPaths.size(), 1u);
    EXPECT_EQ(started.longPaths[0], wineForm(m_target));
}

// Started in the background, as the window does once shown: the first click finds it
// running and is served by it.
TEST_F(WineToolStart, APreparedHelperServesTheFirstClick)
{
    osHost.prepareWineStart([] {
        return firstWineTool({"sv.exe", "bgmapper.exe", "tmv.exe"}, osHost);
    });
    ASSERT_TRUE(waitUntil([] { return helpersRunning().size() == 1; }, kHelperEndWait))
        << "no helper was started beforehand";
    const std::vector<pid_t> prepared = helpersRunning();
    const Started started = start(click(Tool::BackgroundMapper, false, -1, ""));
    ASSERT_EQ(started.outcome, "released");
    EXPECT_EQ(helpersRunning(), prepared);
}

// Linux names differ by case, Wine's do not: two such names share one short name, which
// Wine resolves to one of them. The tool must never be handed the other file.
TEST_F(WineToolStart, ATargetBesideACaseTwinStartsNoToolAndTheReportNamesIt)
{
    const std::string meant = m_games + "/Game Long Name.smc";
    const std::string twin = m_games + "/GAME LONG NAME.SMC";
    std::ofstream(meant) << "the game meant";
    std::ofstream(twin) << "another game";
    m_target = meant;
    startToolCommand(click(Tool::TileViewer, false, -1, ""), osHost);
    const std::vector<std::string> reports = waitForReports();
    ASSERT_EQ(reports.size(), 1u) << "the refused click was not reported";
    const WineRefusal refusal = parseWineRefusalReport(reports[0]);
    EXPECT_EQ(refusal.program, "tmv.exe");
    ASSERT_EQ(refusal.paths.size(), 1u);
    EXPECT_EQ(refusal.paths[0].meant, meant);
    EXPECT_EQ(refusal.paths[0].winesFile, twin);
    const std::optional<std::string> text = StartNotices().forReport(reports[0]);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(meant), std::string::npos) << *text;

    // The twin Wine takes is the file meant when it is the one selected: that click runs,
    // and the refused one never did (it would still be waiting for its release).
    m_target = twin;
    const Started started = start(click(Tool::BackgroundMapper, false, -1, ""));
    ASSERT_EQ(started.outcome, "released");
    ASSERT_EQ(started.longPaths.size(), 1u);
    EXPECT_EQ(started.longPaths[0], wineForm(twin));
    EXPECT_TRUE(processesRunning({"tmv.exe"}, m_dir).empty())
        << "the refused click started its tool";
}

TEST_F(WineToolStart, AToolInAFolderBesideACaseTwinNeverRunsTheOtherProgram)
{
    const std::string meant = m_dir + "/Roms Folder";
    const std::string twin = m_dir + "/ROMS FOLDER";
    for (const std::string& folder : {meant, twin}) {
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        std::ofstream(folder + "/sv.exe", std::ios::binary) << readText(DUNEKITE_WINDOWS_STAND_IN);
        ASSERT_EQ(::chmod((folder + "/sv.exe").c_str(), 0755), 0);
    }
    // The start finds the tool in the working directory.
    ASSERT_EQ(::chdir(meant.c_str()), 0);
    startToolCommand(click(Tool::SpriteViewer, false, -1, ""), osHost);
    ASSERT_EQ(::chdir(m_dir.c_str()), 0);
    const std::vector<std::string> reports = waitForReports();
    ASSERT_EQ(reports.size(), 1u) << "the refused click was not reported";
    const WineRefusal refusal = parseWineRefusalReport(reports[0]);
    ASSERT_FALSE(refusal.paths.empty());
    EXPECT_EQ(refusal.paths[0].meant, meant + "/sv.exe");
    EXPECT_EQ(refusal.paths[0].winesFile, twin + "/sv.exe");

    const Started started = start(click(Tool::TileViewer, false, -1, ""));
    ASSERT_EQ(started.outcome, "released");
    EXPECT_TRUE(processesRunning({"sv.exe"}, m_dir).empty()) << "a program named sv.exe ran";
}

// Clicks one after the other, as a user clicks: each starts its tool, all through the one
// helper, whose pipe the tools do not hold.
TEST_F(WineToolStart, ASecondClickIsServedByTheHelperTheFirstStarted)
{
    const Started first = start(click(Tool::TileViewer, false, -1, ""));
    ASSERT_EQ(first.outcome, "released") << "the first click started no tool";
    const std::vector<pid_t> helpers = helpersRunning();
    ASSERT_EQ(helpers.size(), 1u) << "no helper stays running";

    for (const Tool tool : {Tool::BackgroundMapper, Tool::SpriteViewer}) {
        ::unlink((m_dir + "/release").c_str());
        ::unlink((m_dir + "/outcome.txt").c_str());
        ::unlink((m_dir + "/record.txt").c_str());
        const std::string name = tool == Tool::SpriteViewer ? "sv.exe" : "bgmapper.exe";
        startToolCommand(click(tool, false, -1, ""), osHost);
        ASSERT_TRUE(waitForFile(m_dir + "/record.txt")) << name << " never started";
        // The tool waits for its release: it is running now, reading no request.
        const std::vector<pid_t> tools = processesRunning({name}, m_dir);
        ASSERT_FALSE(tools.empty()) << name;
        for (const pid_t toolId : tools) {
            char input[256] = {};
            [[maybe_unused]] const ssize_t length = ::readlink(
                ("/proc/" + std::to_string(toolId) + "/fd/0").c_str(), input, sizeof input - 1);
            EXPECT_STREQ(input, "/dev/null") << name << " reads from the helper's pipe";
        }
        std::ofstream(m_dir + "/release") << "go";
        ASSERT_TRUE(waitForFile(m_dir + "/outcome.txt")) << name;
        EXPECT_EQ(helpersRunning(), helpers) << name << " was not started by the same helper";
        EXPECT_EQ(linesOf(readText(m_dir + "/record.txt"))[0].substr(0, name.size() + 1),
                  name + " ");
    }
}

TEST_F(WineToolStart, AHelperThatDiedIsReplacedAndTheClickStillStartsItsTool)
{
    ASSERT_EQ(start(click(Tool::TileViewer, false, -1, "")).outcome, "released");
    const std::vector<pid_t> helpers = helpersRunning();
    ASSERT_EQ(helpers.size(), 1u) << "no helper stays running";
    ASSERT_EQ(::kill(helpers[0], SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return hasEnded(std::to_string(helpers[0])); }, kHelperEndWait));

    ::unlink((m_dir + "/release").c_str());
    ::unlink((m_dir + "/outcome.txt").c_str());
    const Started started = start(click(Tool::BackgroundMapper, false, -1, ""));
    ASSERT_EQ(started.outcome, "released") << "the click after the helper died started nothing";
    ASSERT_EQ(started.record.size(), 3u);
    EXPECT_EQ(started.record[0].substr(0, 13), "bgmapper.exe ");
    const std::vector<pid_t> replacement = helpersRunning();
    ASSERT_EQ(replacement.size(), 1u);
    EXPECT_NE(replacement[0], helpers[0]);
}

// The program's end closes the pipe however it ends, killed too; the helper goes with it.
TEST_F(WineToolStart, TheHelperEndsWhenTheProgramEnds)
{
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        try {
            startToolCommand(click(Tool::TileViewer, false, -1, ""), osHost);
        } catch (...) {
            ::_exit(1);
        }
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the click failed";
    std::ofstream(m_dir + "/release") << "go";
    ASSERT_TRUE(waitForFile(m_dir + "/outcome.txt")) << "the click started no tool";
    EXPECT_TRUE(waitUntil([] { return helpersRunning().empty(); }, kHelperEndWait))
        << "a helper outlived the program";
}

// Blanks, a line feed and bytes that are no UTF-8 in every path of a request: the request
// stays one line, the tool gets the short form of the very file, and the helper serves on.
TEST_F(WineToolStart, OddBytesInThePathsReachTheToolAsTheirFile)
{
    const std::string odd = m_dir + "/Odd \xff\xfe\n Folder";
    ASSERT_EQ(::mkdir(odd.c_str(), 0755), 0);
    m_target = odd + "/Game \xe9\n name.smc";
    std::ofstream(m_target) << "not a game";
    const std::string saves = odd + "/saves";
    ASSERT_EQ(::mkdir(saves.c_str(), 0755), 0);
    const std::string tool = odd + "/sv.exe";
    std::ofstream(tool, std::ios::binary) << readText(DUNEKITE_WINDOWS_STAND_IN);
    ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);

    // The start finds the tool in the working directory.
    ASSERT_EQ(::chdir(odd.c_str()), 0);
    const Started started = start(click(Tool::SpriteViewer, true, 3, saves));
    ASSERT_EQ(::chdir(m_dir.c_str()), 0);
    ASSERT_EQ(started.outcome, "released") << "the odd paths started no tool";
    ASSERT_EQ(started.record.size(), 3u);
    std::istringstream items(started.record[0]);
    std::string program, ShortTarget, option, PaletteFile, more;
    items >> program >> ShortTarget >> option >> PaletteFile;
    EXPECT_FALSE(items >> more) << started.record[0];
    EXPECT_EQ(program, "sv.exe");
    EXPECT_EQ(option, "-p");
    EXPECT_TRUE(test::isShortPath(ShortTarget)) << ShortTarget;
    EXPECT_TRUE(test::isShortPath(PaletteFile.substr(0, PaletteFile.find_last_of('\\'))))
        << PaletteFile;
    EXPECT_EQ(PaletteFile.substr(PaletteFile.find_last_of('\\')),
              "\\" + shortStem(ShortTarget) + ".zs3");
    // Wine's long form holds the line feed (so the record's lines split there) and writes
    // what it cannot map as "?": only the start is certain.
    ASSERT_FALSE(started.longPaths.empty());
    EXPECT_EQ(started.longPaths[0].rfind(wineForm(m_dir) + "\\Odd ", 0), 0u)
        << "the short target names another file: " << started.longPaths[0];

    // The next request is read as it was written.
    const std::vector<pid_t> helpers = helpersRunning();
    m_target = m_games + "/Some Long Game Name.smc";
    ::unlink((m_dir + "/release").c_str());
    ::unlink((m_dir + "/outcome.txt").c_str());
    const Started plain = start(click(Tool::TileViewer, false, -1, ""));
    ASSERT_EQ(plain.outcome, "released") << "the helper served no more after the odd request";
    ASSERT_EQ(plain.longPaths.size(), 1u);
    expectShortTargetOfTheGame(plain.record[0].substr(8), plain.longPaths[0]);
    EXPECT_EQ(helpersRunning(), helpers);
}

} // namespace
} // namespace dk
