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

TEST(Paths, JoinPutsOneSeparatorBetween)
{
    const JoinCase cases[] = {
        {"/", "GAME.SMC", "/GAME.SMC"},
        {"/ab", "GAME.SMC", "/ab/GAME.SMC"},
        {"/roms/", "GAME.SMC", "/roms/GAME.SMC"},
        {"/roms", "", "/roms/"},
        {"/", "", "/"},
    };
    for (const JoinCase& c : cases)
        EXPECT_EQ(join(c.directory, c.name), c.joined) << c.directory << " + " << c.name;
}

TEST(Paths, ChainRunsFromTheRootDown)
{
    EXPECT_EQ(chain("/"), (std::vector<std::string>{"/"}));
    EXPECT_EQ(chain("/a/b c"), (std::vector<std::string>{"/", "/a", "/a/b c"}));
    EXPECT_TRUE(chain("relative/dir").empty());
}

TEST(Paths, TheRootIsTheLeadingSlash)
{
    EXPECT_EQ(rootLength("/roms"), 1u);
    EXPECT_EQ(rootLength("/"), 1u);
    EXPECT_EQ(rootLength("roms/"), 0u);
    EXPECT_EQ(rootLength(""), 0u);
    EXPECT_EQ(rootOf("/roms/snes"), "/");
    EXPECT_EQ(rootOf("roms"), "");
}

TEST(Paths, TrailingSeparatorsGoButARootStays)
{
    EXPECT_EQ(withoutTrailingSeparator("/roms//"), "/roms");
    EXPECT_EQ(withoutTrailingSeparator("/"), "/");
    EXPECT_EQ(withoutTrailingSeparator("//"), "/");
}

TEST(Paths, VolumeIsTheLongestMountPointAbove)
{
    const std::vector<std::string> roots = {"/", "/media/usb", "/media/usb2"};
    EXPECT_EQ(volumeOf("/media/usb/roms", roots), "/media/usb");
    EXPECT_EQ(volumeOf("/media/usb2", roots), "/media/usb2");
    EXPECT_EQ(volumeOf("/media/usb22", roots), "/");
    EXPECT_EQ(volumeOf("relative", roots), "");
}

} // namespace
} // namespace dk::paths
