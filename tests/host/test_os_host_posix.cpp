#include "host/os_host.h"
#include "host/wine_start.h"
#include "tests/support/deadline.h"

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

namespace dk::os {
namespace {

// The system's side of the host, as the program has it.
OsHost osHost;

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

// Bounds that only a hung start reaches, on however busy a machine.
constexpr auto kBound = std::chrono::seconds(120);

bool waitForFile(const std::string& path)
{
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::access(path.c_str(), F_OK) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A temp directory as the working directory, holding a stand-in tool that records its
// arguments one per line, then its pid, and what its standard input is.
class ProcessStart : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/dk-os-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        ASSERT_EQ(::getcwd(m_oldDir, sizeof m_oldDir), m_oldDir);
        ASSERT_EQ(::chdir(m_dir.c_str()), 0);
        writeText(m_dir + "/tool.exe",
                  "#!/bin/sh\n"
                  "out=\"$(dirname \"$0\")/run-$$\"\n"
                  "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.args.tmp\"\n"
                  "readlink /proc/self/fd/0 > \"$out.stdin\"\n"
                  "mv \"$out.args.tmp\" \"$out.args\"\n"
                  // Held, when asked, until released (bounded: a start that waited for
                  // its tool ends after all, and leaves its mark).
                  "if [ -n \"$DK_STAND_IN_HOLD\" ]; then\n"
                  "  n=0; while [ ! -e \"$DK_STAND_IN_HOLD\" ] && [ $n -lt 2400 ]; do\n"
                  "    sleep 0.05; n=$((n + 1)); done\n"
                  "  : > \"$out.ended\"\n"
                  "fi\n",
                  0755);
    }

