#include "launcher/start_notice_texts.h"

#include <gtest/gtest.h>

namespace dk {
namespace {

TEST(StartNoticeTexts, DosBoxIsLookedForOnPathAndComesFromApt)
{
    EXPECT_EQ(dosBoxAdvice(), "Starting it needs DOSBox, which DuneKite looks for on PATH as "
                              "dosbox, dosbox-x and dosbox-staging: sudo apt install dosbox");
}

} // namespace
} // namespace dk
