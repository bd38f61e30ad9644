// The Linux side of the pipe to Wine's helper, with a stand-in for wine on PATH: a shell
// script that records each start and then reads the requests as the test needs (all of
// them, one, or none). No Wine runs here, so every case is quick and exact.
#include "host/os_host.h"
#include "host/wine_request_queue.h"
#include "host/wine_start.h"
#include "launcher/tool_click.h"
#include "launcher/wine_start_items.h"
#include "tests/support/recording_host.h"
#include "wine_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace dk {
namespace {

// The system's side of the host, as the program has it.
OsHost osHost;

using test::hasEnded;
using test::linesOf;
using test::readText;

bool waitUntil(const std::function<bool()>& holds)
{
    return test::waitUntil(holds, std::chrono::seconds(120));
}

// A folder holding a Windows program ("MZ") named sv.exe, as the working directory where
// the start finds it, and a bin folder first on PATH for the stand-in wine.
class WineHelperPipe : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/dk-wine-pipe-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
        ASSERT_EQ(::getcwd(m_oldDir, sizeof m_oldDir), m_oldDir);
        ASSERT_EQ(::chdir(m_dir.c_str()), 0);
        ASSERT_EQ(::mkdir((m_dir + "/bin").c_str(), 0755), 0);
        std::ofstream(m_dir + "/sv.exe", std::ios::binary) << test::windowsProgramBytes();
        ASSERT_EQ(::chmod((m_dir + "/sv.exe").c_str(), 0755), 0);
        m_target = m_dir + "/Odd \xff\xfe\n name %20.smc";
        std::ofstream(m_target) << "not a game";
        m_oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        ASSERT_EQ(::setenv("PATH", (m_dir + "/bin:" + m_oldPath).c_str(), 1), 0);
    }

    void TearDown() override
    {
        wine::endHelper();
        for (const std::string& pid : linesOf(readText(m_dir + "/starts")))
            ::kill(std::atoi(pid.c_str()), SIGKILL);
        ::setenv("PATH", m_oldPath.c_str(), 1);
        ASSERT_EQ(::chdir(m_oldDir), 0);
        [[maybe_unused]] const int removed = std::system(("rm -rf '" + m_dir + "'").c_str());
    }

    // The stand-in for wine: records its pid and items, then does what `reading` says
    // with its standard input.
    void standInWine(const std::string& reading)
    {
        const std::string script = m_dir + "/bin/wine";
        std::ofstream(script) << "#!/bin/sh\n"
                              << "echo $$ >>'" << m_dir << "/starts'\n"
                              << "echo \"$@\" >>'" << m_dir << "/items'\n"
                              << reading << "\n";
        ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    }

    ToolCommand click() const
    {
        ToolCommand command;
        command.program = "sv.exe";
        command.sources = {m_target, true, 3, m_dir + "/saves \n"};
        return command;
    }

    std::string request() const
    {
        return wineStartRequest({m_dir + "/sv.exe", "sv.exe", click().sources});
    }

    // Requests of some kilobytes, as long paths make them: a few fill the pipe.
    void useLongTarget()
    {
        std::string name;
        for (int i = 0; i < 200; ++i)
            name += "\xc3\xa9"; // six bytes each, encoded
        m_target = m_dir + "/" + name + " " + std::string(1000, 'x') + ".smc";
        std::ofstream(m_target) << "not a game";
    }

    std::size_t starts() const { return linesOf(readText(m_dir + "/starts")).size(); }

    std::string m_dir, m_target, m_oldPath;
    char m_oldDir[4096] = {};
};

TEST_F(WineHelperPipe, EveryClickReachesTheOneHelperByteForByteAndItsEndEndsTheHelper)
{
    standInWine("cat >>'" + m_dir + "/requests'; echo ended >'" + m_dir + "/ended'");
    for (int i = 0; i < 3; ++i)
        startToolCommand(click(), osHost);
    wine::endHelper(); // as the program's end closes the pipe
    ASSERT_TRUE(waitUntil([&] { return ::access((m_dir + "/ended").c_str(), F_OK) == 0; }))
        << "the helper did not end with its pipe";
    EXPECT_EQ(starts(), 1u) << "each click started a helper";
    EXPECT_EQ(readText(m_dir + "/requests"), request() + request() + request());
    const std::string items = readText(m_dir + "/items");
    EXPECT_NE(items.find("/dunekite-wine-start.exe --serve\n"), std::string::npos) << items;
}

