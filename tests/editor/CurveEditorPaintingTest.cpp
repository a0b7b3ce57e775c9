/*
 * Checks what CurveEditor paints by rendering snapshots of a 101 x 51 display and reading their
 * pixels. It covers background and outline, grid lines from attached axes, curve strokes and
 * fills, handle shapes, guides, selection outlines, labels and hover brightening. It also covers
 * the theme's inner shadow, non-finite inputs and curves replaced from another thread during
 * painting. The fixture fixes the editor's colours and uses a plain LookAndFeel_V4, so pixel
 * values do not depend on a theme. Expectations compare exact pixels, pixels within a tolerance
 * through render_support, or whole images.
 */
#include "editor/CurveEditor.h"
#include "tests/editor/SyntheticMouse.h"
#include "tests/support/RenderSupport.h"
#include "themes/DarkTheme.h"
#include "themes/SteelTheme.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <set>
#include <thread>

namespace
{
const juce::Colour background{0xff000000};
const juce::Colour outline{0xff808080};
const juce::Colour grid{0xff00ff00};
const juce::Colour handleText{0xffffffff};
const juce::Colour red{0xffff0000};
const juce::Colour blue{0xff0000ff};

// A display of 101 x 51 pixels, so X(nx) = 100 nx + 1 and Y(ny) = 50 (1 - ny) + 1, with colours of
// its own whatever the look-and-feel.
struct CurveEditorPainting : ::testing::Test
{
    CurveEditorPainting()
    {
        display.setSize(101, 51);
        display.setColour(CurveEditor::backgroundColourId, background);
        display.setColour(CurveEditor::outlineColourId, outline);
        display.setColour(CurveEditor::gridColourId, grid);
        display.setColour(CurveEditor::handleTextColourId, handleText);
        display.setLookAndFeel(&plainLook);
    }
    // Detaches plainLook so the display holds no look-and-feel pointer while the fixture's members
    // are torn down.
    ~CurveEditorPainting() override { display.setLookAndFeel(nullptr); }

    // Clipped to the display at scale 1, so image pixel (x, y) is component pixel (x, y), as the X
    // and Y formulas assume.
    juce::Image render() { return display.createComponentSnapshot(display.getLocalBounds(), true, 1.0f); }

    static CurveEditor::Handle handle(float x, float y, float size, int shape, juce::Colour colour)
    {
        CurveEditor::Handle h;
        h.x = x;
        h.y = y;
        h.size = size;
        h.shape = shape;
        h.rotation = 0;
        h.colour = colour;
        return h;
    }

    // Assumes both images have the same size; collects the index of every row that has any
    // differing pixel.
    static std::set<int> rowsThatDiffer(const juce::Image& a, const juce::Image& b)
    {
        std::set<int> rows;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    rows.insert(y);
        return rows;
    }

    // The default tolerance of 8 lets anti-aliased pixels still match their intended colour.
    static bool near(const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 8)
    {
        return render_support::near(image.getPixelAt(x, y), expected, tolerance);
    }

    juce::LookAndFeel_V4 plainLook; // not a theme: no shadow
    CurveEditor display;
};
} // namespace

TEST_F(CurveEditorPainting, ANewDisplayIs320By200)
{
    // A freshly constructed editor, separate from the fixture's resized display.
    EXPECT_EQ(CurveEditor().getBounds(), juce::Rectangle<int>(0, 0, 320, 200));
}

TEST_F(CurveEditorPainting, WithoutAxesItShowsBackgroundAndOutlineAndNoGrid)
{
    const auto image = render();
    // The midpoints of the four edges carry the outline colour; every pixel inside columns 1 to 99
    // and rows 1 to 49 must be background.
    for (const juce::Point<int> edge : {juce::Point<int>{0, 25}, {100, 25}, {50, 0}, {50, 50}})
        EXPECT_TRUE(near(image, edge.x, edge.y, outline)) << edge.toString();
    for (int y = 1; y < 50; ++y)
        for (int x = 1; x < 100; ++x)
            ASSERT_EQ(image.getPixelAt(x, y), background) << x << ", " << y;
}

