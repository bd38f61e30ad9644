#include "info/texts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dk::info {
namespace {

TEST(InfoTexts, AboutIsItsFiveLinesJoinedByLineFeeds)
{
    const std::string expectedStart = "This is a frontend for the utilities By Zembrot.  \n"
                                      "It basically makes it easier for you to load your \n"
                                      "files through windows, without having to type any "
                                      "commands in Dos :)\n"
                                      "\n";
    const std::string about = aboutText();
    ASSERT_EQ(about.substr(0, expectedStart.size()), expectedStart);
    const std::string notice = about.substr(expectedStart.size());
    EXPECT_NE(notice.find("2026"), std::string::npos) << "the authorship notice names its year";
    EXPECT_EQ(notice.find('\n'), std::string::npos);
    EXPECT_FALSE(notice.empty());
}

TEST(InfoTexts, HelpIsItsFiveLinesJoinedByLineFeeds)
{
    EXPECT_EQ(helpText(),
              "Some things to remember, This program must be in the\n"
              "same directory as the Sprite Viewer, BG Mapper and Tile Viewer in order to "
              "function correctly.\n"
              "\n"
              "Remember to edit the dunekite.ini file and tell it where your Zsnes SaveStates "
              "are.  \n"
              "Please remember to only use short filenames in the .ini file as long filenames "
              "will be ignored.");
}

TEST(InfoTexts, LineFeedsOnlyAndNoneAtEitherEnd)
{
    for (const std::string& text : {aboutText(), helpText()}) {
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);
        EXPECT_EQ(text.find('\r'), std::string::npos);
        EXPECT_NE(text.front(), '\n');
        EXPECT_NE(text.back(), '\n');
    }
    EXPECT_STREQ(kAboutTitle, "About DuneKite");
    EXPECT_STREQ(kHelpTitle, "Dunekite Help");
}

} // namespace
} // namespace dk::info
