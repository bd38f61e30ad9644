// Inside Wine, dunekite-wine-start.exe's part: the Windows command line of a tool the
// Linux program starts, built from Linux paths on the short names Wine gives.
#include "host/os.h"
#include "host/wine_paths.h"
#include "launcher/wine_command.h"
#include "tests/support/windows/short_form.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace dk {
namespace {

std::string shortWineName(const std::string& unixPath)
{
    return wine::shortPathName(unixPath).value_or(std::string());
}

// A folder under /tmp, reached through Wine's Z: drive, with a game of a long name with
// blanks in a folder of the same kind, a save-state folder and a tool file.
class WineCommand : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::string name = "dk-wine-command-" + std::to_string(::GetCurrentProcessId()) +
                                 "-" + std::to_string(::GetTickCount64());
        m_unix = "/tmp/" + name;
        m_windows = "Z:\\tmp\\" + name;
        std::filesystem::create_directories(m_windows + "\\Super Nintendo ROM Images");
        std::filesystem::create_directories(m_windows + "\\ZSNES Save States Folder");
        std::ofstream(m_windows + "\\Super Nintendo ROM Images\\Some Long Game Name.smc") << "x";
        std::ofstream(m_windows + "\\sv.exe") << "MZ";
        m_wine = {wine::shortPathName, wine::dosPath, wine::unixPath};
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_windows, ignored);
    }

    std::string m_unix, m_windows;
    WineNames m_wine;
};

TEST_F(WineCommand, ALinuxPathGetsWinesShortFormOnItsDrive)
{
    const std::string target = m_unix + "/Super Nintendo ROM Images/Some Long Game Name.smc";
    EXPECT_EQ(wine::dosPath(target),
              m_windows + "\\Super Nintendo ROM Images\\Some Long Game Name.smc");
    const std::string ShortTarget = shortWineName(target);
    EXPECT_TRUE(test::isShortPath(ShortTarget)) << ShortTarget;
    EXPECT_EQ(ShortTarget.substr(0, 3), "Z:\\");
    EXPECT_EQ(test::longPathOf(ShortTarget),
              test::longPathOf(m_windows + "\\Super Nintendo ROM Images\\Some Long Game Name.smc"));

    EXPECT_EQ(shortWineName(m_unix + "/no such game.smc"), "");
    EXPECT_EQ(shortWineName(""), "");
}

TEST_F(WineCommand, TheSaveStateDirectoryIsWinesShortFormOrAsWritten)
{
    const WindowsDirectory saves =
        windowsSaveStateDir(m_unix + "/ZSNES Save States Folder", m_wine);
    EXPECT_TRUE(saves.exists);
    EXPECT_TRUE(test::isShortPath(saves.path)) << saves.path;
    EXPECT_EQ(test::longPathOf(saves.path),
              test::longPathOf(m_windows + "\\ZSNES Save States Folder"));

    // Missing, it has no short form: its Wine form then, so the tool still sees the place.
    const WindowsDirectory gone = windowsSaveStateDir(m_unix + "/Gone Folder", m_wine);
    EXPECT_EQ(gone.path, m_windows + "\\Gone Folder");
    EXPECT_FALSE(gone.exists);
    EXPECT_EQ(windowsSaveStateDir("C:\\ZSNES\\", m_wine).path, "C:\\ZSNES\\");
    EXPECT_EQ(windowsSaveStateDir("saves", m_wine).path, "saves");
    EXPECT_EQ(windowsSaveStateDir("", m_wine).path, "");
}

TEST_F(WineCommand, TheToolsCommandLineIsBuiltOnWinesShortNames)
{
    const std::string target = m_unix + "/Super Nintendo ROM Images/Some Long Game Name.smc";
    const std::string ShortTarget = shortWineName(target);
    const std::string name = ShortTarget.substr(ShortTarget.find_last_of('\\') + 1);
    const std::string stem = name.substr(0, name.size() - 4);
    const std::string saves =
        windowsSaveStateDir(m_unix + "/ZSNES Save States Folder", m_wine).path;

    const ProcessCommand sv = windowsToolCommand(
        {m_unix + "/sv.exe", "sv.exe", {target, true, 9, m_unix + "/ZSNES Save States Folder"}},
        m_wine);
    EXPECT_EQ(sv.commandLine, "sv.exe " + ShortTarget + " -p " + saves + "\\" + stem + ".zs9");
    EXPECT_EQ(sv.program, shortWineName(m_unix + "/sv.exe"));
    EXPECT_TRUE(test::isShortPath(sv.program)) << sv.program;

    const ProcessCommand unticked =
        windowsToolCommand({m_unix + "/sv.exe", "sv.exe", {target, false, 9, ""}}, m_wine);
    EXPECT_EQ(unticked.commandLine, "sv.exe " + ShortTarget);
    const ProcessCommand bg = windowsToolCommand(
        {m_unix + "/sv.exe", "bgmapper.exe", {target, true, 3, "C:\\Z"}}, m_wine);
    EXPECT_EQ(bg.commandLine, "bgmapper.exe " + ShortTarget);
    // A target without a short form: the tool gets no file, as on Windows.
    const ProcessCommand tv =
        windowsToolCommand({m_unix + "/sv.exe", "tmv.exe", {m_unix + "/gone.smc"}}, m_wine);
    EXPECT_EQ(tv.commandLine, "tmv.exe ");
}

// Two names that differ only in case share one short name in Wine, which resolves it to one
// of them: Wine's own way back from a DOS path to the Unix path says which.
TEST_F(WineCommand, WineSaysWhichOfTwoCaseTwinsAShortNameResolvesTo)
{
    std::ofstream(m_windows + "\\Game Long Name.smc") << "meant";
    std::ofstream(m_windows + "\\GAME LONG NAME.SMC") << "twin";
    const std::string meant = m_unix + "/Game Long Name.smc";
    const std::string twin = m_unix + "/GAME LONG NAME.SMC";
    EXPECT_EQ(wine::unixPath(wine::dosPath(meant)), meant);
    const std::string shortForm = shortWineName(meant);
    ASSERT_EQ(shortForm, shortWineName(twin));
    const std::string resolved = wine::unixPath(shortForm);
    EXPECT_TRUE(resolved == meant || resolved == twin) << resolved;

    // Whichever Wine takes, the other is never handed over.
    const std::string other = resolved == meant ? twin : meant;
    try {
        windowsToolCommand({m_unix + "/sv.exe", "sv.exe", {other}}, m_wine);
        ADD_FAILURE() << "handed over " << shortForm << " for " << other;
    } catch (const WineHandOverRefused& refused) {
        ASSERT_EQ(refused.refusal.paths.size(), 1u);
        EXPECT_EQ(refused.refusal.paths[0].meant, other);
        EXPECT_EQ(refused.refusal.paths[0].winesFile, resolved);
    }
    EXPECT_EQ(windowsToolCommand({m_unix + "/sv.exe", "sv.exe", {resolved}}, m_wine).commandLine,
              "sv.exe " + shortForm);
    EXPECT_EQ(wine::unixPath(""), "");
}

TEST_F(WineCommand, AnUnknownToolOrAToolFileWineCannotNameIsAnError)
{
    EXPECT_THROW(windowsToolCommand({m_unix + "/sv.exe", "cmd.exe", {}}, m_wine), HostError);
    EXPECT_THROW(windowsToolCommand({m_unix + "/gone.exe", "sv.exe", {}}, m_wine), HostError);
}

} // namespace
} // namespace dk
