#include "launcher/start_notice_texts.h"

#include <gtest/gtest.h>

namespace dk {
namespace {

// Where to put DOSBox, in the order it is looked for, with the one place that needs no
// installer first.
TEST(StartNoticeTexts, DosBoxGoesBesideDuneKiteOrWhereItsInstallerPutsIt)
{
    EXPECT_EQ(
        dosBoxAdvice(),
        "64-bit Windows cannot run it itself; starting it needs DOSBox (DOSBox 0.74-3, DOSBox "
        "Staging or DOSBox-X). Put DOSBox.exe beside dunekite.exe, or install DOSBox where "
        "its installer puts it, or put its folder on PATH.");
}

} // namespace
} // namespace dk
