// Names outside the ANSI code page and paths past MAX_PATH, from the listing through the
// browser's decisions to the command line each tool gets: the real host, no widgets.
#include "browser/browser_state.h"
#include "host/os_host.h"
#include "host/paths.h"
#include "host/windows/ansi_text.h"
#include "launcher/tool_click.h"
#include "tests/support/recording_host.h"
#include "tests/support/windows/short_form.h"
#include "tests/support/windows/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

namespace dk {
namespace {

// The system's side of the host, as the program has it.
OsHost osHost;

const std::string kJapaneseFolder = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"; // 日本語
const std::string kGreekFolder =
    "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC"; // Ελληνικά
const std::string kJapaneseGame = "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0"
                                  "2.smc"; // ゲーム2.smc

std::vector<std::string> filesIn(const std::string& directory)
{
    std::vector<std::string> names;
    osHost.forEachFile(directory, [&names](std::string_view name) { names.emplace_back(name); });
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

bool isAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The three tool clicks on the selected file, each with the real short path name query
// and a start that records the command line instead of running it.
std::vector<ProcessCommand> clickEachTool(const std::string& directory, const std::string& name)
{
    test::RecordingHost host;
    ToolClickInputs inputs;
    inputs.directoryPath = directory;
    inputs.selectedName = name;
    inputs.Check1 = 1;
    inputs.slotPosition = 3;
    inputs.SaveStateDir = "C:\\ZSNES";
    for (const Tool tool : {Tool::SpriteViewer, Tool::BackgroundMapper, Tool::TileViewer})
        clickTool(tool, inputs, {}, host);
    std::vector<ProcessCommand> started;
    for (const test::RecordingHost::ProcessCall& process : host.processes)
        started.push_back(process.command);
    return started;
}

class UnicodeNames : public testing::Test
{
protected:
    test::TempDir m_temp;
    OsHost m_services;
};

TEST_F(UnicodeNames, FolderAndFileOutsideTheCodePageAreListedOpenAndReachEachTool)
{
    const std::string folder = m_temp.makeDirectories(kJapaneseFolder);
    m_temp.makeDirectories(kGreekFolder);
    const std::string game = m_temp.writeFile(kJapaneseFolder + "\\" + kJapaneseGame, "rom");

    EXPECT_EQ(sorted(osHost.listDirectories(m_temp.path())),
              sorted({kJapaneseFolder, kGreekFolder}));
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{kJapaneseGame});

    BrowserState browser(m_services);
    const BrowserUpdate opened = browser.openDirectory(folder);
    EXPECT_EQ(opened.Dir1, folder);
    EXPECT_EQ(opened.file1, folder);
    EXPECT_TRUE(browser.canShow(paths::join(m_temp.path(), kGreekFolder)));

    const std::vector<ProcessCommand> started = clickEachTool(browser.Dir1(), kJapaneseGame);
    ASSERT_EQ(started.size(), 3u);
    const std::string ShortTarget =
        started[1].commandLine.substr(std::string("bgmapper.exe ").size());
    std::cout << "short form: " << ShortTarget << "\n";
    ASSERT_FALSE(ShortTarget.empty());
    EXPECT_TRUE(isAscii(ShortTarget)) << ShortTarget;
    EXPECT_TRUE(test::isShortPath(ShortTarget)) << ShortTarget;
    EXPECT_EQ(test::longPathOf(ShortTarget), game);
    EXPECT_EQ(test::readThroughHost(ShortTarget), "rom");

    const std::string shortName = paths::lastComponent(ShortTarget);
    EXPECT_EQ(started[0].commandLine, "sv.exe " + ShortTarget + " -p C:\\ZSNES\\" +
                                          shortName.substr(0, shortName.size() - 4) + ".zs3");
    EXPECT_EQ(started[2].commandLine, "tmv.exe " + ShortTarget);
}

// Levels of 40-character names until the full path passes `length` characters.
std::string deepDirectory(const test::TempDir& temp, std::size_t length)
{
    const std::string level = "A Folder Name Forty Characters Long Here";
    std::string relative = level;
    while (temp.path().size() + 1 + relative.size() < length)
        relative += "\\" + level;
    return temp.makeDirectories(relative);
}

TEST_F(UnicodeNames, FileWithAPathPastMaxPathGetsItsShortForm)
{
    const std::string directory = deepDirectory(m_temp, 280);
    const std::string game =
        m_temp.writeFile(directory.substr(m_temp.path().size() + 1) + "\\" + kJapaneseGame, "long");
    ASSERT_GT(game.size(), 290u);

    EXPECT_EQ(filesIn(directory), std::vector<std::string>{kJapaneseGame});
    const std::string ShortTarget = test::shortFileName(game);
    std::cout << "short form of " << game.size() << " characters: " << ShortTarget << " ("
              << ShortTarget.size() << ")\n";
    ASSERT_FALSE(ShortTarget.empty());
    EXPECT_LT(ShortTarget.size(), 260u);
    EXPECT_TRUE(test::isShortPath(ShortTarget)) << ShortTarget;
    EXPECT_EQ(test::longPathOf(ShortTarget), game);
    EXPECT_EQ(test::readThroughHost(game), "long");
}

TEST_F(UnicodeNames, TypedDirectoryPastMaxPathMovesBothLists)
{
    const std::string directory = deepDirectory(m_temp, 300);
    m_temp.writeFile(directory.substr(m_temp.path().size() + 1) + "\\GAME.SMC");
    ASSERT_GE(directory.size(), 300u);
    ASSERT_TRUE(osHost.isDirectory(directory));

    BrowserState browser(m_services);
    const BrowserUpdate typed = browser.onCombo1Change(directory + "\\*.smc");
    EXPECT_EQ(typed.file1, directory);
    EXPECT_EQ(typed.Dir1, directory);
    EXPECT_EQ(typed.pattern, "*.smc");
    EXPECT_EQ(filesIn(directory), std::vector<std::string>{"GAME.SMC"});
    EXPECT_EQ(osHost.listDirectories(paths::join(directory, "..")),
              std::vector<std::string>{paths::lastComponent(directory)});
}

TEST_F(UnicodeNames, MissingFileOutsideTheCodePageGivesNoShortForm)
{
    m_temp.makeDirectories(kJapaneseFolder);
    EXPECT_EQ(
        test::shortFileName(paths::join(m_temp.path(), kJapaneseFolder + "\\" + kJapaneseGame)),
        "");
}

} // namespace
} // namespace dk

namespace dk {
namespace {

struct Writable
{
    const char* input;
    std::wstring text;
    bool writable;
};

// Wine's ANSI code page here is 1252, as on a Western Windows.
TEST(AnsiCodePage, ShortFormsItCannotWriteAreNone)
{
    if (::GetACP() != 1252)
        GTEST_SKIP() << "ANSI code page " << ::GetACP();
    const Writable cases[] = {
        {"plain short form", L"C:\\ROMS\\GAME.SMC", true},
        {"empty", L"", true},
        {"latin letter of the code page", L"C:\\CAF\u00C9.SMC", true},
        {"euro sign, 0x80 in 1252", L"C:\\\u20AC.SMC", true},
        {"japanese", L"C:\\\u30B2\u30FC\u30E02.SMC", false},
        {"omega, best-fit to O", L"C:\\\u03A9.SMC", false},
        {"fullwidth A, best-fit to A", L"C:\\\uFF21.SMC", false},
    };
    for (const Writable& c : cases)
        EXPECT_EQ(os::ansiCanWrite(c.text), c.writable) << c.input;
}

} // namespace
} // namespace dk
