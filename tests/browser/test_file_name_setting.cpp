#include "browser/file_name_setting.h"
#include "host/paths.h"

#include <gtest/gtest.h>

namespace dk {
namespace {

// A text written the POSIX way, in the host's form: on Windows "/" is the root of C:
// and every other "/" a backslash.
std::string onHost(std::string_view text)
{
    std::string host;
    if (paths::separator != '/' && !text.empty() && text.front() == '/')
        host = "C:";
    for (const char c : text)
        host += c == '/' ? paths::separator : c;
    return host;
}

struct Case
{
    const char* setting;
    const char* currentPath;
    bool hasDirectory;
    const char* directory;
    const char* pattern;
};

TEST(FileNameSetting, SplitsDirectoryAndPattern)
{
    const Case cases[] = {
        // Pattern only.
        {"*.smc", "/roms", false, "", "*.smc"},
        {"*.*  ", "/roms", false, "", "*.*"},
        {"*.*   - All Files", "/roms", false, "", "*.*   - All Files"},
        {"*.smc;*.sfc", "/roms", false, "", "*.smc;*.sfc"},
        // Directory part plus pattern.
        {"/roms/*.SMC", "/home", true, "/roms", "*.SMC"},
        {"/my roms/*.smc  ", "/home", true, "/my roms", "*.smc"},
        {"/*.smc", "/home", true, "/", "*.smc"},
        {"snes/*.smc", "/roms", true, "/roms/snes", "*.smc"},
        {"../*.fig", "/roms/snes", true, "/roms", "*.fig"},
        {"/a//b/./c/../*.fig", "/home", true, "/a/b", "*.fig"},
        {"/../*.smc", "/home", true, "/", "*.smc"},
        // Directory alone: the pattern stays.
        {"/roms/", "/home", true, "/roms", ""},
        {"/", "/home", true, "/", ""},
        {"/roms/  ", "/home", true, "/roms", ""},
        // Bare name: neither moves.
        {"GAME.SMC", "/roms", false, "", ""},
        {"/roms/GAME.SMC", "/home", true, "/roms", ""},
        {"", "/roms", false, "", ""},
        {"   ", "/roms", false, "", ""},
        // A relative part with nothing to be taken from names no directory.
        {"snes/*.smc", "", true, "", "*.smc"},
    };
    for (const Case& c : cases) {
        const FileNameSetting split =
            splitFileNameSetting(onHost(c.setting), onHost(c.currentPath));
        EXPECT_EQ(split.hasDirectory, c.hasDirectory) << '"' << c.setting << '"';
        EXPECT_EQ(split.directory, onHost(c.directory)) << '"' << c.setting << '"';
        EXPECT_EQ(split.pattern, c.pattern) << '"' << c.setting << '"';
    }
}

} // namespace
} // namespace dk