TEST_F(CurveEditorPainting, GridLinesLieAtTheMarkerPositionsOfTheAttachedAxes)
{
    // The axis's own size plays no part here; only its marker positions are compared.
    Axis density;
    density.setSize(40, 300);
    density.setValueRange({-5.0, 0.0}); // markers every 0.1
    const auto bare = render();
    display.attachVerticalAxis(&density);
    // Rows that differ from the bare render are taken to be grid lines.
    const auto rows = rowsThatDiffer(bare, render());

    std::set<int> expected;
    for (const float p : density.getCurrentMarkerPositions())
    {
        const float y = 50.0f * (1.0f - p) + 1.0f; // a 0.5-pixel line touches the rows beside y
        // For p = 0.5, y = 26, and the allowed rows are floor(25.75) = 25 and floor(26.25) = 26.
        expected.insert(static_cast<int>(std::floor(y - 0.25f)));
        expected.insert(static_cast<int>(std::floor(y + 0.25f)));
    }
    // p = 0 gives y = 51, whose lower row 51 lies past the last row, 50.
    expected.erase(51); // below the display
    for (const int row : rows)
        EXPECT_EQ(expected.count(row), 1u) << "unexpected grid row " << row;
    // Requiring at least ten changed rows keeps the check from passing on a display with no grid.
    EXPECT_GE(rows.size(), 10u);

    Axis level;
    level.setPlacement(AxisPlacement::bottom);
    level.setSize(300, 30);
    level.setMode(AxisMode::decibel);
    level.setValueRange({-1.0, 1.0});
    display.attachHorizontalAxis(&level);
    const auto image = render();
    // The decibel axis has its minus-infinity marker in the middle: a column at X(0.5) = 51.
    EXPECT_GT(image.getPixelAt(51, 23).getGreen(), 0); // row 23 lies between two grid rows
    // Column 45 on the same row stays background, so no vertical line crosses there.
    EXPECT_EQ(image.getPixelAt(45, 23), background);
}

TEST_F(CurveEditorPainting, ATwoPointCurveRunsFromTheLeftEdgeToTheRightEdge)
{
    // Two values give points at x 0 and 1, so the stroke spans the full width; the fill is
    // transparent, so only the line shows.
    display.setCurve(1, Curve({0.5f, 0.5f}, red, juce::Colours::transparentBlack, 2.0f));
    const auto image = render();
    for (const int x : {1, 50, 99}) // Y(0.5) = 26: a 2-pixel line covers rows 25 and 26
    {
        EXPECT_TRUE(near(image, x, 25, red)) << x;
        EXPECT_TRUE(near(image, x, 26, red)) << x;
    }
    // Rows 10 and 40 stay background because a curve without fill colours nothing above or below
    // its line.
    EXPECT_EQ(image.getPixelAt(50, 10), background);
    EXPECT_EQ(image.getPixelAt(50, 40), background);
}

TEST_F(CurveEditorPainting, ACurveOfOneValueIsStoredButNotDrawn)
{
    const auto empty = render();
    // A single value gives one point, which leaves nothing to connect.
    display.setCurve(1, Curve({0.5f}, red, blue, 2.0f));
    EXPECT_TRUE(render_support::samePixels(empty, render()));
}

TEST_F(CurveEditorPainting, TheFillClosesOnTheBaselineAndCoversTheStroke)
{
    // With a fill baseline of 0, the fill closes at Y(0) = 51, so it spans from row 26 to the
    // bottom and covers the stroke's lower row.
    display.setCurve(1, Curve({0.5f, 0.5f}, red, blue, 2.0f));
    const auto image = render();
    EXPECT_TRUE(near(image, 50, 25, red));  // stroke above the curve's level
    EXPECT_TRUE(near(image, 50, 26, blue)); // fill painted over the stroke's lower half
    EXPECT_TRUE(near(image, 50, 45, blue));
    EXPECT_EQ(image.getPixelAt(50, 10), background);
}

