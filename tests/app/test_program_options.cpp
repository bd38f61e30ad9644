// The options every GNU program answers, and "--" that ends them.
#include "app/program_options.h"

#include <gtest/gtest.h>

namespace {

using Arguments = std::vector<std::string>;

TEST(ProgramOptions, HelpAndVersionAreAnsweredWhereverTheyStandBeforeTheEnd)
{
    for (const Arguments& arguments :
         {Arguments{"--help"}, Arguments{"GAME.SMC", "--help"}, Arguments{"--help", "--version"}}) {
        const std::optional<std::string> answer = dk::optionAnswer(arguments);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->rfind("Usage: dunekite [PATH]\n", 0), 0u) << *answer;
        EXPECT_NE(answer->find("--version"), std::string::npos);
        EXPECT_EQ(answer->back(), '\n');
    }
    const std::optional<std::string> version = dk::optionAnswer({"--version"});
    ASSERT_TRUE(version);
    EXPECT_EQ(version->rfind(std::string("dunekite (DuneKite Larkspan Edition) ") +
                                 DUNEKITE_VERSION + "\n",
                             0),
              0u)
        << *version;
    EXPECT_NE(version->find("GPLv3+"), std::string::npos);
}

TEST(ProgramOptions, PathsAndWhatFollowsTheEndAreNoOptions)
{
    EXPECT_FALSE(dk::optionAnswer({}));
    EXPECT_FALSE(dk::optionAnswer({"GAME.SMC"}));
    EXPECT_FALSE(dk::optionAnswer({"--", "--help"}));
    EXPECT_FALSE(dk::optionAnswer({"-help"}));
    EXPECT_EQ(dk::withoutOptionsEnd({"--", "--help"}), Arguments{"--help"});
    EXPECT_EQ(dk::withoutOptionsEnd({"GAME.SMC", "--"}), (Arguments{"GAME.SMC", "--"}));
}

} // namespace