TEST_F(WineHelperPipe, AHelperThatEndedIsReplacedForTheNextClick)
{
    standInWine("IFS= read -r line; printf '%s\\n' \"$line\" >>'" + m_dir + "/requests'");
    startToolCommand(click(), osHost);
    ASSERT_TRUE(waitUntil([&] { return !readText(m_dir + "/requests").empty(); }));
    // Once it has ended (a zombie, or reaped), the next click must not write into nothing.
    const std::string first = linesOf(readText(m_dir + "/starts")).at(0);
    ASSERT_TRUE(waitUntil([&] { return hasEnded(first); }));

    startToolCommand(click(), osHost);
    ASSERT_TRUE(waitUntil([&] { return linesOf(readText(m_dir + "/requests")).size() == 2; }))
        << "the second click reached no helper";
    EXPECT_EQ(starts(), 2u);
    EXPECT_EQ(readText(m_dir + "/requests"), request() + request());
}

// A stopped helper (SIGSTOP, as a debugger or a full disk does) reads nothing: its pipe
// fills, and the clicks that follow wait, in order, without a click waiting for it.
TEST_F(WineHelperPipe, EveryClickWhileTheHelperIsStoppedReachesItOnceItGoesOn)
{
    useLongTarget();
    standInWine("exec cat >>'" + m_dir + "/requests'");
    startToolCommand(click(), osHost);
    ASSERT_TRUE(waitUntil([&] { return starts() == 1; }));
    const pid_t helper = std::atoi(linesOf(readText(m_dir + "/starts")).at(0).c_str());
    ASSERT_TRUE(waitUntil([&] { return readText(m_dir + "/requests") == request(); }));
    ASSERT_EQ(::kill(helper, SIGSTOP), 0);
    ASSERT_TRUE(waitUntil([&] { return test::processState(helper) == 'T'; }));

    constexpr int kClicks = 200; // far more than the pipe holds
    for (int i = 0; i < kClicks; ++i)
        ASSERT_NO_THROW(startToolCommand(click(), osHost)) << "click " << i;
    EXPECT_GE(wine::waitingDescriptor(), 0) << "the pipe took every click: nothing waited";
    ASSERT_EQ(::kill(helper, SIGCONT), 0);
    std::string expected;
    for (int i = 0; i <= kClicks; ++i)
        expected += request();
    EXPECT_TRUE(waitUntil([&] {
        EXPECT_FALSE(osHost.takeStartNews().failure);
        return readText(m_dir + "/requests").size() >= expected.size();
    }));
    EXPECT_EQ(readText(m_dir + "/requests"), expected);
    EXPECT_EQ(wine::waitingDescriptor(), -1);
    EXPECT_EQ(starts(), 1u);
}

TEST_F(WineHelperPipe, WhatAHelperThatDiedLeftUnreadGoesToTheNextInOrder)
{
    useLongTarget();
    // The first reads one request and then nothing; the next reads all.
    standInWine("if [ \"$(wc -l <'" + m_dir +
                "/starts')\" -eq 1 ]; then IFS= read -r line; "
                "printf '%s\\n' \"$line\" >>'" +
                m_dir +
                "/requests'; exec sleep 60; fi; "
                "exec cat >>'" +
                m_dir + "/requests'");
    startToolCommand(click(), osHost);
    ASSERT_TRUE(waitUntil([&] { return readText(m_dir + "/requests") == request(); }));
    constexpr int kClicks = 100;
    for (int i = 0; i < kClicks; ++i)
        ASSERT_NO_THROW(startToolCommand(click(), osHost)) << "click " << i;
    const pid_t first = std::atoi(linesOf(readText(m_dir + "/starts")).at(0).c_str());
    ASSERT_EQ(::kill(first, SIGKILL), 0);

    std::string expected;
    for (int i = 0; i <= kClicks; ++i)
        expected += request();
    EXPECT_TRUE(waitUntil([&] {
        EXPECT_FALSE(osHost.takeStartNews().failure);
        return readText(m_dir + "/requests").size() >= expected.size();
    }));
    EXPECT_EQ(readText(m_dir + "/requests"), expected) << "a click was lost or came twice";
    EXPECT_EQ(starts(), 2u);
}

