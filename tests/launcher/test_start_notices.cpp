#include "host/os.h"
#include "launcher/start_notice_texts.h"
#include "launcher/start_notices.h"
#include "launcher/tool_start.h"
#include "launcher/wine_start_items.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace dk {
namespace {

TEST(StartNotices, MissingWineIsToldOnceARunNamingTheToolAndHowToGetIt)
{
    StartNotices notices;
    EXPECT_EQ(notices.forFailedStart(WineMissing("sv.exe", true, false)),
              "sv.exe is a Windows program. Starting it needs Wine: sudo apt install wine");
    // The other clicks of the run stay silent, whichever tool and whatever is missing.
    EXPECT_EQ(notices.forFailedStart(WineMissing("sv.exe", true, false)), std::nullopt);
    EXPECT_EQ(notices.forFailedStart(WineMissing("tmv.exe", false, true)), std::nullopt);
}

TEST(StartNotices, AMissingHelperIsToldWithWhereItBelongsAndWhatProvidesIt)
{
    StartNotices notices;
    const std::optional<std::string> text =
        notices.forFailedStart(WineMissing("bgmapper.exe", false, true));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("bgmapper.exe is a Windows program.", 0), 0u) << *text;
    EXPECT_NE(text->find("dunekite-wine-start.exe"), std::string::npos) << *text;
    EXPECT_NE(text->find("beside dunekite"), std::string::npos) << *text;
    EXPECT_NE(text->find("package"), std::string::npos) << *text;
    EXPECT_EQ(text->find("apt install wine"), std::string::npos) << *text;

    StartNotices both;
    const std::optional<std::string> bothText =
        both.forFailedStart(WineMissing("sv.exe", true, true));
    ASSERT_TRUE(bothText);
    EXPECT_NE(bothText->find("sudo apt install wine"), std::string::npos) << *bothText;
    EXPECT_NE(bothText->find("dunekite-wine-start.exe"), std::string::npos) << *bothText;
}

// A tool that is not there, or any other failed start, stays silent and does not use up
// the one notice of the run.
TEST(StartNotices, AnyOtherFailedStartIsSilent)
{
    StartNotices notices;
    EXPECT_EQ(notices.forFailedStart(HostError("cannot find sv.exe")), std::nullopt);
    EXPECT_EQ(notices.forFailedStart(std::runtime_error("anything")), std::nullopt);
    EXPECT_TRUE(notices.forFailedStart(WineMissing("sv.exe", true, false)));
}

// The host's own words for getting DOSBox: test_start_notice_texts_*.
TEST(StartNotices, NoDosBoxIsToldOnceARunNamingTheToolWhereItIsLookedForAndHowToGetIt)
{
    StartNotices notices;
    EXPECT_EQ(notices.forFailedStart(DosBoxMissing("sv.exe")),
              "sv.exe is a DOS program. " + dosBoxAdvice());
    EXPECT_EQ(notices.forFailedStart(DosBoxMissing("sv.exe")), std::nullopt);
    EXPECT_EQ(notices.forFailedStart(DosBoxMissing("tmv.exe")), std::nullopt);
}

TEST(StartNotices, NoThirtyTwoBitWineIsToldOnceARunWithHowToAddIt)
{
    StartNotices notices;
    EXPECT_EQ(notices.forFailedStart(Wine32Missing("bgmapper.exe")),
              "bgmapper.exe is a 16-bit Windows program. Wine starts it only with its 32-bit "
              "part, which is not installed: sudo dpkg --add-architecture i386 && sudo apt "
              "update && sudo apt install wine wine32:i386");
    EXPECT_EQ(notices.forFailedStart(Wine32Missing("bgmapper.exe")), std::nullopt);
}

TEST(StartNotices, NoSixteenBitLayerIsToldOnceARunNamingOtvdm)
{
    StartNotices notices;
    EXPECT_EQ(notices.forFailedStart(SixteenBitLayerMissing("bgmapper.exe")),
              "bgmapper.exe is a 16-bit Windows program. 64-bit Windows cannot run it without a "
              "16-bit layer such as otvdm.");
    EXPECT_EQ(notices.forFailedStart(SixteenBitLayerMissing("bgmapper.exe")), std::nullopt);
    EXPECT_EQ(notices.forFailedStart(SixteenBitLayerMissing("sv.exe")), std::nullopt);
}

