/*
 * Renders the dark theme's control drawing routines into off-screen images and checks their pixels
 * for shape, geometry and colour. The DarkThemeControls fixture owns one theme and one slider that
 * uses it as its look-and-feel. Its helpers draw a horizontal slider over a fixed 160-pixel track,
 * or a button face of a given size, and each test then inspects the resulting image. Colours are
 * classified by two predicates rather than by exact values. Rotary tests turn an angle and a
 * radius into a pixel, with angle 0 pointing up and angles growing clockwise.
 */
#include "tests/support/HeadlessWindow.h"
#include "tests/support/RenderSupport.h"
#include "themes/DarkTheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace render_support;

namespace
{
const juce::Colour highlight(0xffeeac18);

// Accent test: alpha above 150, red above 150, and red exceeding blue by more than 80. The last
// rule forces a saturation above 80 / 255, so no accent pixel can also pass isLightFace.
bool isAmber(juce::Colour c)
{
    return c.getAlpha() > 150 && c.getRed() > 150 && c.getRed() > c.getBlue() + 80;
}

// Pale face test: nearly opaque, brightness over 0.6 and saturation under 0.2. Light greys pass,
// while the accent fails on saturation.
bool isLightFace(juce::Colour c)
{
    return c.getAlpha() > 200 && c.getBrightness() > 0.6f && c.getSaturation() < 0.2f;
}

struct DarkThemeControls : ::testing::Test
{
    // Declared before the slider, so it is constructed before the slider and destroyed after it.
    DarkTheme theme;
    // Components read their colours through their look-and-feel.
    juce::Slider slider{juce::Slider::LinearHorizontal, juce::Slider::NoTextBox};

    void SetUp() override { slider.setLookAndFeel(&theme); }
    // Detaches the theme, so the slider no longer refers to it when the fixture's members are
    // destroyed.
    void TearDown() override { slider.setLookAndFeel(nullptr); }

    // The slider's groove, value bar and thumb, 160 pixels of travel from x = 20 in a 220 × 24 image.
    juce::Image horizontalSlider(float sliderPos)
    {
        return render(220, 24,
                      [&](juce::Graphics& g)
                      {
                          // Background and thumb are drawn onto one image in that order, so the
                          // thumb covers the value bar where they overlap. sliderPos is an
                          // absolute x: 20 is the start of the track and 180 its end.
                          theme.drawLinearSliderBackground(g, 20, 0, 160, 24, sliderPos, 0, 0,
                                                           juce::Slider::LinearHorizontal, slider);
                          theme.drawLinearSliderThumb(g, 20, 0, 160, 24, sliderPos, 0, 0,
                                                      juce::Slider::LinearHorizontal, slider);
                      });
    }

    // Sizes the button to match the image before drawing. over and down pass straight through as
    // the hover and pressed states.
    juce::Image buttonFace(juce::Button& button, int width, int height, juce::Colour colour,
                           bool over = false, bool down = false)
    {
        button.setBounds(0, 0, width, height);
        return render(width, height,
                      [&](juce::Graphics& g) { theme.drawButtonBackground(g, button, colour, over, down); });
    }
};
} // namespace

// Each case says which of three probe pixels the face should reach: the top-left corner, the
// bottom-right corner and the middle of the left edge. A corner is painted only when an edge
// meeting it is connected. So ConnectedOnLeft fills the top-left corner but not the bottom-right
// one, and the left middle is painted in every case.
TEST_F(DarkThemeControls, ButtonCornersAreRoundedOnlyWhereNoEdgeIsConnected)
{
    const struct
    {
        int connectedEdges;
        bool topLeftPainted, bottomRightPainted, leftMiddlePainted;
    } cases[] = {
        {0, false, false, true},
        {juce::Button::ConnectedOnLeft, true, false, true},
        {juce::Button::ConnectedOnRight | juce::Button::ConnectedOnBottom, false, true, true},
        {juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight | juce::Button::ConnectedOnTop |
             juce::Button::ConnectedOnBottom,
         true, true, true},
    };
    for (const auto& c : cases)
    {
        juce::TextButton button;
        button.setConnectedEdges(c.connectedEdges);
        const auto face = buttonFace(button, 60, 24, juce::Colours::grey);
        SCOPED_TRACE(c.connectedEdges);
        // Alpha above 100 counts as painted, so the faint antialiased rim of a rounded corner
        // counts as empty.
        EXPECT_EQ(face.getPixelAt(0, 0).getAlpha() > 100, c.topLeftPainted);
        EXPECT_EQ(face.getPixelAt(59, 23).getAlpha() > 100, c.bottomRightPainted);
        EXPECT_EQ(face.getPixelAt(0, 12).getAlpha() > 100, c.leftMiddlePainted);
    }
}

