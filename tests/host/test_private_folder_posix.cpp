// The POSIX host's private folders: made entry by entry, a program started in one, and the
// folder removed once the program has ended, by a watching process that outlives the one
// that started it, never going through a link and never taking what the program wrote.
#include "host/os_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dk {
namespace {

using Kind = FolderEntry::Kind;

std::string readText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const std::string& path, const std::string& text, mode_t mode = 0644)
{
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
}

bool exists(const std::string& path)
{
    struct stat info
    {
    };
    return ::lstat(path.c_str(), &info) == 0;
}

bool waitUntil(const std::function<bool()>& holds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A scratch folder as TMPDIR, with a folder of "tools" and one of "files" to link to.
class PrivateFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/dk-private-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        const char* old = std::getenv("TMPDIR");
        m_oldTemporary = old != nullptr ? old : "";
        m_hadTemporary = old != nullptr;
        ASSERT_EQ(::mkdir((m_dir + "/temp").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((m_dir + "/tools").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((m_dir + "/files").c_str(), 0755), 0);
        writeText(m_dir + "/tools/DATA.BIN", "the tool's data");
        writeText(m_dir + "/files/GAME.SMC", "a game");
        ::setenv("TMPDIR", (m_dir + "/temp").c_str(), 1);
    }

    void TearDown() override
    {
        if (m_hadTemporary)
            ::setenv("TMPDIR", m_oldTemporary.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        [[maybe_unused]] const int removed = std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    // The folder with the entries a DOS start makes, each of its own kind.
    std::vector<FolderEntry> layOut(const std::string& folder)
    {
        const std::vector<FolderEntry> entries = {
            {Kind::file, "dunekite.conf", "# nothing\n"},
            {Kind::folderLink, "C", m_dir + "/tools"},
            {Kind::folder, "D", ""},
            {Kind::fileLink, "D/GAME.SMC", m_dir + "/files/GAME.SMC"},
            {Kind::fileLink, "D/GAME.ZST", m_dir + "/files/missing.zst"},
        };
        for (const FolderEntry& entry : entries)
            host.makeEntry(folder, entry);
        return entries;
    }

    std::vector<std::string> temporaries()
    {
        std::vector<std::string> names;
        host.forEachFile(m_dir + "/temp", [&](std::string_view name) { names.emplace_back(name); });
        for (const std::string& name : host.listDirectories(m_dir + "/temp"))
            names.push_back(name);
        return names;
    }

    OsHost host;
    std::string m_dir;
    std::string m_oldTemporary;
    bool m_hadTemporary = false;
};

TEST_F(PrivateFolder, IsNewEmptyAndOnlyTheUsersInTheTemporaryFolder)
{
    const std::string first = host.makePrivateFolder();
    const std::string second = host.makePrivateFolder();
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(m_dir + "/temp/dunekite-dosbox-", 0), 0u) << first;
    struct stat info
    {
    };
    ASSERT_EQ(::lstat(first.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(host.listDirectories(first).empty());
}

TEST_F(PrivateFolder, EntriesAreMadeAsTheirKindSaysAndNeverReplaceAnything)
{
    const std::string folder = host.makePrivateFolder();
    layOut(folder);
    EXPECT_EQ(readText(folder + "/dunekite.conf"), "# nothing\n");
    EXPECT_EQ(readText(folder + "/C/DATA.BIN"), "the tool's data");
    EXPECT_EQ(readText(folder + "/D/GAME.SMC"), "a game");
    char target[4096] = {};
    ASSERT_GT(::readlink((folder + "/D/GAME.ZST").c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(std::string(target), m_dir + "/files/missing.zst");
    EXPECT_THROW(host.makeEntry(folder, {Kind::file, "dunekite.conf", "other"}), HostError);
    EXPECT_EQ(readText(folder + "/dunekite.conf"), "# nothing\n");
    EXPECT_THROW(host.makeEntry(folder, {Kind::fileLink, "D/GAME.SMC", "/etc/passwd"}), HostError);
    // Nothing is made through a link: C leads to the tools' folder.
    EXPECT_THROW(host.makeEntry(folder, {Kind::file, "C/NEW.TXT", "x"}), HostError);
    EXPECT_FALSE(exists(m_dir + "/tools/NEW.TXT"));
}

TEST_F(PrivateFolder, RemovalTakesTheLinksNotWhatTheyLeadTo)
{
    const std::string folder = host.makePrivateFolder();
    host.removeMade(folder, layOut(folder));
    EXPECT_FALSE(exists(folder));
    EXPECT_EQ(readText(m_dir + "/tools/DATA.BIN"), "the tool's data");
    EXPECT_EQ(readText(m_dir + "/files/GAME.SMC"), "a game");
    EXPECT_TRUE(temporaries().empty());
}

// What a program put in the folder stays, and with it the folders that hold it; so does an
// entry it replaced by one of another kind.
TEST_F(PrivateFolder, RemovalLeavesWhatTheProgramWrote)
{
    const std::string folder = host.makePrivateFolder();
    const std::vector<FolderEntry> made = layOut(folder);
    writeText(folder + "/D/OUTPUT.PCX", "the tool's output");
    ASSERT_EQ(::unlink((folder + "/D/GAME.SMC").c_str()), 0);
    writeText(folder + "/D/GAME.SMC", "written in its place");
    host.removeMade(folder, made);
    EXPECT_EQ(readText(folder + "/D/OUTPUT.PCX"), "the tool's output");
    EXPECT_EQ(readText(folder + "/D/GAME.SMC"), "written in its place");
    EXPECT_FALSE(exists(folder + "/D/GAME.ZST"));
    EXPECT_FALSE(exists(folder + "/C"));
    EXPECT_FALSE(exists(folder + "/dunekite.conf"));
    EXPECT_EQ(readText(m_dir + "/tools/DATA.BIN"), "the tool's data");
}

// A folder replaced by a link, to a folder full of things: the link goes, nothing in there.
TEST_F(PrivateFolder, RemovalNeverGoesThroughAFolderPutInPlaceOfOne)
{
    const std::string folder = host.makePrivateFolder();
    const std::vector<FolderEntry> made = layOut(folder);
    writeText(m_dir + "/files/GAME.ZST", "kept");
    ASSERT_EQ(
        std::system(("rm -rf '" + folder + "/D' && ln -s '" + m_dir + "/files' '" + folder + "/D'")
                        .c_str()),
        0);
    host.removeMade(folder, made);
    EXPECT_EQ(readText(m_dir + "/files/GAME.SMC"), "a game");
    EXPECT_EQ(readText(m_dir + "/files/GAME.ZST"), "kept");
}

// The stand-in for DOSBox: records where it runs, what it got and what its signals are,
// writes a file into C:, then waits until told to end.
void writeStandIn(const std::string& path)
{
    writeText(path,
              "#!/bin/sh\n"
              "pwd -P > C/started.tmp\n"
              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> C/started.tmp\n"
              "grep -E '^Sig(Blk|Ign):' /proc/self/status >> C/started.tmp\n"
              "readlink /proc/self/fd/0 >> C/started.tmp\n"
              "printf 'written by the tool\\n' > C/WRITTEN.TXT\n"
              "mv C/started.tmp C/STARTED.TXT\n"
              "while [ ! -e C/END ]; do sleep 0.02; done\n",
              0755);
}

TEST_F(PrivateFolder, AProgramStartedInItHasItRemovedOnceItHasEnded)
{
    const std::string program = m_dir + "/tools/stand-in";
    writeStandIn(program);
    const std::string folder = host.makePrivateFolder();
    const std::vector<FolderEntry> made = layOut(folder);
    // Signals as this program has them must not reach the started one.
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    struct sigaction before
    {
    };
    ::sigaction(SIGINT, &ignore, &before);
    sigset_t usr1, mask;
    ::sigemptyset(&usr1);
    ::sigaddset(&usr1, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &usr1, &mask);
    host.startInFolder(program, {"-c", "mount c C"}, folder, made);
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    ::sigaction(SIGINT, &before, nullptr);

    ASSERT_TRUE(waitUntil([&] { return exists(m_dir + "/tools/STARTED.TXT"); }));
    char real[4096] = {};
    EXPECT_EQ(
        readText(m_dir + "/tools/STARTED.TXT"),
        std::string(::realpath(folder.c_str(), real)) +
            "\n-c\nmount c C\nSigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n/dev/null\n");
    EXPECT_TRUE(exists(folder)) << "removed while the program runs";
    writeText(m_dir + "/tools/END", "");
    ASSERT_TRUE(waitUntil([&] { return !exists(folder); })) << "never removed";
    EXPECT_EQ(readText(m_dir + "/tools/WRITTEN.TXT"), "written by the tool\n");
    EXPECT_EQ(readText(m_dir + "/files/GAME.SMC"), "a game");
    // The watcher is reaped: no child of ours lingers.
    siginfo_t info{};
    ASSERT_TRUE(waitUntil([&] {
        return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
    }));
}

// DuneKite may end first: the watcher lives on and removes the folder all the same.
TEST_F(PrivateFolder, TheFolderGoesEvenWhenTheStarterEndedFirst)
{
    const std::string program = m_dir + "/tools/stand-in";
    writeStandIn(program);
    const std::string folder = host.makePrivateFolder();
    const std::vector<FolderEntry> made = layOut(folder);
    const pid_t starter = ::fork();
    ASSERT_GE(starter, 0);
    if (starter == 0) {
        try {
            OsHost().startInFolder(program, {}, folder, made);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(starter, &status, 0), starter);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(waitUntil([&] { return exists(m_dir + "/tools/STARTED.TXT"); }));
    EXPECT_TRUE(exists(folder));
    writeText(m_dir + "/tools/END", "");
    ASSERT_TRUE(waitUntil([&] { return !exists(folder); })) << "never removed";
}

// A program that cannot be started leaves the folder to the caller, whole.
TEST_F(PrivateFolder, AStartThatFailsRemovesNothing)
{
    const std::string folder = host.makePrivateFolder();
    const std::vector<FolderEntry> made = layOut(folder);
    EXPECT_THROW(host.startInFolder(m_dir + "/tools/nothing", {}, folder, made), HostError);
    writeText(m_dir + "/tools/not-executable", "#!/bin/sh\n", 0644);
    EXPECT_THROW(host.startInFolder(m_dir + "/tools/not-executable", {}, folder, made), HostError);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(exists(folder + "/D/GAME.SMC"));
    host.removeMade(folder, made);
    EXPECT_FALSE(exists(folder));
    siginfo_t info{};
    ASSERT_TRUE(waitUntil([&] {
        return ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
    }));
}

} // namespace
} // namespace dk
