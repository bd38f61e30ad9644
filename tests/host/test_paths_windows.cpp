#include "host/paths.h"

#include <gtest/gtest.h>

namespace dk::paths {
namespace {

struct JoinCase
{
    const char* directory;
    const char* name;
    const char* joined;
};

TEST(WindowsPaths, JoinPutsOneBackslashBetweenAndNoneAfterARoot)
{
    const JoinCase cases[] = {
        {"C:\\", "GAME.SMC", "C:\\GAME.SMC"},
        {"C:\\ROMS", "GAME.SMC", "C:\\ROMS\\GAME.SMC"},
        {"C:\\Some Long Dir", "Some Long Name.smc", "C:\\Some Long Dir\\Some Long Name.smc"},
        {"C:\\ROMS", "", "C:\\ROMS\\"},
        {"C:\\", "", "C:\\"},
    };
    for (const JoinCase& c : cases)
        EXPECT_EQ(join(c.directory, c.name), c.joined) << c.directory << " + " << c.name;
}

TEST(WindowsPaths, DriveRootsAreThreeCharacters)
{
    EXPECT_TRUE(isRoot("C:\\"));
    EXPECT_FALSE(isRoot("C:"));
    EXPECT_FALSE(isRoot("C:\\ROMS"));
    EXPECT_FALSE(isRoot("/"));
    EXPECT_TRUE(isAbsolute("d:\\x"));
    EXPECT_FALSE(isAbsolute("ROMS\\GAME.SMC"));
    EXPECT_EQ(withoutTrailingSeparator("C:"), "C:\\");
    EXPECT_EQ(withoutTrailingSeparator("C:\\"), "C:\\");
    EXPECT_EQ(withoutTrailingSeparator("C:\\ROMS\\\\"), "C:\\ROMS");
}

TEST(WindowsPaths, TheRootIsTheDriveLetterColonAndBackslash)
{
    EXPECT_EQ(rootLength("C:\\ROMS"), 3u);
    EXPECT_EQ(rootLength("C:\\"), 3u);
    EXPECT_EQ(rootLength("C:"), 2u);
    EXPECT_EQ(rootLength("\\ROMS"), 0u);
    EXPECT_EQ(rootLength("ROMS"), 0u);
    EXPECT_EQ(rootOf("d:\\ROMS\\SNES"), "d:\\");
    EXPECT_EQ(rootOf("C:"), "C:\\");
    EXPECT_EQ(rootOf("ROMS"), "");
}

TEST(WindowsPaths, ChainAndLastComponent)
{
    EXPECT_EQ(chain("C:\\A\\B C"), (std::vector<std::string>{"C:\\", "C:\\A", "C:\\A\\B C"}));
    EXPECT_EQ(chain("C:\\"), (std::vector<std::string>{"C:\\"}));
    EXPECT_EQ(lastComponent("C:\\ROMS\\GAME.SMC"), "GAME.SMC");
    EXPECT_EQ(lastComponent("C:\\"), "C:\\");
}

TEST(WindowsPaths, VolumeIsTheDriveAbove)
{
    const std::vector<std::string> roots = {"C:\\", "D:\\"};
    EXPECT_EQ(volumeOf("D:\\ROMS", roots), "D:\\");
    EXPECT_EQ(volumeOf("C:\\", roots), "C:\\");
    EXPECT_EQ(volumeOf("E:\\X", roots), "");
}

} // namespace
} // namespace dk::paths