    void TearDown() override
    {
        ASSERT_EQ(::chdir(m_oldDir), 0);
        [[maybe_unused]] const int removed = std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    // The argument files the stand-ins wrote, waited for (bounded).
    std::vector<std::string> runs(std::size_t expected)
    {
        std::vector<std::string> found;
        const auto deadline = std::chrono::steady_clock::now() + kBound;
        while (found.size() < expected && std::chrono::steady_clock::now() < deadline) {
            found.clear();
            osHost.forEachFile(m_dir, [&found](std::string_view name) {
                if (name.size() > 5 && name.substr(name.size() - 5) == ".args")
                    found.emplace_back(name.substr(0, name.size() - 5));
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return found;
    }

    std::string m_dir;
    char m_oldDir[4096] = {};
};

TEST_F(ProcessStart, EveryItemArrivesAsOneArgumentAndNoShellSeesIt)
{
    const std::string target = m_dir + "/my game; $(touch pwned) `id` 'q' \"d\" \xc3\xa9.smc";
    ProcessCommand command{
        "tool.exe " + target + " -p /z/x.zs1", "tool.exe", {target, "-p", "/z/x.zs1"}};
    osHost.startProcess(command, WindowStyle::Normal);
    const std::vector<std::string> started = runs(1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(readText(m_dir + "/" + started[0] + ".args"), target + "\n-p\n/z/x.zs1\n");
    EXPECT_EQ(readText(m_dir + "/" + started[0] + ".stdin"), "/dev/null\n");
    EXPECT_NE(::access("pwned", F_OK), 0);
}

TEST_F(ProcessStart, AnEmptyTargetGivesNoArgument)
{
    osHost.startProcess({"tool.exe ", "tool.exe", {""}}, WindowStyle::Normal);
    const std::vector<std::string> started = runs(1);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(readText(m_dir + "/" + started[0] + ".args"), "");
}

TEST_F(ProcessStart, TwoStartsAreTwoProcessesNeitherWaitedForNorLeftAsZombies)
{
    // The tools stay running until released, so a start that waited for its tool could
    // only have returned after the tool ended on its own.
    const std::string release = m_dir + "/release";
    ::setenv("DK_STAND_IN_HOLD", release.c_str(), 1);
    osHost.startProcess({"tool.exe a", "tool.exe", {"a"}}, WindowStyle::Normal);
    osHost.startProcess({"tool.exe b", "tool.exe", {"b"}}, WindowStyle::Normal);
    ::unsetenv("DK_STAND_IN_HOLD");

    const std::vector<std::string> started = runs(2);
    ASSERT_EQ(started.size(), 2u);
    for (const std::string& run : started) {
        EXPECT_NE(::access((m_dir + "/" + run + ".ended").c_str(), F_OK), 0)
            << "the start waited for " << run;
        // In a session of its own.
        const std::string pid = run.substr(4);
        std::istringstream stat(readText("/proc/" + pid + "/stat"));
        std::string ignored, state;
        long ppid = 0, group = 0, session = 0;
        stat >> ignored >> ignored >> state >> ppid >> group >> session;
        ASSERT_FALSE(state.empty()) << run << " is not running while held";
        EXPECT_NE(session, static_cast<long>(::getsid(0)));
    }
    writeText(release, "");
    for (const std::string& run : started)
        EXPECT_TRUE(waitForFile(m_dir + "/" + run + ".ended"));
    // Once they have ended, we have no child left, looked at without reaping any
    // (WNOWAIT): nothing lingers as our zombie.
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    siginfo_t info{};
    while (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    errno = 0;
    EXPECT_EQ(::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ProcessStart, MissingOrNonExecutableToolIsAnError)
{
    EXPECT_THROW(osHost.startProcess({"nothere.exe x", "nothere.exe", {"x"}}, WindowStyle::Normal),
                 HostError);
    writeText(m_dir + "/plain.exe", "#!/bin/sh\n", 0644);
    EXPECT_THROW(osHost.startProcess({"plain.exe x", "plain.exe", {"x"}}, WindowStyle::Normal),
                 HostError);
    // A file that the kernel cannot run fails at exec, after the lookup found it.
    writeText(m_dir + "/garbage.exe",
              "\x7f"
              "ELF broken",
              0755);
    EXPECT_THROW(osHost.startProcess({"garbage.exe", "garbage.exe", {}}, WindowStyle::Normal),
                 HostError);
}

// What the launcher asks before a start: where the tool is, each file of that name offered
// in the order looked in, with whether it could be run directly, and its first bytes.
TEST_F(ProcessStart, AToolIsFoundAsTheLauncherTakesItWithItsFirstBytes)
{
    std::vector<std::pair<std::string, bool>> offered;
    const Host::ProgramFits takeAny = [&](const std::string& file, bool executable) {
        offered.emplace_back(file, executable);
        return true;
    };
    EXPECT_EQ(osHost.findProgram("tool.exe", takeAny), m_dir + "/tool.exe");
    EXPECT_EQ(offered, (std::vector<std::pair<std::string, bool>>{{m_dir + "/tool.exe", true}}));
    EXPECT_EQ(osHost.findProgram("nothere.exe", takeAny), "");
    // Unpacked from a Windows archive: no executable bit, offered all the same.
    writeText(m_dir + "/sv.exe", "MZ not really", 0644);
    offered.clear();
    EXPECT_EQ(osHost.findProgram("sv.exe", takeAny), m_dir + "/sv.exe");
    EXPECT_EQ(offered, (std::vector<std::pair<std::string, bool>>{{m_dir + "/sv.exe", false}}));
    // One that is not taken leaves the search going on: PATH is next.
    const std::string onPath = m_dir + "/on-path";
    ASSERT_EQ(::mkdir(onPath.c_str(), 0755), 0);
    writeText(onPath + "/sv.exe", "#!/bin/sh\n", 0755);
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", onPath.c_str(), 1);
    const Host::ProgramFits onlyExecutable = [](const std::string&, bool executable) {
        return executable;
    };
    EXPECT_EQ(osHost.findProgram("sv.exe", onlyExecutable), onPath + "/sv.exe");
    ::setenv("PATH", oldPath.c_str(), 1);
    // A folder of that name is no file to offer.
    ASSERT_EQ(::mkdir((m_dir + "/folder.exe").c_str(), 0755), 0);
    EXPECT_EQ(osHost.findProgram("folder.exe", takeAny), "");
}

TEST_F(ProcessStart, TheFirstBytesAreAtMostAsManyAsAskedAndNeverPastTheEnd)
{
    writeText(m_dir + "/sv.exe", "MZ not really", 0644);
    const std::optional<FileStart> two = osHost.readFileStart(m_dir + "/sv.exe", 2);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->bytes, "MZ");
    EXPECT_EQ(two->size, 13u);
    const std::optional<FileStart> all = osHost.readFileStart("sv.exe", 4096); // relative
    ASSERT_TRUE(all);
    EXPECT_EQ(all->bytes, "MZ not really");
    writeText(m_dir + "/empty.exe", "", 0644);
    const std::optional<FileStart> empty = osHost.readFileStart(m_dir + "/empty.exe", 16);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->bytes, "");
    EXPECT_FALSE(osHost.readFileStart(m_dir + "/missing.exe", 16));
    EXPECT_FALSE(osHost.readFileStart(m_dir, 16));
    writeText(m_dir + "/locked.exe", "MZ", 0000);
    if (::geteuid() != 0) {
        EXPECT_FALSE(osHost.readFileStart(m_dir + "/locked.exe", 16));
    }
}

// The host starts only what it runs itself; the launcher sends the programs of other systems
// elsewhere, so one without the executable bit is not found by the start.
TEST_F(ProcessStart, TheStartRunsOnlyAnExecutableFile)
{
    writeText(m_dir + "/sv.exe", "MZ not really", 0644);
    try {
        osHost.startProcess({"sv.exe x", "sv.exe", {"x"}}, WindowStyle::Normal);
        ADD_FAILURE() << "started a file without the executable bit";
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), "cannot find sv.exe");
    }
}

// Debian's wine is a script that runs the 32-bit loader when there is one; another Wine on
// PATH is the loader itself, 32-bit or not.
TEST_F(ProcessStart, WinesThirtyTwoBitPartIsToldFromItsLoader)
{
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", m_dir.c_str(), 1);
    EXPECT_FALSE(wine::hasWin32Part()); // no wine at all
    writeText(m_dir + "/wine",
              std::string("\x7f"
                          "ELF\x01\x01\x01",
                          7),
              0755);
    EXPECT_TRUE(wine::hasWin32Part());
    writeText(m_dir + "/wine",
              std::string("\x7f"
                          "ELF\x02\x01\x01",
                          7),
              0755);
    EXPECT_FALSE(wine::hasWin32Part());
    writeText(m_dir + "/wine", "#!/bin/sh\nexec /usr/lib/wine/wine64 \"$@\"\n", 0755);
    std::ifstream loader("/usr/lib/wine/wine", std::ios::binary);
    char head[5] = {};
    const bool debianHasIt = loader.read(head, 5) && std::string(head, 5) == std::string("\x7f"
                                                                                         "ELF\x01",
                                                                                         5);
    EXPECT_EQ(wine::hasWin32Part(), debianHasIt);
    ::setenv("PATH", oldPath.c_str(), 1);
}

TEST(WindowsProgram, TheHelperIsBesideTheProgramElseInItsLibraryFolder)
{
    char pattern[] = "/tmp/dk-helper-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string root = pattern;
    const std::string bin = root + "/bin";
    ASSERT_EQ(::mkdir(bin.c_str(), 0755), 0);
    EXPECT_THROW(wine::startHelper(bin), HostError);

    ASSERT_EQ(::mkdir((root + "/lib").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((root + "/lib/dunekite").c_str(), 0755), 0);
    const std::string installed = root + "/lib/dunekite/dunekite-wine-start.exe";
    writeText(installed, "MZ");
    EXPECT_EQ(wine::startHelper(bin), bin + "/../lib/dunekite/dunekite-wine-start.exe");

    writeText(bin + "/dunekite-wine-start.exe", "MZ");
    EXPECT_EQ(wine::startHelper(bin), bin + "/dunekite-wine-start.exe");
    [[maybe_unused]] const int removed = std::system(("rm -rf '" + root + "'").c_str());
}

std::string makeTempDir(const char* prefix)
{
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// A stand-in that writes the working directory it was started in, as the system sees it,
// to `record` (or why it cannot tell).
void writeWorkingDirectoryRecorder(const std::string& path, const std::string& record)
{
    writeText(path,
              "#!/bin/sh\n"
              "/bin/pwd -P > '" +
                  record +
                  ".tmp' 2>&1\n"
                  "mv '" +
                  record + ".tmp' '" + record + "'\n",
              0755);
}

// Deleted under us, the working directory can serve no lookup; the program's own
// directory and PATH still do, and the tool gets the directory it was found in.
TEST_F(ProcessStart, ToolsBesideUsAndOnPathStartWithoutAWorkingDirectory)
{
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string own = std::string(self).substr(0, std::string(self).find_last_of('/'));
    const std::string records = makeTempDir("dk-records");
    const std::string onPath = makeTempDir("dk-path");
    const std::string gone = makeTempDir("dk-gone");
    ASSERT_FALSE(records.empty() || onPath.empty() || gone.empty());
    const std::string beside = "dk-beside-" + std::to_string(::getpid()) + ".exe";
    writeWorkingDirectoryRecorder(own + "/" + beside, records + "/beside");
    writeWorkingDirectoryRecorder(onPath + "/dk-on-path.exe", records + "/on-path");
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", (onPath + ":" + oldPath).c_str(), 1);
    ASSERT_EQ(::chdir(gone.c_str()), 0);
    ASSERT_EQ(::rmdir(gone.c_str()), 0);

    EXPECT_NO_THROW(osHost.startProcess({beside, beside, {}}, WindowStyle::Normal));
    EXPECT_NO_THROW(
        osHost.startProcess({"dk-on-path.exe", "dk-on-path.exe", {}}, WindowStyle::Normal));
    ASSERT_TRUE(waitForFile(records + "/beside"));
    ASSERT_TRUE(waitForFile(records + "/on-path"));
    char real[4096] = {};
    EXPECT_EQ(readText(records + "/beside"), std::string(::realpath(own.c_str(), real)) + "\n");
    EXPECT_EQ(readText(records + "/on-path"), std::string(::realpath(onPath.c_str(), real)) + "\n");

    ::setenv("PATH", oldPath.c_str(), 1);
    ::unlink((own + "/" + beside).c_str());
    [[maybe_unused]] const int removed =
        std::system(("rm -rf '" + records + "' '" + onPath + "'").c_str());
}

TEST(ShortPathName, ThePathItselfWhenItExistsAndNoneWhenNot)
{
    EXPECT_EQ(osHost.shortPathName("/tmp"), "/tmp");
    EXPECT_EQ(osHost.shortPathName("/no/such/file"), std::nullopt);
    EXPECT_EQ(osHost.shortPathName(""), std::nullopt);
}

TEST(Listing, HiddenNamesAreLeftOutAndFilesAndDirectoriesSplit)
{
    char pattern[] = "/tmp/dk-list-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    writeText(dir + "/GAME.SMC", "");
    writeText(dir + "/.hidden", "");
    writeText(dir + "/name \xff\xfe.smc", "");
    ::mkdir((dir + "/sub").c_str(), 0755);
    ::mkdir((dir + "/.git").c_str(), 0755);
    ASSERT_EQ(::symlink("sub", (dir + "/link").c_str()), 0);

    std::vector<std::string> files;
    osHost.forEachFile(dir, [&files](std::string_view name) { files.emplace_back(name); });
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"GAME.SMC", "name \xff\xfe.smc"}));
    std::vector<std::string> dirs = osHost.listDirectories(dir);
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(dirs, (std::vector<std::string>{"link", "sub"}));

    [[maybe_unused]] const int removed = std::system(("rm -rf '" + dir + "'").c_str());
    EXPECT_THROW(osHost.forEachFile(dir, [](std::string_view) {}), HostError);
}

std::string readWhole(InputFile& file, std::size_t piece)
{
    std::string content(piece, '\0');
    std::string whole;
    while (const std::size_t got = file.read(content.data(), piece))
        whole.append(content, 0, got);
    return whole;
}

TEST(InputFile, ReadsARegularFileInPieces)
{
    char pattern[] = "/tmp/dk-input-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string bytes("C:\\ZSNES\r\nline\0two\xE9", 19);
    writeText(dir + "/dunekite.ini", bytes);

    InputFile file(dir + "/dunekite.ini");
    EXPECT_EQ(readWhole(file, 4), bytes);
    EXPECT_EQ(readWhole(file, 4), "") << "the end stays the end";
    file.close();
    EXPECT_THROW(file.read(nullptr, 0), HostError);
    [[maybe_unused]] const int removed = std::system(("rm -rf '" + dir + "'").c_str());
}

// Opening must neither wait for a FIFO's writer nor hand out a device's endless bytes:
// each is refused at once, as a missing file or a directory is.
TEST(InputFile, AnythingButARegularFileIsRefusedWithoutWaiting)
{
    char pattern[] = "/tmp/dk-input-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    ASSERT_EQ(::mkfifo((dir + "/fifo.ini").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir + "/zero.ini").c_str()), 0);
    ASSERT_EQ(::mkdir((dir + "/folder.ini").c_str(), 0755), 0);

    {
        const test::Deadline limit(5, "opening and reading what is no regular file");
        for (const char* name : {"fifo.ini", "zero.ini", "folder.ini", "missing.ini"}) {
            EXPECT_THROW(
                {
                    InputFile file(dir + "/" + name);
                    readWhole(file, 4096);
                },
                HostError)
                << name;
        }
    }
    [[maybe_unused]] const int removed = std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(Drives, RootComesFirstAndNoPseudoFileSystem)
{
    const std::vector<std::string> list = osHost.drives();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), "/");
    for (const std::string& drive : list) {
        EXPECT_NE(drive.rfind("/proc", 0), 0u) << drive;
        EXPECT_NE(drive.rfind("/sys", 0), 0u) << drive;
    }
}

} // namespace
} // namespace dk::os
