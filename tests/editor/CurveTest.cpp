/*
 * Checks that Curve spaces its values evenly in x from 0 to 1 and keeps both colours, the
 * thickness and a fill baseline of 0.
 */
#include "editor/Curve.h"

#include <gtest/gtest.h>

TEST(Curve, SpreadsValuesEvenlyFromLeftToRight)
{
    const Curve curve({0.5f, 0.25f, 1.0f}, juce::Colours::red, juce::Colours::blue, 2.0f);
    ASSERT_EQ(curve.points.size(), 3);
    EXPECT_EQ(curve.points[0], juce::Point<float>(0.0f, 0.5f));
    // Three values give x = i / 2, so the middle point has x = 0.5.
    EXPECT_EQ(curve.points[1], juce::Point<float>(0.5f, 0.25f));
    EXPECT_EQ(curve.points[2], juce::Point<float>(1.0f, 1.0f));
    // The line colour is the first colour argument.
    EXPECT_EQ(curve.lineColour, juce::Colours::red);
    EXPECT_EQ(curve.fillColour, juce::Colours::blue);
    EXPECT_EQ(curve.lineThickness, 2.0f);
    EXPECT_EQ(curve.fillBaseline, 0.0f);
}
