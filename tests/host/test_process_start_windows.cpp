#include "host/os_host.h"
#include "host/paths.h"
#include "launcher/command_line.h"
#include "launcher/palette.h"
#include "tests/support/windows/short_form.h"
#include "tests/support/windows/temp_dir.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace dk {
namespace {

// The system's side of the host, as the program has it.
OsHost osHost;

// Long enough for a slow Wine to start a process; a passing run waits far less.
constexpr int kStandInWaitMs = 30000;
constexpr int kPollMs = 50;

std::string readWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool waitForFile(const std::string& path)
{
    for (int waited = 0; waited < kStandInWaitMs; waited += kPollMs) {
        if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        ::Sleep(kPollMs);
    }
    return false;
}

// The stand-in sv.exe lies beside this test program. The working directory is moved
// into the temp directory, so that only the search beside the starting program finds it.
class ProcessStart : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(::SetEnvironmentVariableA("DUNEKITE_STAND_IN_DIR", m_temp.path().c_str()));
        m_previousDirectory = osHost.currentDirectory().path.value();
        ASSERT_TRUE(::SetCurrentDirectoryA(m_temp.path().c_str()));
    }

    void TearDown() override
    {
        ::SetCurrentDirectoryA(m_previousDirectory.c_str());
        ::SetEnvironmentVariableA("DUNEKITE_STAND_IN_DIR", nullptr);
    }

    std::string file(const std::string& name) const { return paths::join(m_temp.path(), name); }

    test::TempDir m_temp;
    std::string m_previousDirectory;
};

TEST_F(ProcessStart, ToolGetsTheCommandLineAsBuiltUnquotedWithWindowStyleOne)
{
    m_temp.makeDirectories("Some Long Directory Name");
    const std::string TargetPath = m_temp.writeFile("Some Long Directory Name\\Some Long Name.smc");
    const std::string ShortTarget = test::shortFileName(TargetPath);
    ASSERT_FALSE(ShortTarget.empty());
    const PaletteSource palette = derivePalette(ShortTarget, 1, "C:\\ZSNES");
    const ProcessCommand command = spriteViewerCommand(ShortTarget, true, palette.PaletteFile);

    osHost.startProcess(command, WindowStyle::Normal);
    // Only now may the stand-in end: a start that waited for it would never get here
    // before the stand-in gave up.
    std::ofstream(file("release")) << "go";

    ASSERT_TRUE(waitForFile(file("outcome.txt"))) << "the stand-in never finished";
    EXPECT_EQ(readWhole(file("outcome.txt")), "released");
    EXPECT_EQ(readWhole(file("record.txt")), command.commandLine + "\n1\n1");
}

TEST_F(ProcessStart, MissingProgramRaisesTheHostError)
{
    ProcessCommand command;
    command.commandLine = "dk-no-such-tool.exe C:\\GAME.SMC";
    command.program = "dk-no-such-tool.exe";
    command.arguments = {"C:\\GAME.SMC"};

    EXPECT_THROW(osHost.startProcess(command, WindowStyle::Normal), HostError);
}

// The stand-in sv.exe lies beside this program, where the system's search looks first.
TEST_F(ProcessStart, AToolIsFoundWhereTheSystemLooksAndNeverStartsThroughWine)
{
    const Host::ProgramFits any = [](const std::string&, bool executable) { return executable; };
    const std::string found = osHost.findProgram("sv.exe", any);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(paths::lastComponent(found), "sv.exe");
    EXPECT_TRUE(paths::isAbsolute(found)) << found;
    EXPECT_FALSE(osHost.windowsProgramsNeedWine());
    EXPECT_EQ(osHost.findProgram("sv.exe", [](const std::string&, bool) { return false; }), "");
    EXPECT_EQ(osHost.findProgram("dk-no-such-tool.exe", any), "");
    // Its first bytes: a Windows program's.
    const std::optional<FileStart> start = osHost.readFileStart(found, 2);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->bytes, "MZ");
    EXPECT_GT(start->size, 2u);
    EXPECT_FALSE(osHost.readFileStart(found + ".missing", 2));
    EXPECT_THROW(osHost.sendWineRequest("sv.exe", found, "request\n"), HostError);
}

} // namespace
} // namespace dk
