// DOS tools started by the launcher alone, in the real DOSBox, with the DOS stand-in as the
// tool: every name reaches it as the DOS path of exactly the file meant, which it reads
// the first bytes of; the private folder is gone once DOSBox has ended, and what the tool
// wrote in C: is still there. SDL's dummy drivers keep DOSBox without window and sound.
#include "host/os_host.h"
#include "host/paths.h"
#include "launcher/tool_click.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dk {
namespace {

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text, mode_t mode = 0644)
{
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

void makeFolders(const std::string& path)
{
    for (std::size_t cut = path.find('/', 1); cut != std::string::npos;
         cut = path.find('/', cut + 1))
        ::mkdir(path.substr(0, cut).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

bool exists(const std::string& path)
{
    struct stat info
    {
    };
    return ::lstat(path.c_str(), &info) == 0;
}

bool waitUntil(const std::function<bool()>& holds, int seconds = 60)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The first bytes as the stand-in writes them: 32 at most, in upper-case hex.
std::string hexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::size_t i = 0; i < bytes.size() && i < 32; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// One start's record from the stand-in's log: its lines up to "--".
std::vector<std::string> records(const std::string& log)
{
    std::vector<std::string> found;
    std::string record;
    std::istringstream lines(readText(log));
    for (std::string line; std::getline(lines, line);) {
        if (line == "--") {
            found.push_back(record);
            record.clear();
        } else {
            record += line + "\n";
        }
    }
    return found;
}

// Scratch folders: the temporary folder (TMPDIR), a HOME of its own, the working directory,
// and a folder of tools for each start, with the stand-in as sv.exe and bgmapper.exe, not
// executable, as a DOS program unpacked from an archive is; DOSBox found on PATH.
class DosStart : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/dk-dos-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        for (const char* name : {"temp", "home", "work"})
            makeFolders(m_dir + "/" + name);
        for (const char* name : {"TMPDIR", "HOME", "PATH"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value)
                                                        : std::nullopt);
        }
        ::setenv("TMPDIR", (m_dir + "/temp").c_str(), 1);
        ::setenv("HOME", (m_dir + "/home").c_str(), 1);
        ASSERT_EQ(::getcwd(m_oldDir, sizeof m_oldDir), m_oldDir);
        ASSERT_EQ(::chdir((m_dir + "/work").c_str()), 0);
        m_standIn = readText(DUNEKITE_DOS_STAND_IN);
        ASSERT_FALSE(m_standIn.empty());
    }

    void TearDown() override
    {
        ASSERT_EQ(::chdir(m_oldDir), 0);
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        [[maybe_unused]] const int removed = std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    // A folder of tools on PATH before DOSBox's, whatever its name.
    std::string toolsIn(const std::string& folder)
    {
        makeFolders(folder);
        writeText(folder + "/sv.exe", m_standIn);
        writeText(folder + "/bgmapper.exe", m_standIn);
        writeText(folder + "/DATA.BIN", "the tool's own data");
        ::setenv("PATH", (folder + ":/usr/bin:/bin").c_str(), 1);
        return folder;
    }

    ToolValues click(Tool tool, const std::string& directory, const std::string& name,
                     int Check1 = 0, int slot = -1, const std::string& SaveStateDir = "")
    {
        return clickTool(tool, {directory, name, Check1, slot, SaveStateDir}, {}, host,
                         [this](const std::exception& error) { m_heard.push_back(error.what()); });
    }

    bool temporaryIsEmpty()
    {
        std::vector<std::string> names;
        host.forEachFile(m_dir + "/temp", [&](std::string_view name) { names.emplace_back(name); });
        return names.empty() && host.listDirectories(m_dir + "/temp").empty();
    }

    OsHost host;
    std::string m_dir;
    std::string m_standIn;
    std::vector<std::string> m_heard;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
    char m_oldDir[4096] = {};
};

struct NameCase
{
    const char* row;
    std::string folder; // the target's folder, below the scratch folder
    std::string name;
    std::string dosName;
};

const std::vector<NameCase> kNames = {
    {"LongWithBlanksAndBrackets", "roms", "Super Mario World (U) [!].smc", "SUPERMAR.SMC"},
    {"PercentAndQuotes", "roms %PATH% \"q\"", "100% \"quoted\" 'single'.smc", "100QUOTE.SMC"},
    {"PercentVariable", "roms", "%PATH%.smc", "PATH.SMC"},
    {"BeyondAscii", "R\xc3\xb6ms",
     "Pok\xc3\xa9mon \xc3\x9cn\xc3\xaf"
     "code.smc",
     "POKMONNC.SMC"},
    {"NotUtf8", "roms \xff", "\xff\xfe latin \xe9.smc", "LATIN.SMC"},
    {"SeparatorsOfDos", "roms", "a;b,c=d.smc", "ABCD.SMC"},
    {"LineFeed", "roms", "line\nfeed.smc", "LINEFEED.SMC"},
    {"DeviceName", "roms", "con.smc", "CON_.SMC"},
    {"PastDosBoxsLimits",
     std::string(12, 'x') + "/" + std::string(200, 'L') + "/" + std::string(200, 'o') + "/" +
         std::string(200, 'n') + "/g",
     "long.smc", "LONG.SMC"},
    {"CaseTwinLower", "twins", "game.smc", "GAME.SMC"},
    {"CaseTwinUpper", "twins", "GAME.SMC", "GAME.SMC"},
};

// Every name, each from a folder of tools of its own so that all run side by side.
TEST_F(DosStart, EveryNameReachesTheToolAsTheBytesOfThatFile)
{
    std::vector<std::string> logs;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const NameCase& c = kNames[i];
        const std::string folder = m_dir + "/" + c.folder;
        makeFolders(folder);
        writeText(folder + "/" + c.name, std::string("bytes of ") + c.row + "\n");
        const std::string tools =
            toolsIn(m_dir + "/tools " + std::to_string(i) + " [!] %1 \"q\" \xc3\xa9");
        logs.push_back(tools + "/DOSTOOLS.LOG");
        click(Tool::BackgroundMapper, folder, c.name);
    }
    EXPECT_TRUE(m_heard.empty()) << m_heard.front();
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const NameCase& c = kNames[i];
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(waitUntil([&] { return records(logs[i]).size() == 1; })) << "no record";
        const std::string dos = "D:\\" + c.dosName;
        EXPECT_EQ(records(logs[i])[0],
                  "prog=C:\\BGMAPPER.EXE\ntail= " + dos + "\narg=" + dos +
                      "\nhead=" + hexOf(std::string("bytes of ") + c.row + "\n") + "\n");
    }
    ASSERT_TRUE(waitUntil([&] { return temporaryIsEmpty(); })) << "a private folder was left";
}