TEST_F(DarkThemeControls, AConnectedEdgeIsNearlyFlushWhileAFreeEdgeIsInsetByTheState)
{
    // Coverage of the outermost pixel column: inset 0.1 leaves 90 %, 0.35 leaves 65 %, 0.6 leaves 40 %.
    const auto leftCoverage = [this](int edges, bool enabled, bool over)
    {
        juce::TextButton button;
        button.setConnectedEdges(edges);
        button.setEnabled(enabled);
        // The alpha at the middle of the left edge equals how much of that outermost column the
        // inset face covers.
        return buttonFace(button, 60, 24, juce::Colours::grey, over).getPixelAt(0, 12).getFloatAlpha();
    };
    EXPECT_NEAR(leftCoverage(juce::Button::ConnectedOnLeft, true, false), 0.9f, 0.03f);
    EXPECT_NEAR(leftCoverage(0, true, false), 0.65f, 0.03f);
    // Hover on a free edge widens its inset from 0.35 to 0.6.
    EXPECT_NEAR(leftCoverage(0, true, true), 0.4f, 0.03f);
    EXPECT_NEAR(leftCoverage(0, false, true), 0.8f, 0.03f); // disabled: 0.2 whatever the mouse does
}

// Only focus differs between the two buttons. The base colour has saturation 0.5, and the expected
// values put the focused face at 0.65 and the unfocused one at 0.45.
TEST_F(DarkThemeControls, KeyboardFocusRaisesTheSaturationOfAButtonFace)
{
    const auto base = juce::Colour::fromHSV(0.6f, 0.5f, 0.7f, 1.0f);
    HeadlessWindow window;
    juce::TextButton focused, plain;
    window.setBounds(0, 0, 200, 100);
    window.addAndMakeVisible(focused);
    window.addAndMakeVisible(plain);
    // Focus needs a window that can hold it, so both buttons live in a headless window. The
    // assertion stops the test if focus was not taken, since the saturation check would then prove
    // nothing.
    ASSERT_TRUE(window.focus(focused));

    // Samples the centre of a 60 × 24 face, away from its edges and corners.
    const auto middle = [&](juce::Button& b) { return buttonFace(b, 60, 24, base).getPixelAt(30, 12); };
    EXPECT_NEAR(middle(focused).getSaturation(), 0.65f, 0.03f);
    EXPECT_NEAR(middle(plain).getSaturation(), 0.45f, 0.03f);
}

TEST_F(DarkThemeControls, TickBoxIsRoundOnlyForRadioToggleButtonsAndTickedWithAnAccentSquareOrDot)
{
    // Only radio gets a group id. The plain toggle and the Label, which is not a button, both
    // expect a square box.
    juce::ToggleButton radio, toggle;
    radio.setRadioGroupId(3);
    juce::Label notAButton;
    const struct
    {
        juce::Component* component;
        bool round;
    } cases[] = {{&radio, true}, {&toggle, false}, {&notAButton, false}};

    for (const auto& c : cases)
    {
        for (bool ticked : {false, true})
        {
            const auto box = render(22, 22,
                                    [&](juce::Graphics& g) {
                                        theme.drawTickBox(g, *c.component, 0.0f, 0.0f, 22.0f, 22.0f, ticked,
                                                          true, false, false);
                                    });
            // s = 19.8: the corner (1, 2) is inside a square box, outside a round one.
            EXPECT_EQ(box.getPixelAt(1, 2).getAlpha() > 40, !c.round);
            // The centre turns to the accent only when ticked, while (3, 11) near the left edge
            // never does. So the tick is an inset mark, not a fill of the whole box.
            EXPECT_EQ(isAmber(box.getPixelAt(10, 11)), ticked);
            EXPECT_FALSE(isAmber(box.getPixelAt(3, 11)));
        }
    }
}

TEST_F(DarkThemeControls, AToggleButtonTooNarrowForItsTextShowsOnlyItsTickBox)
{
    // Text height 14, tick box 16.8: text needs (int) 16.8 + 10 = 26 pixels.
    const auto toggle = [this](int width, const juce::String& text)
    {
        juce::ToggleButton button(text);
        return snapshot(button, theme, width, 20);
    };
    // At 25 pixels the text is dropped, so a labelled and an unlabelled button render alike; at 26
    // the label appears.
    EXPECT_TRUE(samePixels(toggle(25, "Link"), toggle(25, "")));
    EXPECT_FALSE(samePixels(toggle(26, "Link"), toggle(26, "")));
}

