// What the start does with a path handed in, and which dunekite.ini it reads, on facts
// held in memory: the same decisions the window follows, without a widget or a file.
#include "app/start_setup.h"
#include "config/configuration_read.h"
#include "host/os.h"
#include "host/paths.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using dk::OpenTarget;
using dk::StartPlan;
using dk::os::PathStatus;

// A place in the host's form: "/" stands for the separator, and a leading "/" for the
// system's root ("/" on POSIX, "C:\" on Windows).
std::string at(std::string text)
{
    // The leading slash is noted before it is erased, because the result needs it at the end.
    // "/games/snes" comes back unchanged where the separator is "/", and as "C:\games\snes" where
    // it is a backslash. An empty text is tested first, since front() may not be called on it, and
    // it stays empty.
    const bool absolute = !text.empty() && text.front() == '/';
    if (absolute)
        text.erase(0, 1);
    for (char& c : text)
        if (c == '/')
            c = dk::paths::separator;
    return absolute ? (dk::paths::separator == '/' ? "/" : "C:\\") + text : text;
}

// A working directory, a program folder and what lies at each path; every other path is
// missing.
class FakeFacts : public dk::StartFacts
{
public:
    FakeFacts()
    {
        file("/games/snes/GAME.SMC");
        file("/games/snes/.hidden.smc", true);
        directory("/games/snes");
        directory("/games");
        directory("/media/usb/roms");
        file("/media/usb/roms/MARIO.SFC");
        file("/games/locked.smc").readable = false;
        paths[at("/games/locked.smc")].problem = "Permission denied";
        file("/opt/dunekite/dunekite.ini");
        file("/games/snes/Some Game.smc");
        // Mode 311: entered, not listed.
        paths[at("/games/unlisted")] = PathStatus{true, false, true, false, "Permission denied"};
        file("/games/unlisted/GAME.SMC");
    }

    // Replaces whatever was recorded at the place and hands back the map's own entry, so a caller
    // can alter single facts. The reference outlives later insertions, as std::map does not move
    // its elements.
    PathStatus& file(const std::string& place, bool hidden = false)
    {
        PathStatus& status = paths[at(place)];
        status = PathStatus{true, true, false, hidden, {}};
        return status;
    }
    void directory(const std::string& place) { paths[at(place)] = PathStatus{true, true, true}; }

    dk::os::WorkingDirectory currentDirectory() override
    {
        if (workingDirectory.empty())
            return {std::nullopt, "the working directory is gone"};
        return {workingDirectory, {}};
    }
    PathStatus pathStatus(const std::string& path) override
    {
        asked.push_back(path);
        // "dunekite.ini" alone is asked for in the working directory.
        const std::string full =
            dk::paths::isAbsolute(path) ? path : dk::paths::join(workingDirectory, path);
        const auto found = paths.find(full);
        if (found != paths.end())
            return found->second;
        return PathStatus{false, false, false, false, "No such file or directory"};
    }
    std::string programDirectory() override { return at("/opt/dunekite"); }

    // Keyed by absolute places in the host's form, as at() makes them.
    std::map<std::string, PathStatus> paths;
    std::string workingDirectory = at("/games");
    std::vector<std::string> asked;
};

// One argument and what the start makes of it. In the rows below, a target and a problem exclude
// each other: std::nullopt goes with true. The name becomes part of the test's name, so it must be
// unique and hold no blanks or punctuation.
struct OpenRow
{
    const char* name;
    std::string argument;
    std::optional<OpenTarget> target;
    bool problem;
};

class OpenPathTest : public ::testing::TestWithParam<OpenRow>
{
};

TEST_P(OpenPathTest, movesTheListsAndSelectsWhatTheFileListShows)
{
    FakeFacts facts;
    const StartPlan plan = dk::planStart({GetParam().argument}, facts);
    EXPECT_EQ(plan.open, GetParam().target);
    if (GetParam().problem) {
        // The message has to quote the argument as it was handed in, not the resolved path:
        // "NONE.SMC" rather than "/games/NONE.SMC". For the empty argument this looks for two
        // quotes side by side.
        EXPECT_NE(plan.problem.find("\"" + GetParam().argument + "\""), std::string::npos)
            << plan.problem;
    } else {
        EXPECT_EQ(plan.problem, "");
    }
}

