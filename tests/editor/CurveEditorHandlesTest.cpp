/*
 * Checks CurveEditor handles: their defaults, the unit-sized path of each shape, storage by
 * integer id, and how getHandleFromPoint maps a pixel to a handle. Handles hold normalised x and
 * y, which the display turns into pixels on a 101 × 51 component. A square box of the handle's
 * size around each centre decides hits, and the nearest centre wins. NaN and infinite values check
 * how the lookup treats bad coordinates and sizes.
 */
#include "editor/CurveEditor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Sets only position and size; the other fields keep their defaults.
CurveEditor::Handle handleAt(float x, float y, float size)
{
    CurveEditor::Handle handle;
    handle.x = x;
    handle.y = y;
    handle.size = size;
    return handle;
}

// A display of 101 x 51 pixels: x = 100 nx + 1, y = 50 (1 - ny) + 1.
struct CurveEditorHandles : ::testing::Test
{
    CurveEditorHandles() { display.setSize(101, 51); }
    CurveEditor display;
};
} // namespace

TEST(CurveEditorHandle, DefaultsToAHalfTurnedBlackCircleOfNoSize)
{
    const CurveEditor::Handle handle;
    EXPECT_EQ(handle.x, 0.0f);
    EXPECT_EQ(handle.y, 0.0f);
    EXPECT_EQ(handle.size, 0.0f);
    EXPECT_EQ(handle.shape, CurveEditor::circle);
    // Rotation 2 is a half turn.
    EXPECT_EQ(handle.rotation, 2);
    EXPECT_EQ(handle.colour, juce::Colours::black);
    EXPECT_EQ(handle.flags, 0);
    EXPECT_TRUE(handle.label.isEmpty());
    EXPECT_FALSE(handle.selected);
    EXPECT_FALSE(handle.selectable);
}

TEST(CurveEditorHandle, ShapesAreUnitSizedAndTurnInQuarterTurns)
{
    struct Case
    {
        int shape, rotation;
        juce::Point<float> inside, outside;
    };
    // Points are in the path's own unit space around the origin, with y growing downward as on
    // screen.
    const Case cases[] = {
        {CurveEditor::circle, 0, {0.0f, 0.0f}, {0.45f, 0.45f}},
        {CurveEditor::square, 0, {0.45f, 0.45f}, {0.55f, 0.0f}},
        // The triangle points down: wide at the top, a tip at the bottom.
        {CurveEditor::triangle, 0, {-0.4f, -0.2f}, {-0.4f, 0.2f}},
        // Half a turn makes it point up.
        {CurveEditor::triangle, 2, {-0.4f, 0.2f}, {-0.4f, -0.2f}},
        // A quarter turn clockwise on screen makes it point left.
        {CurveEditor::triangle, 1, {0.2f, -0.4f}, {-0.2f, -0.4f}},
        // The tee: a bar along the top and a stem down the middle.
        {CurveEditor::tee, 0, {0.0f, 0.2f}, {0.3f, 0.2f}},
        {CurveEditor::tee, 0, {0.4f, -0.1f}, {0.4f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.shape) + " turned " + juce::String(c.rotation));
        CurveEditor::Handle handle;
        handle.shape = c.shape;
        handle.rotation = c.rotation;
        const auto path = handle.getPath();
        EXPECT_TRUE(path.contains(c.inside));
        EXPECT_FALSE(path.contains(c.outside));
        // The 1.0001 limit leaves room for float rounding in the path bounds.
        EXPECT_LE(path.getBounds().getWidth(), 1.0001f);
        EXPECT_LE(path.getBounds().getHeight(), 1.0001f);
    }
    // noShape and the values 5 and -1, which are outside the known shapes, all give an empty path.
    for (const int nothing : {static_cast<int>(CurveEditor::noShape), 5, -1})
    {
        CurveEditor::Handle handle;
        handle.shape = nothing;
        EXPECT_TRUE(handle.getPath().isEmpty());
    }
}

TEST_F(CurveEditorHandles, AnUnknownIdGivesADefaultHandleAndAStoredOneComesBackAsStored)
{
    // Id 7 is not set yet, so a default handle comes back, recognised by its rotation of 2.
    // Setting the id again replaces the stored handle.
    EXPECT_EQ(display.getHandle(7).rotation, 2);
    auto handle = handleAt(0.25f, 0.75f, 8.0f);
    handle.label = "A";
    display.setHandle(7, handle);
    const auto stored = display.getHandle(7);
    EXPECT_EQ(stored.x, 0.25f);
    EXPECT_EQ(stored.y, 0.75f);
    EXPECT_EQ(stored.label, "A");
    display.setHandle(7, handleAt(0.5f, 0.5f, 8.0f));
    EXPECT_EQ(display.getHandle(7).x, 0.5f);
}

