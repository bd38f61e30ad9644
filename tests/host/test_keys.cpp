#include "host/keys.h"

#include <gtest/gtest.h>

namespace dk::keys {
namespace {

TEST(Keys, CaretHoldsCtrlForTheNextKey)
{
    const std::vector<Keystroke> strokes = parse("^p");
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].key, 'p');
    EXPECT_TRUE(strokes[0].ctrl);
    EXPECT_FALSE(strokes[0].shift);
    EXPECT_FALSE(strokes[0].alt);
}

TEST(Keys, ModifiersApplyToOneKeyOnly)
{
    const std::vector<Keystroke> strokes = parse("+%ab^");
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_TRUE(strokes[0].shift && strokes[0].alt && !strokes[0].ctrl);
    EXPECT_EQ(strokes[0].key, 'a');
    EXPECT_FALSE(strokes[1].shift || strokes[1].alt || strokes[1].ctrl);
    EXPECT_EQ(strokes[1].key, 'b');
}

} // namespace
} // namespace dk::keys
