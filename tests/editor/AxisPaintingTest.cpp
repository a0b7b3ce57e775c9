#include "editor/Axis.h"
#include "tests/support/RenderSupport.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour tickColour{0xffff0000};
const juce::Colour textColour{0xff0000ff};

struct AxisPainting : ::testing::Test
{
    AxisPainting()
    {
        axis.setColour(Axis::lineColourId, tickColour);
        axis.setColour(Axis::textColourId, textColour);
    }

    juce::Image render() { return axis.createComponentSnapshot(axis.getLocalBounds(), true, 1.0f); }

    // Bounding box of the pixels that differ between two renders of the same size.
    static juce::Rectangle<int> differences(const juce::Image& a, const juce::Image& b)
    {
        juce::Rectangle<int> box;
        bool any = false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                {
                    const juce::Rectangle<int> pixel(x, y, 1, 1);
                    box = any ? box.getUnion(pixel) : pixel;
                    any = true;
                }
        return box;
    }

    static bool hasColourIn(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        area = area.getIntersection(image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = image.getPixelAt(x, y);
                if (pixel.getAlpha() > 60 && pixel.withAlpha(1.0f) == colour)
                    return true;
            }
        return false;
    }

    Axis axis;
};
} // namespace

TEST_F(AxisPainting, BottomTicksHangFromTheTopEdgeAtTheInsetMarkerPositions)
{
    axis.setPlacement(AxisPlacement::bottom);
    axis.setSize(334, 40); // 300 pixels between the insets
    axis.setValueRange({-5.0, 0.0});
    const auto image = render();
    for (const float p : axis.getCurrentMarkerPositions())
    {
        const int x = static_cast<int>(p * 300.0f + 17.0f);
        SCOPED_TRACE(x);
        EXPECT_TRUE(hasColourIn(image, {x - 1, 0, 3, 6}, tickColour));
        // The text sits below the tick, centred on it.
        EXPECT_TRUE(hasColourIn(image, {x - 15, 6, 30, 12}, textColour));
    }
    EXPECT_FALSE(hasColourIn(image, {0, 0, 15, 6}, tickColour));
}

TEST_F(AxisPainting, LeftTicksPointInwardFromTheRightEdgeWithPositionsGrowingUpward)
{
    axis.setPlacement(AxisPlacement::left);
    axis.setSize(60, 334);
    axis.setValueRange({-5.0, 0.0});
    const auto image = render();
    const int bottomY = 334 - 17, topY = 17;
    EXPECT_TRUE(hasColourIn(image, {54, bottomY - 1, 6, 3}, tickColour));
    EXPECT_TRUE(hasColourIn(image, {54, topY - 1, 6, 3}, tickColour));
    EXPECT_FALSE(hasColourIn(image, {0, 0, 52, 334}, tickColour));
    // Texts end just left of the ticks.
    EXPECT_TRUE(hasColourIn(image, {20, bottomY - 6, 32, 12}, textColour));
}

TEST_F(AxisPainting, TitlesStandWhereTheirPlacementPutsThem)
{
    struct Case
    {
        AxisPlacement placement;
        int width, height;
        juce::Rectangle<int> area; // where the title's pixels must lie
    };
    const Case cases[] = {
        // Along the left edge, reading upward, centred on the height, its baseline 12 pixels from
        // the left.
        {AxisPlacement::left, 60, 300, {0, 100, 14, 100}},
        // Along the right edge, its baseline 12 pixels from the right and the letters inward of it.
        {AxisPlacement::right, 60, 300, {36, 100, 14, 100}},
        // Centred, baseline 12 pixels above the bottom.
        {AxisPlacement::bottom, 300, 60, {100, 34, 100, 17}},
        // Centred, baseline trunc(12 * 1.6) = 19 pixels from the top.
        {AxisPlacement::top, 300, 60, {100, 6, 100, 17}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.placement));
        axis.setPlacement(c.placement);
        axis.setSize(c.width, c.height);
        axis.setValueRange({0.0, 1.0});
        axis.setLabelText({});
        const auto without = render();
        axis.setLabelText("Level");
        const auto with = render();
        const auto box = differences(without, with);
        EXPECT_FALSE(box.isEmpty());
        EXPECT_TRUE(c.area.contains(box)) << box.toString() << " outside " << c.area.toString();
    }
}

TEST_F(AxisPainting, AnAxisWhoseEndDoesNotExceedItsStartPaintsNothing)
{
    axis.setSize(60, 300);
    axis.setLabelText("Density");
    axis.setMode(AxisMode::custom);
    axis.setCustomMarkers({{"a", 0.5f}});
    for (const vesk::types::Range<double> range : {vesk::types::Range<double>{2.0, 1.0}, {1.0, 1.0}})
    {
        axis.setValueRange(range);
        EXPECT_TRUE(render_support::isBlank(render()));
    }
    axis.setValueRange({1.0, 2.0});
    EXPECT_FALSE(render_support::isBlank(render()));
}