TEST_F(CurveEditorHandles, HitBoxesReachSizePixelsLeftAndUpButStopShortRightAndDown)
{
    // Size 5 at centre (51, 26) hits from 46 to 55 on each axis: size pixels before the centre and
    // size minus one after. So 45 and 56 miss.
    display.setHandle(1, handleAt(0.5f, 0.5f, 5.0f)); // centre (51, 26)
    struct Case
    {
        juce::Point<int> point;
        int expected;
    };
    const Case cases[] = {
        {{51, 26}, 1},  {{46, 26}, 1},  {{51, 21}, 1},  {{46, 21}, 1},  {{55, 30}, 1},
        {{56, 26}, -1}, {{51, 31}, -1}, {{45, 26}, -1}, {{51, 20}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(display.getHandleFromPoint(c.point), c.expected) << c.point.toString();
}

TEST_F(CurveEditorHandles, NormalisedCornersMapOntoTheFirstAndLastPixels)
{
    display.setHandle(1, handleAt(0.0f, 0.0f, 1.0f));  // bottom left: (1, 51)
    display.setHandle(2, handleAt(1.0f, 1.0f, 1.0f));  // top right: (101, 1)
    display.setHandle(3, handleAt(-1.0f, 0.5f, 1.0f)); // outside on the left: (-99, 26)
    display.setHandle(4, handleAt(5.0f, 0.5f, 1.0f));  // held at 2: (201, 26)
    EXPECT_EQ(display.getHandleFromPoint({1, 51}), 1);
    EXPECT_EQ(display.getHandleFromPoint({101, 1}), 2);
    EXPECT_EQ(display.getHandleFromPoint({-99, 26}), 3);
    EXPECT_EQ(display.getHandleFromPoint({201, 26}), 4);
    // Size 1 covers only the centre pixel, so (2, 51) misses handle 1.
    EXPECT_EQ(display.getHandleFromPoint({2, 51}), -1);
}

TEST_F(CurveEditorHandles, TheNearestCentreWinsAndTiesGoToTheFirstInHashOrder)
{
    display.setHandle(2, handleAt(0.5f, 0.5f, 10.0f));
    display.setHandle(1, handleAt(0.5f, 0.5f, 10.0f));
    // Both centres lie at distance 0 from (51, 26). Id 1 wins although it was set second, so
    // setting order does not break the tie.
    EXPECT_EQ(display.getHandleFromPoint({51, 26}), 1);

    display.setHandle(3, handleAt(0.56f, 0.5f, 10.0f)); // centre (57, 26)
    // From (56, 26), handle 3 is 1 pixel away and handle 1 is 5 pixels away. From (53, 26) the
    // distances are 4 and 2.
    EXPECT_EQ(display.getHandleFromPoint({56, 26}), 3);
    EXPECT_EQ(display.getHandleFromPoint({53, 26}), 1);
}

TEST_F(CurveEditorHandles, HandlesOfNoSizeOrWithoutAShapeAreHitOnlyByTheirBox)
{
    display.setHandle(1, handleAt(0.5f, 0.5f, 0.0f));
    // A zero size gives an empty box, so even the centre misses.
    EXPECT_EQ(display.getHandleFromPoint({51, 26}), -1);
    auto invisible = handleAt(0.5f, 0.5f, 4.0f);
    invisible.shape = CurveEditor::noShape;
    display.setHandle(2, invisible);
    // noShape draws nothing, but its 4-pixel box still takes the hit.
    EXPECT_EQ(display.getHandleFromPoint({51, 26}), 2);
}

TEST_F(CurveEditorHandles, NaNCoordinatesCountAsZeroAndHandlesWithoutAFiniteSizeAreNeverHit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    display.setHandle(1, handleAt(nan, 0.5f, 4.0f)); // centre (1, 26)
    // NaN x is taken as 0, putting the centre at x = 1.
    EXPECT_EQ(display.getHandleFromPoint({1, 26}), 1);
    display.setHandle(1, handleAt(0.5f, nan, 4.0f)); // centre (51, 51)
    // NaN y is taken as 0, putting the centre at y = 51, and (51, 50) lies inside its box of size
    // 4.
    EXPECT_EQ(display.getHandleFromPoint({51, 50}), 1);
    display.setHandle(1, handleAt(0.5f, 0.5f, nan));
    display.setHandle(2, handleAt(0.5f, 0.5f, -inf));
    // NaN and negative infinite sizes leave both handles unhittable, even at their shared centre.
    EXPECT_EQ(display.getHandleFromPoint({51, 26}), -1);
}