TEST_F(DarkThemeControls, HorizontalSliderGeometryAtTheEndsOfItsRange)
{
    // 24 pixels high: thumb radius 14, groove 14 thick, value bar 8 thick, thumb 22.4 long and 16 across.
    slider.setBounds(0, 0, 200, 24);
    // Stops the test if the radius differs, since every expected pixel count below assumes 14 at a
    // height of 24.
    ASSERT_EQ(theme.getSliderThumbRadius(slider), 14);

    const auto atStart = horizontalSlider(20.0f);
    // At the start of the track the value bar has zero length, so no accent pixel appears.
    EXPECT_TRUE(boundsWhere(atStart, isAmber).isEmpty());
    // Column 100 lies beyond the thumb, so the 14 painted pixels there are the groove alone.
    EXPECT_EQ(countWhere(atStart, {100, 0, 1, 24}, [](juce::Colour c) { return c.getAlpha() > 0; }), 14);
    EXPECT_EQ(boundsWhere(atStart, [](juce::Colour c) { return c.getAlpha() > 0; }).getX(),
              8);                                                     // thumb from 20 - 11.2
    EXPECT_EQ(countWhere(atStart, {0, 12, 220, 1}, isLightFace), 21); // 22.4 long, less the grip line
    // Column 25 crosses the thumb, which is 16 pixels across the track.
    EXPECT_EQ(countWhere(atStart, {25, 0, 1, 24}, isLightFace), 16);

    const auto atEnd = horizontalSlider(180.0f);
    // The bar is 8 thick and centred in the 24-pixel height, on rows 8 to 15. It starts at x = 20,
    // and its last visible column is 168, where the thumb's left edge at 180 − 11.2 = 168.8 takes
    // over.
    EXPECT_EQ(boundsWhere(atEnd, isAmber), juce::Rectangle<int>(20, 8, 149, 8)); // thumb covers the bar's end
    // The thumb's right edge at 180 + 11.2 = 191.2 partly covers column 191, so the bounds end at
    // 192.
    EXPECT_EQ(boundsWhere(atEnd, [](juce::Colour c) { return c.getAlpha() > 0; }).getRight(), 192);
}

TEST_F(DarkThemeControls, VerticalSliderBarRunsFromTheThumbDownToTheBottom)
{
    slider.setSliderStyle(juce::Slider::LinearVertical);
    slider.setBounds(0, 0, 24, 200);
    const auto image = render(24, 220,
                              [&](juce::Graphics& g) {
                                  theme.drawLinearSliderBackground(g, 0, 20, 24, 160, 60.0f, 0, 0,
                                                                   juce::Slider::LinearVertical, slider);
                              });
    // The track runs from y = 20 to 180. With the thumb at 60, the bar fills y 60 to 180, which is
    // 120 pixels, and spans columns 8 to 15.
    EXPECT_EQ(boundsWhere(image, isAmber), juce::Rectangle<int>(8, 60, 8, 120));

    // The thumb: 22.4 long along the track, 16 across, centred on the position.
    const auto thumb = render(24, 220,
                              [&](juce::Graphics& g) {
                                  theme.drawLinearSliderThumb(g, 0, 20, 24, 160, 60.0f, 0, 0,
                                                              juce::Slider::LinearVertical, slider);
                              });
    // 60 ± 11.2 gives 48.8 to 71.2, and partial coverage widens this to rows 48 to 71. Across, 16
    // pixels centred on x = 12 start at 4.
    EXPECT_EQ(boundsWhere(thumb, [](juce::Colour c) { return c.getAlpha() > 0; }),
              juce::Rectangle<int>(4, 48, 16, 24));
    EXPECT_EQ(countWhere(thumb, {12, 0, 1, 220}, isLightFace), 21); // less the grip line
}