TEST_F(CurveEditorPainting, MiddlePointsAreDrawnWhereTheyLie)
{
    // A peak in the middle: high at X(0.5) = 51, low at both edges.
    display.setCurve(1, Curve({0.0f, 1.0f, 0.0f}, juce::Colours::transparentBlack, blue, 1.0f));
    // The ends sit at Y(0) = 51 and the peak at (51, 1); at x = 10 the rising edge is near y = 51
    // - 50 * 9/50 = 42, so (10,5) lies above the fill.
    const auto image = render();
    EXPECT_TRUE(near(image, 51, 5, blue));
    EXPECT_EQ(image.getPixelAt(10, 5), background);
    EXPECT_EQ(image.getPixelAt(90, 5), background);
}

TEST_F(CurveEditorPainting, AHandleAtTheTopHasItsCentreOnRowOne)
{
    display.setHandle(1, handle(0.5f, 1.0f, 10.0f, CurveEditor::square, red)); // rows -4 .. 6
    const auto image = render();
    for (int y = 1; y <= 5; ++y)
        EXPECT_TRUE(near(image, 51, y, red)) << y;
    // Row 7 lies past the square's last row, 6.
    EXPECT_EQ(image.getPixelAt(51, 7), background);
    // Column 44 lies left of the square's columns, 46 to 56.
    EXPECT_EQ(image.getPixelAt(44, 3), background);
}

TEST_F(CurveEditorPainting, GuideLinesCrossTheWholeDisplayInTheHandleColour)
{
    auto guided = handle(0.5f, 0.5f, 4.0f, CurveEditor::circle, red);
    guided.flags = CurveEditor::drawHorizontalLine | CurveEditor::drawVerticalLine | 0x100;
    display.setHandle(1, guided);
    const auto image = render(); // lines at x = 51 and y = 26, 1 pixel wide
    for (const int x : {2, 20, 98})
        EXPECT_GT(image.getPixelAt(x, 25).getRed() + image.getPixelAt(x, 26).getRed(), 200) << x;
    for (const int y : {2, 40, 49})
        EXPECT_GT(image.getPixelAt(50, y).getRed() + image.getPixelAt(51, y).getRed(), 200) << y;
    // (20,10) lies on neither guide line and outside the 4-pixel circle.
    EXPECT_EQ(image.getPixelAt(20, 10), background);
}

TEST_F(CurveEditorPainting, SelectedHandlesGetAWhiteOutlineAndLabelsTheTextColour)
{
    display.setHandle(1, handle(0.5f, 0.5f, 20.0f, CurveEditor::square, blue)); // (41..61, 16..36)
    const auto plain = render();
    auto selected = handle(0.5f, 0.5f, 20.0f, CurveEditor::square, blue);
    selected.selected = true;
    display.setHandle(1, selected);
    const auto outlined = render();
    // Row 15 is just above the 20-pixel square; only the selected version draws its outline there.
    EXPECT_EQ(plain.getPixelAt(51, 15), background);
    EXPECT_TRUE(near(outlined, 51, 15, juce::Colours::white, 40));
    EXPECT_TRUE(near(outlined, 51, 26, blue)); // the fill covers the inner half of the outline

    auto labelled = handle(0.5f, 0.5f, 20.0f, CurveEditor::square, blue);
    labelled.label = "M";
    display.setHandle(1, labelled);
    const auto withLabel = render();
    int whitePixels = 0;
    // Blue has no red, so pixels in the square with red above 128 come from the white label text.
    for (int y = 16; y < 36; ++y)
        for (int x = 41; x < 61; ++x)
            whitePixels += withLabel.getPixelAt(x, y).getRed() > 128 ? 1 : 0;
    EXPECT_GT(whitePixels, 10);
}

TEST_F(CurveEditorPainting, TheHandleUnderThePointerIsBrightenedUntilThePointerMovesElsewhere)
{
    const juce::Colour colour{0xff804000};
    display.setHandle(1, handle(0.5f, 0.5f, 10.0f, CurveEditor::square, colour));
    EXPECT_TRUE(near(render(), 51, 26, colour));

    display.mouseMove(synthetic_mouse::event(display, juce::Point<int>{51, 26}));
    EXPECT_TRUE(near(render(), 51, 26, colour.brighter(0.5f)));
    display.mouseExit(synthetic_mouse::event(display, juce::Point<int>{200, 26}));
    // Hover survives mouseExit and ends only when a move lands off the handle, at (5,5).
    EXPECT_TRUE(near(render(), 51, 26, colour.brighter(0.5f)));
    display.mouseMove(synthetic_mouse::event(display, juce::Point<int>{5, 5}));
    EXPECT_TRUE(near(render(), 51, 26, colour));
}

