#include "os.h"
#include "wine_start_items.h"

#include <gtest/gtest.h>

namespace dk {
namespace {

TEST(WineStartItems, EveryByteSurvivesTheWayThroughAsPlainAscii)
{
    std::string everyByte;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    const std::string encoded = percentEncode(everyByte);
    for (const char c : encoded) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '_' || c == '-' ||
                           c == '%';
        // Goes through unsigned char first, so that a byte from 128 up is not printed as a
        // negative number where char is signed.
        EXPECT_TRUE(plain) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    }
    EXPECT_EQ(percentDecode(encoded), everyByte);
    // A blank is byte 0x20 and "%" is 0x25. The percent sign must be encoded too, or decoding
    // could not tell it from the start of an escape.
    EXPECT_EQ(percentEncode("/roms/my game 100%.smc"), "/roms/my%20game%20100%25.smc");
}

TEST(WineStartItems, ARequestComesBackAsItWasSent)
{
    const WineStart sent{"/opt/zembrot tools/sv.exe",
                         "sv.exe",
                         {"/home/u/ROM Images/Some Long Name \xff.smc", true, 3, "C:\\ZSNES\\"}};
    const std::vector<std::string> items = wineStartItems(sent);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[3], "1");
    EXPECT_EQ(items[4], "3");

    const WineStart got = parseWineStartItems(items);
    EXPECT_EQ(got.toolPath, sent.toolPath);
    EXPECT_EQ(got.program, sent.program);
    EXPECT_EQ(got.sources.ShortTarget, sent.sources.ShortTarget);
    EXPECT_TRUE(got.sources.withPalette);
    EXPECT_EQ(got.sources.slotPosition, 3);
    EXPECT_EQ(got.sources.SaveStateDir, sent.sources.SaveStateDir);

    const WineStart plain = parseWineStartItems(wineStartItems({"/t/tmv.exe", "tmv.exe", {}}));
    EXPECT_EQ(plain.sources.ShortTarget, "");
    EXPECT_FALSE(plain.sources.withPalette);
    EXPECT_EQ(plain.sources.slotPosition, -1);
}

TEST(WineStartItems, ItemsItCannotHaveMadeAreRefused)
{
    // The order is tool path, program, target, palette flag, slot and save directory. This list is
    // valid, so each case below fails through the one item it replaces.
    const std::vector<std::string> good = {"/t/sv.exe", "sv.exe", "/x", "0", "-1", ""};
    EXPECT_NO_THROW(parseWineStartItems(good));

    struct Case
    {
        std::size_t item;
        std::string text;
    };
    // Items 0, 2 and 5 get escapes that are cut short or not hexadecimal. The flag refuses "yes"
    // and an empty text. The slot refuses an empty text, a number with something after it, and one
    // too large even for 64 bits.
    for (const Case& bad : std::vector<Case>{{0, "/t/%4"},
                                             {2, "%zz"},
                                             {5, "%"},
                                             {3, "yes"},
                                             {3, ""},
                                             {4, ""},
                                             {4, "3x"},
                                             {4, "99999999999999999999"}}) {
        std::vector<std::string> items = good;
        items[bad.item] = bad.text;
        EXPECT_THROW(parseWineStartItems(items), HostError) << bad.item << ": " << bad.text;
    }
    EXPECT_THROW(parseWineStartItems({}), HostError);
    std::vector<std::string> tooMany = good;
    tooMany.push_back("");
    EXPECT_THROW(parseWineStartItems(tooMany), HostError);
}

} // namespace
} // namespace dk