// Wine that cannot use its prefix prints why and ends before it reads a request: the
// click's start failed, in Wine's words. A helper made ready beforehand that ended so is
// not a failed start of its own.
TEST_F(WineHelperPipe, AHelperThatEndsAtOnceFailsTheClickInWinesWords)
{
    const std::string words = "wine: cannot use directory /home/u/.wine : Not a directory";
    standInWine("echo 'it looks like wine32 is missing' >&2; echo '" + words + "' >&2; exit 1");
    osHost.prepareWineStart([] { return firstWineTool({"sv.exe"}, osHost); });
    ASSERT_TRUE(waitUntil([&] { return starts() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return hasEnded(linesOf(readText(m_dir + "/starts")).at(0)); }));

    startToolCommand(click(), osHost);
    std::vector<WineFailed> failures;
    ASSERT_TRUE(waitUntil([&] {
        if (std::optional<WineFailed> failure = osHost.takeStartNews().failure)
            failures.push_back(std::move(*failure));
        return wine::reportDescriptor() < 0 && starts() == 2;
    }));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].tool, "sv.exe");
    EXPECT_FALSE(failures[0].notReading);
    EXPECT_NE(failures[0].printed.find(words), std::string::npos) << failures[0].printed;
}

// A helper that takes nothing for ever: the clicks wait up to a bound, and the one past
// it is said.
TEST_F(WineHelperPipe, TheClicksWaitingForAStoppedHelperHaveABound)
{
    useLongTarget();
    standInWine("exec sleep 60"); // reads nothing
    int clicks = 0;
    std::optional<WineFailed> refused;
    const std::size_t most = WineRequestQueue::kMostWaiting / request().size() + 1000;
    for (; clicks < static_cast<int>(most) && !refused; ++clicks) {
        try {
            startToolCommand(click(), osHost);
        } catch (const WineFailed& failed) {
            refused = failed;
        }
    }
    ASSERT_TRUE(refused) << "no bound after " << clicks << " clicks";
    EXPECT_TRUE(refused->notReading);
    EXPECT_EQ(refused->tool, "sv.exe");
    EXPECT_GT(static_cast<std::size_t>(clicks), WineRequestQueue::kMostWaiting / request().size());
    EXPECT_EQ(starts(), 1u);
}

TEST_F(WineHelperPipe, AWindowsToolWithoutTheExecutableBitIsFoundAndGoesThroughWine)
{
    standInWine("cat >>'" + m_dir + "/requests'");
    ASSERT_EQ(::chmod((m_dir + "/sv.exe").c_str(), 0644), 0);
    EXPECT_NO_THROW(startToolCommand(click(), osHost));
    EXPECT_TRUE(waitUntil([&] { return readText(m_dir + "/requests") == request(); }));
}

