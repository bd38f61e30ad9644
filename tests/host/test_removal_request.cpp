#include "host/removal_request.h"

#include <gtest/gtest.h>

#include <string>

namespace dk {
namespace {

#ifdef _WIN32
const char* const kFolder = "C:\\Users\\ana\\Games\\DK12AB34";
#else
const char* const kFolder = "/home/ana/Games/DK12AB34";
#endif

// The entries of a DOS start as the plan makes them, names and contents of any bytes.
RemovalRequest aStart()
{
    return {kFolder,
            {{FolderEntry::Kind::file, "stdout.txt", ""},
             {FolderEntry::Kind::file, "dunekite.conf", "# line\n\0 and a NUL"},
             {FolderEntry::Kind::folder, "D", ""},
             {FolderEntry::Kind::fileLink, "D/SUPERMAR.SMC",
              std::string("/roms/Super Mario [!] 100% \"q\" \xe3\x82\xb2\xff.smc")},
             {FolderEntry::Kind::folderLink, "C", "/tools"}}};
}

TEST(RemovalRequest, ComesBackAsItWent)
{
    EXPECT_EQ(decodeRemoval(encodeRemoval(aStart())), aStart());
    const RemovalRequest none{kFolder, {}};
    EXPECT_EQ(decodeRemoval(encodeRemoval(none)), none);
}

TEST(RemovalRequest, APieceOrMoreIsNone)
{
    const std::string whole = encodeRemoval(aStart());
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(decodeRemoval(std::string_view(whole).substr(0, cut))) << cut;
    EXPECT_FALSE(decodeRemoval(whole + "x"));
    EXPECT_FALSE(decodeRemoval(whole + whole));
}

// Whatever the request says, what goes is inside its folder.
TEST(RemovalRequest, NamesLeavingTheFolderAreRefused)
{
    for (const char* name : {"", "..", "D/../..", "..\\x", "D//X", "./C", "C:\\x", "/etc",
                             "\\x", "D/"}) {
        RemovalRequest request = aStart();
        request.made[2].name = name;
        EXPECT_FALSE(decodeRemoval(encodeRemoval(request))) << name;
    }
    RemovalRequest relative = aStart();
    relative.folder = "DK12AB34";
    EXPECT_FALSE(decodeRemoval(encodeRemoval(relative)));
}

TEST(RemovalRequest, AnUnknownKindIsRefused)
{
    std::string bytes = encodeRemoval({kFolder, {{FolderEntry::Kind::file, "A", ""}}});
    // The kind byte follows the folder's frame and the entry frame's own header.
    const std::size_t kindAt = 5 + std::string(kFolder).size() + 5;
    ASSERT_EQ(bytes[kindAt], static_cast<char>(FolderEntry::Kind::file));
    bytes[kindAt] = 4;
    EXPECT_FALSE(decodeRemoval(bytes));
}

} // namespace
} // namespace dk