TEST_F(DarkThemeControls, RotaryRingKnobAndPointerFollowTheLayoutAndTheEnabledState)
{
    // 88 x 72: R = 34, ring between 27.2 and 34, knob 48.96 across, pointer 17 from the middle.
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setBounds(0, 0, 88, 72);
    // The centre of the 88 × 72 bounds.
    const float cx = 44.0f, cy = 36.0f;
    const float start = -2.4f, end = 2.4f;

    const auto draw = [&](float proportion)
    {
        return render(88, 72,
                      [&](juce::Graphics& g)
                      { theme.drawRotarySlider(g, 0, 0, 88, 72, proportion, start, end, slider); });
    };
    // Converts an angle in radians, clockwise from straight up, and a radius into the nearest
    // pixel. y is subtracted because image rows grow downwards.
    const auto at = [&](const juce::Image& image, float angle, float radius)
    {
        return image.getPixelAt((int)std::lround(cx + radius * std::sin(angle)),
                                (int)std::lround(cy - radius * std::cos(angle)));
    };

    const auto half = draw(0.5f); // angle 0: pointing up
    // With the pointer at angle 0, the ring is filled from the start angle −2.4 up to the pointer.
    // So radius 31 at −1.2 shows the accent, while +1.2 shows the unfilled track.
    EXPECT_TRUE(isAmber(at(half, -1.2f, 31.0f)));
    EXPECT_FALSE(isAmber(at(half, 1.2f, 31.0f)));
    EXPECT_EQ(at(half, 1.2f, 31.0f), juce::Colours::black.withAlpha((juce::uint8)0x20));
    EXPECT_EQ(at(half, 0.0f, 26.0f).getAlpha(), 0); // between the knob and the ring
    EXPECT_EQ(at(half, 3.1f, 36.0f).getAlpha(), 0); // the gap below, outside the ring
    // Radius 22 lies inside the knob, whose radius is 48.96 / 2 = 24.48, but outside the pointer's
    // line.
    EXPECT_TRUE(isLightFace(at(half, 1.5f, 22.0f)));
    EXPECT_EQ(at(half, 0.0f, 17.0f), juce::Colours::black); // the pointer
    EXPECT_TRUE(isLightFace(at(half, 3.1f, 17.0f)));

    // Disabling the slider changes the ring's fill and drops the pointer, so the knob face shows
    // where the pointer was.
    slider.setEnabled(false);
    const auto disabled = draw(0.5f);
    EXPECT_TRUE(near(at(disabled, -1.2f, 31.0f), juce::Colour(0x80808080)));
    EXPECT_TRUE(isLightFace(at(disabled, 0.0f, 17.0f))); // no pointer
}

TEST_F(DarkThemeControls, GroupBoxFillsItsTabAndPanelOnceAndKeepsItsTitleTopLeft)
{
    juce::GroupComponent group("group", "Threshold settings");
    // The label is asked to sit on the right, yet the title bounds checked below must stay in the
    // left half of the 300-wide image.
    group.setTextLabelPosition(juce::Justification::right);
    const auto image = snapshot(group, theme, 300, 100);

    const auto tabOnly = image.getPixelAt(3, 5);
    const auto overlap = image.getPixelAt(3, 24);
    const auto panelOnly = image.getPixelAt(290, 60);
    EXPECT_TRUE(near(tabOnly, juce::Colour(0x10ffffff), 1));
    // The tab-only, overlapping and panel-only pixels are equal, so where tab and panel overlap
    // the translucent fill is applied once rather than composited twice.
    EXPECT_EQ(overlap, tabOnly);
    EXPECT_EQ(panelOnly, tabOnly);
    EXPECT_EQ(image.getPixelAt(290, 5).getAlpha(), 0);  // beside the tab
    EXPECT_EQ(image.getPixelAt(150, 97).getAlpha(), 0); // the panel ends 6 pixels above the bottom

    // Pixels above half alpha can only be title text, since the fill is far more transparent.
    const auto title = boundsWhere(image, [](juce::Colour c) { return c.getAlpha() > 128; });
    EXPECT_LT(title.getRight(), 160);
    EXPECT_GT(title.getX(), 5);
}

TEST_F(DarkThemeControls, NonFiniteSliderPositionsDrawLikeTheStartOfTheRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    slider.setBounds(0, 0, 88, 72);
    const auto rotary = [&](float proportion)
    {
        return render(88, 72,
                      [&](juce::Graphics& g)
                      { theme.drawRotarySlider(g, 0, 0, 88, 72, proportion, -2.4f, 2.4f, slider); });
    };
    // Each of NaN, +inf and −inf must match the rotary at proportion 0 and the linear slider at x
    // = 20, the start of its track.
    for (float bad : {nan, inf, -inf})
    {
        EXPECT_TRUE(samePixels(rotary(bad), rotary(0.0f))) << bad;
        EXPECT_TRUE(samePixels(horizontalSlider(bad), horizontalSlider(20.0f))) << bad;
    }
}