// Without the bit, only a Windows program is a tool: anything else is not found, as
// before, and says nothing of Wine.
TEST_F(WineHelperPipe, AnyOtherToolWithoutTheExecutableBitIsNotFound)
{
    standInWine("cat >>'" + m_dir + "/requests'");
    for (const char* content : {"#!/bin/sh\n", "M", ""}) {
        std::ofstream(m_dir + "/sv.exe", std::ios::binary) << content;
        ASSERT_EQ(::chmod((m_dir + "/sv.exe").c_str(), 0644), 0);
        try {
            startToolCommand(click(), osHost);
            ADD_FAILURE() << "started " << content;
        } catch (const WineMissing&) {
            ADD_FAILURE() << "taken for a Windows program: " << content;
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find("cannot find sv.exe"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(starts(), 0u);
}

TEST_F(WineHelperPipe, WithoutWineOnPathTheStartSaysWhatIsMissing)
{
    ASSERT_EQ(::setenv("PATH", (m_dir + "/bin").c_str(), 1), 0); // no wine in it
    try {
        startToolCommand(click(), osHost);
        ADD_FAILURE() << "started without wine";
    } catch (const WineMissing& missing) {
        EXPECT_EQ(missing.tool, "sv.exe");
        EXPECT_TRUE(missing.noWine);
        EXPECT_FALSE(missing.noHelper);
    }
}

TEST_F(WineHelperPipe, WithoutTheHelperTheStartSaysWhatIsMissing)
{
    standInWine("cat >>'" + m_dir + "/requests'");
    try {
        wine::sendRequest("sv.exe", request(), m_dir + "/bin", "");
        ADD_FAILURE() << "started without the helper";
    } catch (const WineMissing& missing) {
        EXPECT_EQ(missing.tool, "sv.exe");
        EXPECT_FALSE(missing.noWine);
        EXPECT_TRUE(missing.noHelper);
    }
    EXPECT_EQ(starts(), 0u);
}

// Made ready once the window is shown, where a tool found is a Windows program: the first
// click then finds the helper running and starts no other.
TEST_F(WineHelperPipe, APreparedStartStartsTheHelperTheFirstClickUses)
{
    standInWine("cat >>'" + m_dir + "/requests'");
    osHost.prepareWineStart([] { return firstWineTool({"tmv.exe", "sv.exe"}, osHost); });
    ASSERT_TRUE(waitUntil([&] { return starts() == 1; })) << "no helper was started beforehand";
    osHost.prepareWineStart(
        [] { return firstWineTool({"sv.exe"}, osHost); }); // one is running: no other
    startToolCommand(click(), osHost);
    ASSERT_TRUE(waitUntil([&] { return readText(m_dir + "/requests") == request(); }));
    EXPECT_EQ(starts(), 1u);
}

// A run whose tools are not Windows programs, or are not there, never starts Wine.
TEST_F(WineHelperPipe, NoHelperIsPreparedWhereNoToolFoundIsAWindowsProgram)
{
    standInWine("cat >>'" + m_dir + "/requests'");
    std::ofstream(m_dir + "/sv.exe", std::ios::binary) << "#!/bin/sh\n";
    osHost.prepareWineStart([] {
        return firstWineTool({"sv.exe", "bgmapper.exe", "tmv.exe"}, osHost);
    });
    EXPECT_EQ(wine::reportDescriptor(), -1) << "a helper was started";
    // Without wine, nothing either, and nothing is said: the click will.
    std::ofstream(m_dir + "/sv.exe", std::ios::binary) << test::windowsProgramBytes();
    ASSERT_EQ(::setenv("PATH", (m_dir + "/bin").c_str(), 1), 0);
    ::unlink((m_dir + "/bin/wine").c_str());
    EXPECT_NO_THROW(osHost.prepareWineStart([] { return firstWineTool({"sv.exe"}, osHost); }));
    EXPECT_EQ(wine::reportDescriptor(), -1);
    EXPECT_EQ(starts(), 0u);
}

TEST_F(WineHelperPipe, WhatTheHelperReportsComesBackLineByLineUntilItEnds)
{
    standInWine("printf '%s\\n' 'refused sv.exe /a%20b /A%20B'; IFS= read -r line; printf 'refu'; "
                "sleep 0.2; printf 'sed tmv.exe /c /C\\n'");
    startToolCommand(click(), osHost);
    std::vector<std::string> reports;
    ASSERT_TRUE(waitUntil([&] {
        for (std::string& report : osHost.takeStartNews().reports)
            reports.push_back(std::move(report));
        return wine::reportDescriptor() < 0;
    })) << "the end of the reports never came";
    EXPECT_EQ(reports,
              (std::vector<std::string>{"refused sv.exe /a%20b /A%20B", "refused tmv.exe /c /C"}));
}

} // namespace
} // namespace dk