// The palette, ticked, reaches the sprite viewer as a file of its own; one that does not
// exist still as its path. A palette that is the target's twin but for case is a file of
// its own too.
TEST_F(DosStart, ThePaletteReachesTheSpriteViewer)
{
    const std::string saves = m_dir + "/saves %x% [!]";
    makeFolders(saves);
    writeText(m_dir + "/work/GAME.SMC", "the game\n");
    writeText(saves + "/GAME.zs1", "slot one\n");
    writeText(saves + "/GAME.ZST", "selected save state\n");
    writeText(saves + "/GAME.zst", "its twin, the palette\n");

    const std::string present = toolsIn(m_dir + "/tools present");
    click(Tool::SpriteViewer, m_dir + "/work", "GAME.SMC", 1, 1, saves);
    const std::string missing = toolsIn(m_dir + "/tools missing");
    click(Tool::SpriteViewer, m_dir + "/work", "GAME.SMC", 1, 5, saves);
    const std::string twins = toolsIn(m_dir + "/tools twins");
    click(Tool::SpriteViewer, saves, "GAME.ZST", 1, 0, saves);
    const std::string unticked = toolsIn(m_dir + "/tools unticked");
    click(Tool::SpriteViewer, m_dir + "/work", "GAME.SMC", 0, 1, saves);

    const auto recordOf = [](const std::string& tools) {
        std::vector<std::string> found;
        EXPECT_TRUE(
            waitUntil([&] { return (found = records(tools + "/DOSTOOLS.LOG")).size() == 1; }));
        return found.empty() ? std::string() : found[0];
    };
    const std::string game = "arg=D:\\GAME.SMC\nhead=" + hexOf("the game\n") + "\n";
    EXPECT_EQ(recordOf(present),
              "prog=C:\\SV.EXE\ntail= D:\\GAME.SMC -p D:\\GAME.ZS1\n" + game +
                  "arg=-p\nhead=none\narg=D:\\GAME.ZS1\nhead=" + hexOf("slot one\n") + "\n");
    EXPECT_EQ(recordOf(missing), "prog=C:\\SV.EXE\ntail= D:\\GAME.SMC -p D:\\GAME.ZS5\n" + game +
                                     "arg=-p\nhead=none\narg=D:\\GAME.ZS5\nhead=none\n");
    EXPECT_EQ(recordOf(twins), "prog=C:\\SV.EXE\ntail= D:\\GAME.ZST -p D:\\GAME_2.ZST\n"
                               "arg=D:\\GAME.ZST\nhead=" +
                                   hexOf("selected save state\n") +
                                   "\narg=-p\nhead=none\narg=D:\\GAME_2.ZST\nhead=" +
                                   hexOf("its twin, the palette\n") + "\n");
    EXPECT_EQ(recordOf(unticked), "prog=C:\\SV.EXE\ntail= D:\\GAME.SMC\n" + game);
    EXPECT_TRUE(m_heard.empty());
    ASSERT_TRUE(waitUntil([&] { return temporaryIsEmpty(); })) << "a private folder was left";
}

