#include "host/os_host.h"
#include "host/windows/wide_path.h"
#include "host/windows/wide_text.h"
#include "tests/support/windows/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace dk {
namespace {

DWORD attributesOf(const std::string& path)
{
    return ::GetFileAttributesW(os::systemPath(path).c_str());
}

bool exists(const std::string& path)
{
    return attributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

DWORD linksOf(const std::string& path)
{
    const HANDLE handle = ::CreateFileW(os::systemPath(path).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known =
        handle != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(handle, &info);
    if (handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(handle);
    return known ? info.nNumberOfLinks : 0;
}

// A private folder of the host's, and a tool's folder with a file of the tool's and a game
// whose name the ANSI code page cannot write, all in a fresh folder of the test's.
class PrivateFolder : public testing::Test
{
protected:
    test::TempDir dir;
    OsHost host;
    std::string tools = dir.makeDirectories("Tools [!] 100%");
    std::string game = dir.writeFile("Tools [!] 100%\\ゲーム 'x'.smc", "GAME BYTES");
    std::string written = dir.writeFile("Tools [!] 100%\\OUTPUT.TXT", "the tool's");
    std::string folder = host.makePrivateFolder();

    void TearDown() override
    {
        // What a test left in the folder, by the names it may have used.
        host.removeMade(folder, {{FolderEntry::Kind::file, "dunekite.conf", ""},
                                 {FolderEntry::Kind::folder, "D", ""},
                                 {FolderEntry::Kind::fileLink, "D/GAME.SMC", game}});
        EXPECT_TRUE(exists(written)) << "the tool's own file went";
    }
};

TEST_F(PrivateFolder, IsNewEmptyAndInTheTemporaryFolder)
{
    const std::string other = host.makePrivateFolder();
    EXPECT_NE(other, folder);
    EXPECT_TRUE((attributesOf(folder) & FILE_ATTRIBUTE_DIRECTORY) != 0);
    wchar_t temporary[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, temporary);
    EXPECT_EQ(folder.rfind(wide::toUtf8(temporary), 0), 0u) << folder;
    host.removeMade(other, {});
    EXPECT_FALSE(exists(other));
}

TEST_F(PrivateFolder, FileAndFolderEntriesHoldWhatWasAsked)
{
    host.makeEntry(folder, {FolderEntry::Kind::file, "dunekite.conf", "# ours\n"});
    host.makeEntry(folder, {FolderEntry::Kind::folder, "D", ""});
    EXPECT_EQ(test::readThroughHost(folder + "\\dunekite.conf"), "# ours\n");
    EXPECT_TRUE((attributesOf(folder + "\\D") & FILE_ATTRIBUTE_DIRECTORY) != 0);
    // Nothing that is there is replaced.
    EXPECT_THROW(host.makeEntry(folder, {FolderEntry::Kind::file, "dunekite.conf", "other"}),
                 HostError);
    EXPECT_EQ(test::readThroughHost(folder + "\\dunekite.conf"), "# ours\n");
}

// Under Wine and on NTFS a hard link: the very file, whose bytes the tool reads.
TEST_F(PrivateFolder, AFileLinkIsTheFileItself)
{
    host.makeEntry(folder, {FolderEntry::Kind::folder, "D", ""});
    host.makeEntry(folder, {FolderEntry::Kind::fileLink, "D/GAME.SMC", game});
    EXPECT_EQ(test::readThroughHost(folder + "\\D\\GAME.SMC"), "GAME BYTES");
    EXPECT_EQ(linksOf(game), 2u);
    host.removeMade(folder, {{FolderEntry::Kind::folder, "D", ""},
                             {FolderEntry::Kind::fileLink, "D/GAME.SMC", game}});
    EXPECT_FALSE(exists(folder));
    EXPECT_EQ(test::readThroughHost(game), "GAME BYTES");
    EXPECT_EQ(linksOf(game), 1u);
}

// A palette save state that does not exist: no entry, and no error; the tool still gets
// its DOS path and finds no file there, as at the path meant.
TEST_F(PrivateFolder, ALinkToNoFileIsNoEntry)
{
    host.makeEntry(folder, {FolderEntry::Kind::folder, "D", ""});
    host.makeEntry(folder, {FolderEntry::Kind::fileLink, "D/GAME.ZST", dir.path() + "\\none.zst"});
    EXPECT_FALSE(exists(folder + "\\D\\GAME.ZST"));
}

// Where no junction can be made (Wine, FAT, a share) the call fails and leaves nothing; where
// one is made it leads to the tool's folder, and its removal never touches what is there.
TEST_F(PrivateFolder, AFolderLinkIsAJunctionOrNothing)
{
    const FolderEntry link{FolderEntry::Kind::folderLink, "C", tools};
    bool made = true;
    try {
        host.makeEntry(folder, link);
    } catch (const HostError&) {
        made = false;
    }
    if (made)
        EXPECT_EQ(test::readThroughHost(folder + "\\C\\OUTPUT.TXT"), "the tool's");
    else
        EXPECT_FALSE(exists(folder + "\\C"));
    host.removeMade(folder, {link});
    EXPECT_FALSE(exists(folder));
    EXPECT_EQ(test::readThroughHost(written), "the tool's");
}

// What a program put in the folder stays, and so does the folder; an entry that is no
// longer what was made (the tool wrote its own file over the link's name) stays too.
TEST_F(PrivateFolder, RemovalKeepsWhatTheProgramWrote)
{
    host.makeEntry(folder, {FolderEntry::Kind::folder, "D", ""});
    host.makeEntry(folder, {FolderEntry::Kind::fileLink, "D/GAME.SMC", game});
    ASSERT_TRUE(::DeleteFileW(os::systemPath(folder + "\\D\\GAME.SMC").c_str()));
    const std::string replaced = folder + "\\D\\GAME.SMC";
    const HANDLE handle = ::CreateFileW(os::systemPath(replaced).c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    ::WriteFile(handle, "tool", 4, &count, nullptr);
    ::CloseHandle(handle);
    const std::string result = folder + "\\RESULT.TXT";
    ASSERT_TRUE(::CopyFileW(os::systemPath(written).c_str(), os::systemPath(result).c_str(), TRUE));

    host.removeMade(folder, {{FolderEntry::Kind::folder, "D", ""},
                             {FolderEntry::Kind::fileLink, "D/GAME.SMC", game}});
    EXPECT_EQ(test::readThroughHost(replaced), "tool");
    EXPECT_TRUE(exists(result));
    EXPECT_EQ(test::readThroughHost(game), "GAME BYTES");
    ::DeleteFileW(os::systemPath(replaced).c_str());
    ::DeleteFileW(os::systemPath(result).c_str());
}

// A state the test waits for, within a bound only a hung program reaches.
template <typename Check> bool waitUntil(Check check)
{
    for (const ULONGLONG end = ::GetTickCount64() + 120000; !check();) {
        if (::GetTickCount64() > end)
            return false;
        ::Sleep(10);
    }
    return true;
}

std::string programFolder()
{
    wchar_t buffer[MAX_PATH * 4] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer, MAX_PATH * 4);
    const std::string file = wide::toUtf8({buffer, length});
    return file.substr(0, file.find_last_of('\\'));
}

// Where no junction can be made: a hidden 8.3 folder inside the tool's folder; the program
// starts in it, told to show its window normally, with each argument whole; once it has
// ended what was made goes, and what it wrote there stays, and so does the folder then.
TEST_F(PrivateFolder, AProgramStartsInTheFolderInsideTheToolsFolder)
{
    const std::string inside = host.makePrivateFolderIn(tools);
    EXPECT_EQ(inside.rfind(tools + "\\DK", 0), 0u) << inside;
    EXPECT_EQ(inside.size(), tools.size() + 9) << inside;
    EXPECT_TRUE((attributesOf(inside) & FILE_ATTRIBUTE_HIDDEN) != 0);
    host.makeEntry(inside, {FolderEntry::Kind::file, "dunekite.conf", "# ours\n"});
    // The stand-in records into its working folder, as DOSBox writes its console files.
    ASSERT_TRUE(::SetEnvironmentVariableW(L"DUNEKITE_STAND_IN_DIR", L"."));
    const std::string program = programFolder() + "\\sv.exe";
    host.startInFolder(program, {"-conf", "dunekite.conf", "-c", "mount c .."}, inside,
                       {{FolderEntry::Kind::file, "dunekite.conf", ""},
                        {FolderEntry::Kind::file, "stdout.txt", ""}});
    ::SetEnvironmentVariableW(L"DUNEKITE_STAND_IN_DIR", nullptr);
    const std::string record = inside + "\\record.txt";
    ASSERT_TRUE(waitUntil([&] { return exists(record); })) << "the program never started there";
    EXPECT_EQ(test::readThroughHost(record),
              program + " -conf dunekite.conf -c \"mount c ..\"\n1\n1");
    EXPECT_TRUE(exists(inside + "\\dunekite.conf")) << "removed before the program ended";
    std::ofstream(inside + "\\release") << "go";
    ASSERT_TRUE(waitUntil([&] { return !exists(inside + "\\dunekite.conf"); }))
        << "the entries made stayed after the program ended";
    EXPECT_TRUE(exists(inside + "\\outcome.txt"));
    EXPECT_TRUE(exists(written));
    for (const char* name : {"record.txt", "outcome.txt", "release", "long_paths.txt"})
        ::DeleteFileW(os::systemPath(inside + "\\" + name).c_str());
    host.removeMade(inside, {});
    EXPECT_FALSE(exists(inside));
}

// An argument with a quote cannot be handed over whole: it is refused before anything
// starts.
TEST_F(PrivateFolder, AnArgumentWithAQuoteIsRefused)
{
    const std::string program = programFolder() + "\\sv.exe";
    EXPECT_THROW(host.startInFolder(program, {"say \"hi\""}, folder, {}), HostError);
}

} // namespace
} // namespace dk