// Relative rows start from "/games": "../games/./snes/GAME.SMC" goes up to the root, back into
// "games" and on to "/games/snes". The hidden file opens its folder with nothing selected.
INSTANTIATE_TEST_SUITE_P(
    Start, OpenPathTest,
    ::testing::Values(OpenRow{"file", at("/games/snes/GAME.SMC"),
                              OpenTarget{at("/games/snes"), "GAME.SMC"}, false},
                      OpenRow{"directory", at("/games/snes"), OpenTarget{at("/games/snes"), ""},
                              false},
                      OpenRow{"directoryWithTrailingSeparator", at("/games/snes/"),
                              OpenTarget{at("/games/snes"), ""}, false},
                      OpenRow{"relativeFile", at("snes/GAME.SMC"),
                              OpenTarget{at("/games/snes"), "GAME.SMC"}, false},
                      OpenRow{"relativeWithDotDot", at("../games/./snes/GAME.SMC"),
                              OpenTarget{at("/games/snes"), "GAME.SMC"}, false},
                      OpenRow{"relativeDot", ".", OpenTarget{at("/games"), ""}, false},
                      OpenRow{"hiddenFile", at("/games/snes/.hidden.smc"),
                              OpenTarget{at("/games/snes"), ""}, false},
                      OpenRow{"fileOnAnotherMount", at("/media/usb/roms/MARIO.SFC"),
                              OpenTarget{at("/media/usb/roms"), "MARIO.SFC"}, false},
                      OpenRow{"missingFile", at("/games/snes/NONE.SMC"), std::nullopt, true},
                      OpenRow{"missingRelative", "NONE.SMC", std::nullopt, true},
                      OpenRow{"unreadableFile", at("/games/locked.smc"), std::nullopt, true},
                      OpenRow{"empty", "", std::nullopt, true}),
    [](const auto& row) { return std::string(row.param.name); });

// A file:// URI as the host's path would be written in one: "file:///C:/x" on Windows.
std::string uriOf(const std::string& place, const std::string& host = "")
{
    std::string path = at(place);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return "file://" + host + (path.front() == '/' ? "" : "/") + path;
}

struct UriRow
{
    const char* name;
    std::string argument;
    std::optional<OpenTarget> target;
    const char* problem; // a part of the message; empty: none
    std::string named = {};
};

class UriArgumentTest : public ::testing::TestWithParam<UriRow>
{
};