// No file selected: the target is the folder itself, which the tool gets as a folder, the
// very one (its PROBE.TXT is read through it).
TEST_F(DosStart, NoFileSelectedGivesTheFolder)
{
    const std::string roms = m_dir + "/My ROMs [all]";
    makeFolders(roms);
    writeText(roms + "/PROBE.TXT", "the folder meant\n");
    const std::string tools = toolsIn(m_dir + "/tools");
    click(Tool::BackgroundMapper, roms, "");
    ASSERT_TRUE(waitUntil([&] { return records(tools + "/DOSTOOLS.LOG").size() == 1; }));
    EXPECT_EQ(
        records(tools + "/DOSTOOLS.LOG")[0],
        "prog=C:\\BGMAPPER.EXE\ntail= D:\\MYROMSAL\\\narg=D:\\MYROMSAL\\\nhead=folder\nprobe=" +
            hexOf("the folder meant\n") + "\n");
    ASSERT_TRUE(waitUntil([&] { return temporaryIsEmpty(); }));
}

// The tool's folder is C: and its working folder: what it writes there stays after DOSBox
// ended and its private folder went; nothing of the tool's folder went with it.
TEST_F(DosStart, WhatTheToolWroteInItsFolderStays)
{
    writeText(m_dir + "/work/GAME.SMC", "the game\n");
    const std::string tools = toolsIn(m_dir + "/tools");
    click(Tool::BackgroundMapper, m_dir + "/work", "GAME.SMC");
    ASSERT_TRUE(waitUntil([&] { return records(tools + "/DOSTOOLS.LOG").size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return temporaryIsEmpty(); }));
    EXPECT_EQ(records(tools + "/DOSTOOLS.LOG").size(), 1u);
    EXPECT_EQ(readText(tools + "/DATA.BIN"), "the tool's own data");
    EXPECT_EQ(readText(tools + "/sv.exe"), m_standIn);
    EXPECT_EQ(readText(m_dir + "/work/GAME.SMC"), "the game\n");
    // Nothing was written to HOME: the user had no DOSBox settings to keep.
    EXPECT_FALSE(exists(m_dir + "/home/.dosbox"));
    // DOSBox and its watcher are gone, none left as a zombie.
    siginfo_t info{};
    ASSERT_TRUE(waitUntil([&] {
        return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
    }));
}

// The user's DOSBox settings are read, their autoexec is not: it would mount another C:.
TEST_F(DosStart, TheUsersAutoexecNeverTakesCFirst)
{
    makeFolders(m_dir + "/home/.dosbox");
    makeFolders(m_dir + "/elsewhere");
    writeText(m_dir + "/elsewhere/sv.exe", m_standIn);
    writeText(m_dir + "/home/.dosbox/dosbox-0.74-3.conf",
              "[autoexec]\nmount c \"" + m_dir + "/elsewhere\"\nc:\nsv.exe autoexec\n");
    writeText(m_dir + "/work/GAME.SMC", "the game\n");
    const std::string tools = toolsIn(m_dir + "/tools");
    const std::optional<DosBox> dosBox = host.findDosBox();
    ASSERT_TRUE(dosBox);
    EXPECT_TRUE(dosBox->userSettings);
    click(Tool::BackgroundMapper, m_dir + "/work", "GAME.SMC");
    ASSERT_TRUE(waitUntil([&] { return records(tools + "/DOSTOOLS.LOG").size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return temporaryIsEmpty(); }));
    EXPECT_FALSE(exists(m_dir + "/elsewhere/DOSTOOLS.LOG"));
}

// Without DOSBox on PATH: DosBoxMissing, and nothing made.
TEST_F(DosStart, WithoutDosBoxNothingStartsAndNothingIsMade)
{
    writeText(m_dir + "/work/GAME.SMC", "the game\n");
    const std::string tools = toolsIn(m_dir + "/tools");
    ::setenv("PATH", tools.c_str(), 1);
    EXPECT_FALSE(host.findDosBox());
    click(Tool::SpriteViewer, m_dir + "/work", "GAME.SMC");
    EXPECT_EQ(m_heard, std::vector<std::string>{"cannot start sv.exe: no DOSBox"});
    EXPECT_TRUE(temporaryIsEmpty());
    EXPECT_FALSE(exists(tools + "/DOSTOOLS.LOG"));
}

} // namespace
} // namespace dk