TEST_F(CurveEditorPainting, OnlyAThemeWithAShadowColourDrawsTheInnerShadow)
{
    display.setColour(CurveEditor::backgroundColourId, juce::Colours::white);
    const auto plain = render();
    // The plain look-and-feel draws no shadow, so the corner keeps the background colour.
    EXPECT_EQ(plain.getPixelAt(2, 2), juce::Colours::white);

    SteelTheme steel; // transparent shadow
    display.setLookAndFeel(&steel);
    // SteelTheme's shadow colour is transparent, so the image stays unchanged.
    EXPECT_TRUE(render_support::samePixels(plain, render()));

    DarkTheme dark;
    display.setLookAndFeel(&dark);
    const auto shaded = render();
    // Restored before dark and steel, locals that are destroyed at the end of the test body,
    // before the fixture's destructor runs.
    display.setLookAndFeel(&plainLook);
    EXPECT_LT(shaded.getPixelAt(2, 20).getRed(), 250);                              // left strip
    EXPECT_LT(shaded.getPixelAt(50, 2).getRed(), 250);                              // top strip
    // The corner is darker than the left strip because the left and top shadows overlap there.
    EXPECT_LT(shaded.getPixelAt(2, 2).getRed(), shaded.getPixelAt(2, 20).getRed()); // both in the corner
    EXPECT_EQ(shaded.getPixelAt(50, 20), juce::Colours::white);
}

TEST_F(CurveEditorPainting, NonFiniteValuesAreDrawnSafely)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A NaN level is drawn at 0: the fill's edge drops to the bottom in the middle.
    display.setCurve(1, Curve({0.5f, nan, 0.5f}, juce::Colours::transparentBlack, blue, 1.0f));
    display.setCurve(2, Curve({inf, -inf}, red, juce::Colours::transparentBlack, nan));
    display.setHandle(1, handle(nan, 0.5f, 10.0f, CurveEditor::square, red));
    display.setHandle(2, handle(0.5f, 0.5f, inf, CurveEditor::circle, red));
    const auto image = render();
    // Between X(0) = 1 at level 0.5 and X(0.5) = 51 at level 0, the edge at x = 30 lies near y =
    // 26 + 25 * 29/50 = 40.5, so (30,45) is filled; at x = 51 the edge is at Y(0) = 51, so (51,45)
    // is not.
    EXPECT_TRUE(near(image, 30, 45, blue));
    EXPECT_EQ(image.getPixelAt(51, 45), background);
    // The handle with NaN x is drawn at X(0) = 1, and with size 10 its square reaches column 3 on
    // row 26.
    EXPECT_TRUE(near(image, 3, 26, red)); // the NaN-positioned handle at the left edge
    // (60,10) staying background shows that the circle of infinite size does not cover the
    // display.
    EXPECT_EQ(image.getPixelAt(60, 10), background);
}

TEST_F(CurveEditorPainting, CurvesMayBeReplacedFromAnotherThreadWhileItPaints)
{
    std::atomic<bool> done{false};
    std::thread writer(
        [this, &done]
        {
            // Every round varies the length, from 64 to 70 values, and the curve id, from 0 to 2,
            // so painting meets replaced curves of different sizes.
            for (int i = 0; !done.load(); ++i)
            {
                juce::Array<float> values;
                for (int k = 0; k < 64 + i % 7; ++k)
                    values.add(static_cast<float>((k + i) % 10) / 10.0f);
                display.setCurve(i % 3, Curve(values, red, blue, 1.0f));
            }
        });
    // Thirty renders on the test thread overlap the writer's calls to setCurve.
    for (int frame = 0; frame < 30; ++frame)
        render();
    // The writer is stopped and joined before the final render, so that render sees a settled set
    // of curves.
    done = true;
    writer.join();
    // Whatever was stored last is drawn.
    EXPECT_FALSE(render_support::isBlank(render()));
}