TEST_P(UriArgumentTest, namesTheLocalFileOrIsRefused)
{
    FakeFacts facts;
    const StartPlan plan = dk::planStart({GetParam().argument}, facts);
    EXPECT_EQ(plan.open, GetParam().target);
    if (*GetParam().problem == '\0') {
        EXPECT_EQ(plan.problem, "");
    } else {
        EXPECT_NE(plan.problem.find(GetParam().problem), std::string::npos) << plan.problem;
        // A file that is not there is named as its path; anything else as given.
        const std::string named = GetParam().named.empty() ? GetParam().argument : GetParam().named;
        EXPECT_NE(plan.problem.find("\"" + named + "\""), std::string::npos) << plan.problem;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Start, UriArgumentTest,
    ::testing::Values(
        UriRow{"localFile", uriOf("/games/snes/GAME.SMC"),
               OpenTarget{at("/games/snes"), "GAME.SMC"}, ""},
        UriRow{"localhost", uriOf("/games/snes/GAME.SMC", "LocalHost"),
               OpenTarget{at("/games/snes"), "GAME.SMC"}, ""},
        UriRow{"escapesUndone", uriOf("/games/snes/Some%20Game%2esmc"),
               OpenTarget{at("/games/snes"), "Some Game.smc"}, ""},
        UriRow{"folder", uriOf("/games/snes/"), OpenTarget{at("/games/snes"), ""}, ""},
        UriRow{"anotherHost", uriOf("/games/snes/GAME.SMC", "otherhost"), std::nullopt,
               "another computer (otherhost)"},
        UriRow{"webAddress", "https://example.org/GAME.SMC", std::nullopt, "web address"},
        UriRow{"brokenEscape", uriOf("/games/snes/GAME%2"), std::nullopt, "no file:// address"},
        UriRow{"escapedNul", uriOf("/games/snes/GAME%00.SMC"), std::nullopt, "no file:// address"},
        UriRow{"missingFile", uriOf("/games/NONE.SMC"), std::nullopt, "No such file or directory",
               at("/games/NONE.SMC")}),
    [](const auto& row) { return std::string(row.param.name); });

// A name with a colon but no "//" after it is a name, not an address.
TEST(StartSetup, aNameWithAColonIsAPath)
{
    FakeFacts facts;
    facts.file("/games/notes:1.smc");
    EXPECT_EQ(dk::planStart({"notes:1.smc"}, facts).open,
              (OpenTarget{at("/games"), "notes:1.smc"}));
}

// Readable itself, a file in a folder that cannot be listed would open lists showing
// nothing, and a tool would get the folder: one message names the folder and why.
TEST(StartSetup, aFileInAFolderThatCannotBeListedIsAProblemNamingTheFolder)
{
    FakeFacts facts;
    const StartPlan plan = dk::planStart({at("/games/unlisted/GAME.SMC")}, facts);
    EXPECT_FALSE(plan.open);
    EXPECT_NE(plan.problem.find("\"" + at("/games/unlisted/GAME.SMC") + "\""), std::string::npos)
        << plan.problem;
    EXPECT_NE(plan.problem.find("its folder \"" + at("/games/unlisted") +
                                "\" cannot be listed: Permission denied"),
              std::string::npos)
        << plan.problem;
    // The folder itself opens as any other: it shows what it can.
    EXPECT_EQ(dk::planStart({at("/games/unlisted")}, facts).problem.find("cannot be listed"),
              std::string::npos);
}

TEST(StartSetup, problemNamesThePathAndTheReason)
{
    FakeFacts facts;
    const StartPlan missing = dk::planStart({at("/games/NONE.SMC")}, facts);
    EXPECT_NE(missing.problem.find("\"" + at("/games/NONE.SMC") + "\""), std::string::npos);
    EXPECT_NE(missing.problem.find("No such file or directory"), std::string::npos);
    const StartPlan locked = dk::planStart({at("/games/locked.smc")}, facts);
    EXPECT_NE(locked.problem.find("Permission denied"), std::string::npos);
}

// currentDirectory() throws HostError here; planStart() must turn that into a problem and not let
// it escape.
TEST(StartSetup, relativePathWithoutWorkingDirectoryIsAProblem)
{
    FakeFacts facts;
    facts.workingDirectory.clear();
    const StartPlan plan = dk::planStart({"GAME.SMC"}, facts);
    EXPECT_FALSE(plan.open);
    EXPECT_NE(plan.problem.find("GAME.SMC"), std::string::npos);
}

TEST(StartSetup, theFirstOfSeveralPathsCounts)
{
    FakeFacts facts;
    const StartPlan plan =
        dk::planStart({at("/games/snes/GAME.SMC"), at("/media/usb/roms/MARIO.SFC")}, facts);
    EXPECT_EQ(plan.open, (OpenTarget{at("/games/snes"), "GAME.SMC"}));
    // A good second path does not make up for a bad first one: the plan reports the problem and
    // opens nothing.
    const StartPlan missingFirst =
        dk::planStart({at("/games/NONE.SMC"), at("/games/snes/GAME.SMC")}, facts);
    EXPECT_FALSE(missingFirst.open);
    EXPECT_NE(missingFirst.problem, "");
}

// pathStatus() is not called even for the ini, so the name is returned without checking that such
// a file exists.
TEST(StartSetup, withoutArgumentsNothingIsAskedAndTheWorkingDirectoryIniIsRead)
{
    FakeFacts facts;
    const StartPlan plan = dk::planStart({}, facts);
    EXPECT_EQ(plan.configurationFile, "dunekite.ini");
    EXPECT_FALSE(plan.open);
    EXPECT_EQ(plan.problem, "");
    EXPECT_TRUE(facts.asked.empty());
}

struct IniRow
{
    const char* name;
    bool withArgument;
    bool iniInWorkingDirectory;
    std::string expected;
};

class IniLocationTest : public ::testing::TestWithParam<IniRow>
{
};

TEST_P(IniLocationTest, workingDirectoryFirstProgramFolderOnlyWithAnArgument)
{
    FakeFacts facts;
    if (GetParam().iniInWorkingDirectory)
        facts.file("/games/dunekite.ini");
    std::vector<std::string> arguments;
    if (GetParam().withArgument)
        arguments.push_back(at("/games/snes/GAME.SMC"));
    EXPECT_EQ(dk::planStart(arguments, facts).configurationFile, GetParam().expected);
}

// The program folder holds an ini in all four rows, yet only the last one takes it: an argument
// was given and the working directory has none. The second row shows that a missing ini alone is
// not enough.
INSTANTIATE_TEST_SUITE_P(
    Start, IniLocationTest,
    ::testing::Values(IniRow{"noArgumentIniHere", false, true, "dunekite.ini"},
                      IniRow{"noArgumentNoIniHere", false, false, "dunekite.ini"},
                      IniRow{"argumentIniHere", true, true, "dunekite.ini"},
                      IniRow{"argumentNoIniHere", true, false, at("/opt/dunekite/dunekite.ini")}),
    [](const auto& row) { return std::string(row.param.name); });

// An ini that is there but cannot be read is still the one meant: its warning, not another
// file.
TEST(StartSetup, anUnreadableIniInTheWorkingDirectoryIsStillTheOneRead)
{
    // The ini exists but is not readable, so this fails if the choice is made by readability
    // instead of existence.
    FakeFacts facts;
    facts.file("/games/dunekite.ini").readable = false;
    EXPECT_EQ(dk::planStart({at("/games/snes")}, facts).configurationFile, "dunekite.ini");
}

// Whatever the host says of a root, it is a place to show, never a file in a folder above.
TEST(StartSetup, aRootIsAFolder)
{
    FakeFacts facts;
    // The root is deliberately recorded as a plain file, so the expected result cannot come from
    // the directory flag.
    facts.file("/");
    EXPECT_EQ(dk::planStart({at("/")}, facts).open, (OpenTarget{at("/"), ""}));
}

// Calls the choice directly, because FakeFacts has a fixed program folder and cannot report an
// empty one.
TEST(StartSetup, noProgramFolderKeepsTheWorkingDirectoryName)
{
    EXPECT_EQ(dk::configurationFileName(true, false, ""), "dunekite.ini");
}

} // namespace