TEST(StartNotices, AFolderOutOfDosBoxsReachIsToldEveryTimeNamingIt)
{
    StartNotices notices;
    const std::string text =
        "sv.exe was not started: with no file selected it would be handed the folder\n"
        "E:\\Games\\SNES\nwhich DOSBox could reach only through a link, and that drive "
        "makes none. Select a file in the folder instead.";
    EXPECT_EQ(notices.forFailedStart(FolderOutOfReach("sv.exe", "E:\\Games\\SNES")), text);
    EXPECT_EQ(notices.forFailedStart(FolderOutOfReach("sv.exe", "E:\\Games\\SNES")), text);
    EXPECT_EQ(notices.forFailedStart(DosBoxMissing("sv.exe")).has_value(), true);
}

// Each thing missing is told once, whatever was told before; the Wine box names no DOS
// program.
TEST(StartNotices, EachMissingThingIsToldOnceOfItsOwn)
{
    StartNotices notices;
    const std::optional<std::string> wine =
        notices.forFailedStart(WineMissing("tmv.exe", true, false));
    ASSERT_TRUE(wine);
    EXPECT_EQ(wine->find("DOS"), std::string::npos) << *wine;
    EXPECT_TRUE(notices.forFailedStart(DosBoxMissing("sv.exe")));
    EXPECT_TRUE(notices.forFailedStart(Wine32Missing("bgmapper.exe")));
    EXPECT_TRUE(notices.forFailedStart(SixteenBitLayerMissing("bgmapper.exe")));
    EXPECT_FALSE(notices.forFailedStart(WineMissing("tmv.exe", true, false)));
    EXPECT_FALSE(notices.forFailedStart(DosBoxMissing("sv.exe")));
    EXPECT_FALSE(notices.forFailedStart(Wine32Missing("bgmapper.exe")));
    EXPECT_FALSE(notices.forFailedStart(SixteenBitLayerMissing("bgmapper.exe")));
    // A file that is no program stays silent.
    EXPECT_FALSE(notices.forFailedStart(HostError("cannot start sv.exe: no program")));
}

// Wine that cannot use its prefix says why in lines of its own, after whatever else it
// printed (the wrapper's notice of a missing 32-bit part, warnings).
TEST(StartNotices, WineEndingAtOnceIsToldOnceARunInWinesOwnWords)
{
    StartNotices notices;
    const std::string printed = "it looks like wine32 is missing, you should install it.\n"
                                "wine: chdir to /home/u/gone/pfx : No such file or directory\n";
    EXPECT_EQ(notices.forFailedStart(WineFailed("sv.exe", printed, false)),
              "sv.exe is a Windows program, and Wine ended before it could start it. Wine "
              "said:\n\nwine: chdir to /home/u/gone/pfx : No such file or directory");
    EXPECT_EQ(notices.forFailedStart(WineFailed("tmv.exe", printed, false)), std::nullopt);
    EXPECT_EQ(notices.forFailedStart(WineFailed("sv.exe", {}, true)), std::nullopt);
    // Its own notice: what is missing is told apart.
    EXPECT_TRUE(notices.forFailedStart(WineMissing("sv.exe", true, false)));
}

struct WordsCase
{
    const char* name;
    const char* printed;
    const char* told; // after "... could not start it."
};

class WinesWords : public testing::TestWithParam<WordsCase>
{
};

