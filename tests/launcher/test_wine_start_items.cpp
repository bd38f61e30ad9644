#include "host/os.h"
#include "launcher/wine_start_items.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dk {
namespace {

void expectSameStart(const WineStart& got, const WineStart& sent)
{
    EXPECT_EQ(got.toolPath, sent.toolPath);
    EXPECT_EQ(got.program, sent.program);
    EXPECT_EQ(got.sources.ShortTarget, sent.sources.ShortTarget);
    EXPECT_EQ(got.sources.withPalette, sent.sources.withPalette);
    EXPECT_EQ(got.sources.slotPosition, sent.sources.slotPosition);
    EXPECT_EQ(got.sources.SaveStateDir, sent.sources.SaveStateDir);
}

TEST(WineStartItems, EveryByteSurvivesTheWayThroughAsPlainAscii)
{
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        everyByte += static_cast<char>(byte);
    const std::string encoded = percentEncode(everyByte);
    for (const char c : encoded) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '_' || c == '-' ||
                           c == '%';
        EXPECT_TRUE(plain) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
    }
    EXPECT_EQ(percentDecode(encoded), everyByte);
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

    expectSameStart(parseWineStartItems(items), sent);

    const WineStart plain = parseWineStartItems(wineStartItems({"/t/tmv.exe", "tmv.exe", {}}));
    EXPECT_EQ(plain.sources.ShortTarget, "");
    EXPECT_FALSE(plain.sources.withPalette);
    EXPECT_EQ(plain.sources.slotPosition, -1);
}

TEST(WineStartItems, ItemsItCannotHaveMadeAreRefused)
{
    const std::vector<std::string> good = {"/t/sv.exe", "sv.exe", "/x", "0", "-1", ""};
    EXPECT_NO_THROW(parseWineStartItems(good));

    struct Case
    {
        std::size_t item;
        std::string text;
    };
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

TEST(WineStartRequest, OddBytesStayInOneLineAndComeBackAsTheyWere)
{
    const WineStart sent{
        "/opt/tools \n/sv.exe", "sv.exe", {" Game \xff\xfe\n\r\t%.smc ", true, 9, "/saves/\n"}};
    const std::string request = wineStartRequest(sent);
    ASSERT_EQ(request.back(), '\n');
    EXPECT_EQ(request.find('\n'), request.size() - 1);
    EXPECT_EQ(std::count(request.begin(), request.end(), ' '), 5);

    expectSameStart(parseWineStartRequest(request.substr(0, request.size() - 1)), sent);

    const std::string blank = wineStartRequest({"", "tmv.exe", {}});
    EXPECT_EQ(blank, " tmv.exe  0 -1 \n");
    EXPECT_EQ(parseWineStartRequest(blank.substr(0, blank.size() - 1)).program, "tmv.exe");
    const std::string plain = wineStartRequest({"/t/tmv.exe", "tmv.exe", {}});
    const WineStart empty = parseWineStartRequest(plain.substr(0, plain.size() - 1));
    EXPECT_EQ(empty.sources.ShortTarget, "");
    EXPECT_EQ(empty.sources.SaveStateDir, "");
}

TEST(WineStartRequest, LinesItCannotHaveMadeAreRefused)
{
    for (const std::string line :
         {"", " ", "/t/sv.exe sv.exe /x 0 -1", "/t/sv.exe sv.exe /x 0 -1  ",
          "/t/sv.exe  sv.exe /x 0 -1", "/t/sv.exe sv.exe /x 0 -1 \r", "/t/sv.exe sv.exe /x\t0 -1 "})
        EXPECT_THROW(parseWineStartRequest(line), HostError) << line;
    EXPECT_NO_THROW(parseWineStartRequest("/t/sv.exe sv.exe /x 0 -1 "));
}

TEST(WineRefusalReport, ComesBackAsItWasSentInOneLine)
{
    const WineRefusal sent{"sv.exe",
                           {{"/roms/Roms Folder/sv.exe", "/roms/ROMS FOLDER/sv.exe"},
                            {"/roms/Game \xff\n Name.smc", ""}}};
    const std::string line = wineRefusalReport(sent);
    ASSERT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    ASSERT_EQ(line.back(), '\n');
    const WineRefusal got = parseWineRefusalReport(line.substr(0, line.size() - 1));
    EXPECT_EQ(got.program, sent.program);
    EXPECT_EQ(got.paths, sent.paths);
}

TEST(WineRefusalReport, LinesItCannotHaveMadeAreRefused)
{
    for (const std::string line :
         {"", "refused", "refused sv.exe", "refused sv.exe /a", "refused sv.exe /a /b /c",
          "started sv.exe /a /b", "refused sv.exe /a%2 /b"})
        EXPECT_THROW(parseWineRefusalReport(line), HostError) << line;
}

TEST(WineStartLines, LinesComeWholeWhateverThePieces)
{
    const std::string stream = "one\n\ntwo words\nthree";
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        WineStartLines lines;
        std::vector<std::string> got = lines.take(stream.data(), cut);
        for (std::string& line : lines.take(stream.data() + cut, stream.size() - cut))
            got.push_back(std::move(line));
        EXPECT_EQ(got, (std::vector<std::string>{"one", "", "two words"})) << cut;
        EXPECT_EQ(lines.take("\n", 1), std::vector<std::string>{"three"}) << cut;
    }
}

TEST(WineStartLines, ALineLongerThanAnyRequestIsDroppedWhole)
{
    WineStartLines lines;
    const std::string piece(WineStartLines::kLongestLine / 4 + 1, 'x');
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(lines.take(piece.data(), piece.size()).empty());
    EXPECT_EQ(lines.take("tail\nnext\n", 10), std::vector<std::string>{"next"});
}

} // namespace
} // namespace dk
