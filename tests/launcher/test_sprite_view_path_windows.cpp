#include "host/os.h"
#include "host/paths.h"
#include "launcher/command_line.h"
#include "launcher/palette.h"
#include "tests/support/windows/short_form.h"
#include "tests/support/windows/temp_dir.h"

#include <gtest/gtest.h>

namespace dk {
namespace {

// The Sprite View click without its widgets: target path, short form, palette and
// command line, on a real long name.
TEST(SpriteViewPath, ShortFormCarriesThroughPaletteAndCommandLine)
{
    test::TempDir temp;
    const std::string directory = temp.makeDirectories("Super Nintendo ROM Images");
    temp.writeFile("Super Nintendo ROM Images\\Some Long Name.smc");

    const std::string TargetPath = paths::join(directory, "Some Long Name.smc");
    const std::string ShortTarget = test::shortFileName(TargetPath);
    ASSERT_TRUE(test::isShortPath(ShortTarget)) << ShortTarget;
    EXPECT_EQ(test::longPathOf(ShortTarget), test::longPathOf(TargetPath));

    const std::string shortName = paths::lastComponent(ShortTarget);
    ASSERT_EQ(shortName.substr(shortName.size() - 4), ".SMC");
    const PaletteSource palette = derivePalette(ShortTarget, 9, "C:\\ZSNES");
    const std::string expectedPalette =
        "C:\\ZSNES\\" + shortName.substr(0, shortName.size() - 4) + ".zs9";
    EXPECT_EQ(palette.PaletteFile, expectedPalette);

    EXPECT_EQ(spriteViewerCommand(ShortTarget, true, palette.PaletteFile).commandLine,
              "sv.exe " + ShortTarget + " -p " + expectedPalette);
    EXPECT_EQ(spriteViewerCommand(ShortTarget, false, palette.PaletteFile).commandLine,
              "sv.exe " + ShortTarget);
}

} // namespace
} // namespace dk