TEST_P(WinesWords, AreTheLinesThatSayWhy)
{
    const std::optional<std::string> text =
        StartNotices().forFailedStart(WineFailed("sv.exe", GetParam().printed, false));
    ASSERT_TRUE(text);
    const std::string lead =
        "sv.exe is a Windows program, and Wine ended before it could start it.";
    ASSERT_EQ(text->rfind(lead, 0), 0u) << *text;
    EXPECT_EQ(text->substr(lead.size()), GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(
    Printed, WinesWords,
    testing::Values(
        WordsCase{"nothing", "", " Wine did not say why."},
        WordsCase{"only_other_lines", "first\r\n\nsecond\n", " Wine said:\n\nfirst\nsecond"},
        WordsCase{"two_own_lines",
                  "fixme:x\nwine: could not open working directory\nwine: could not load "
                  "kernel32.dll, status c0000135\n",
                  " Wine said:\n\nwine: could not open working directory\nwine: could not load "
                  "kernel32.dll, status c0000135"},
        WordsCase{"not_owned", "wine: '/home/u/.wine' is not owned by you",
                  " Wine said:\n\nwine: '/home/u/.wine' is not owned by you"},
        WordsCase{"many_lines", "a\nb\nc\nd\ne\nf\ng\nh\n", " Wine said:\n\nc\nd\ne\nf\ng\nh"}),
    [](const testing::TestParamInfo<WordsCase>& row) { return row.param.name; });

TEST(StartNotices, AHelperThatStoppedTakingRequestsIsToldOnce)
{
    StartNotices notices;
    const std::optional<std::string> text =
        notices.forFailedStart(WineFailed("bgmapper.exe", {}, true));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("bgmapper.exe was not started: Wine has stopped", 0), 0u) << *text;
    EXPECT_EQ(notices.forFailedStart(WineFailed("bgmapper.exe", {}, true)), std::nullopt);
}

TEST(StartNotices, ARefusedHandOverIsToldEveryTimeNamingTheFileAndWhy)
{
    const StartNotices notices;
    const std::string report =
        wineRefusalReport({"sv.exe", {{"/roms/Game Long Name.smc", "/roms/GAME LONG NAME.SMC"}}});
    const std::optional<std::string> text = notices.forReport(report.substr(0, report.size() - 1));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("sv.exe was not started", 0), 0u) << *text;
    EXPECT_NE(text->find("\n/roms/Game Long Name.smc\n"), std::string::npos) << *text;
    EXPECT_NE(text->find("only in case"), std::string::npos) << *text;
    EXPECT_NE(text->find("/roms/GAME LONG NAME.SMC"), std::string::npos) << *text;
    EXPECT_EQ(notices.forReport(report.substr(0, report.size() - 1)), text);
}

// Wine ignores the case of every letter, not only of ASCII ones: an accented name and its
// capitals clash just as plain ones do, even where the capital takes other bytes (Ⱥ is
// two, ⱥ three); an accent that is missing is another name, not another case.
TEST(StartNotices, LettersBeyondAsciiClashByCaseButNotByAccent)
{
    const StartNotices notices;
    struct Row
    {
        std::string meant;
        std::string winesFile;
        bool onlyInCase;
    };
    const Row rows[] = {
        {"/roms/\xC3\xA9t\xC3\xA9.smc", "/roms/\xC3\x89T\xC3\x89.SMC", true}, // été, ÉTÉ
        {"/roms/\xE2\xB1\xA5.smc", "/roms/\xC8\xBA.SMC", true},               // ⱥ, Ⱥ
        {"/roms/\xC3\xA9t\xC3\xA9.smc", "/roms/ETE.SMC", false},              // été, ETE
    };
    for (const Row& row : rows) {
        const std::string report = wineRefusalReport({"sv.exe", {{row.meant, row.winesFile}}});
        const std::optional<std::string> text =
            notices.forReport(report.substr(0, report.size() - 1));
        ASSERT_TRUE(text) << row.meant;
        EXPECT_EQ(text->find("only in case") != std::string::npos, row.onlyInCase) << *text;
        EXPECT_NE(text->find(row.winesFile), std::string::npos) << *text;
    }
}

TEST(StartNotices, ARefusalForAnotherReasonDoesNotBlameTheCase)
{
    const StartNotices notices;
    const std::string report =
        wineRefusalReport({"tmv.exe", {{"/roms/a.smc", "/elsewhere/a.smc"}, {"/roms/b", ""}}});
    const std::optional<std::string> text = notices.forReport(report.substr(0, report.size() - 1));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find("only in case"), std::string::npos) << *text;
    EXPECT_NE(text->find("/roms/a.smc\ncannot be handed over: Wine takes another file for it:\n"
                         "/elsewhere/a.smc"),
              std::string::npos)
        << *text;
    EXPECT_NE(text->find("/roms/b\ncannot be handed over: Wine names no file for it."),
              std::string::npos)
        << *text;
}

TEST(StartNotices, ALineTheHelperCannotHaveWrittenIsSilent)
{
    const StartNotices notices;
    EXPECT_EQ(notices.forReport(""), std::nullopt);
    EXPECT_EQ(notices.forReport("fixme:ntdll: something"), std::nullopt);
}

} // namespace
} // namespace dk
