/*
 * Tests SteelTheme by rendering its painting methods into transparent images and reading back the
 * pixels. The checks cover the colours its constructor sets, the tiling of the brushed-steel
 * background, the white header with its waves and title, the bevel, engraved and glass primitives,
 * buttons, tick boxes and toggle buttons, rotary and linear sliders, and the group box. Several
 * tests build the expected image from the theme's static primitives and compare pixel for pixel,
 * so they pin the exact colours and insets the methods use. SteelThemeWithoutArtwork clears the
 * protected texture and wave drawing to exercise the fallbacks, and ScopedLookAndFeel attaches the
 * theme wherever a method reads colours through its component.
 */
#include "themes/SteelTheme.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/RenderSupport.h"

#include <KorvelBinaryData.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace render_support;

// Every slider test feeds each of these positions and expects the same image as at the start of
// the travel.
const float nonFinite[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};

juce::Image texture()
{
    // Loads the same embedded PNG that the theme tiles, so expected pixels can be read straight
    // from it.
    return juce::ImageCache::getFromMemory(KorvelBinaryData::steel_png, KorvelBinaryData::steel_pngSize);
}

// A pale green pixel of the header's wave bands: green strongest, clearly not white.
bool isWaveGreen(juce::Colour c)
{
    // Requiring full opacity leaves out the waves' translucent overhang past the bar. Requiring
    // green to exceed red by more than 5, and red to stay below 250, rules out white and greys.
    return c.getAlpha() == 255 && c.getGreen() > c.getRed() + 5 && c.getGreen() > c.getBlue() &&
           c.getRed() < 250;
}

bool isDark(juce::Colour c)
{
    // On the header, neither the white bar nor the pale greens are below half brightness, and
    // transparent pixels are excluded, so only title ink counts.
    return c.getAlpha() > 0 && c.getPerceivedBrightness() < 0.5f;
}

// The columns that hold dark (title) pixels; {-1, -1} when there are none.
std::pair<int, int> darkColumns(const juce::Image& image)
{
    int first = -1, last = -1;
    // The scan runs column by column. One dark pixel is enough to mark a column, so the inner loop
    // stops there, and last ends at the rightmost marked column.
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (isDark(image.getPixelAt(x, y)))
            {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// Installs a look-and-feel on a component for the scope, as the editor does: components read
// their colours through it.
class ScopedLookAndFeel
{
public:
    // The component must outlive this object.
    ScopedLookAndFeel(juce::Component& c, juce::LookAndFeel& lookAndFeel) : component(c)
    {
        component.setLookAndFeel(&lookAndFeel);
    }
    // Detaching on destruction keeps the component from holding a pointer to a theme that is about
    // to go.
    ~ScopedLookAndFeel() { component.setLookAndFeel(nullptr); }

private:
    juce::Component& component;
};

// The theme as it is when its artwork could not be decoded or parsed.
class SteelThemeWithoutArtwork : public SteelTheme
{
public:
    SteelThemeWithoutArtwork()
    {
        // An invalid image and a null drawing are the states in which the theme must use its plain
        // fallbacks.
        steelTexture = juce::Image();
        headerWaves.reset();
    }
};
} // namespace

//==============================================================================
// Palette and theme operations

struct PaletteEntry
{
    // name becomes the generated test name; id is the colour id looked up; expected is the exact
    // colour.
    const char* name;
    int id;
    juce::Colour expected;
};

class SteelThemePalette : public ::testing::TestWithParam<PaletteEntry>
{
};

TEST_P(SteelThemePalette, ConstructorSetsTheColour)
{
    SteelTheme theme;
    // Comparing the 32-bit ARGB values makes a failure print both colours as numbers.
    EXPECT_EQ(theme.findColour(GetParam().id).getARGB(), GetParam().expected.getARGB());
}

INSTANTIATE_TEST_SUITE_P(
    EveryColourItSets, SteelThemePalette,
    ::testing::Values(
        PaletteEntry{"foreground", BaseTheme::foregroundColourId, juce::Colour(0xffc3c6cc)},
        PaletteEntry{"foregroundText", BaseTheme::foregroundTextColourId, juce::Colours::black},
        PaletteEntry{"highlight", BaseTheme::highlightColourId, juce::Colour(0xffeeac18)},
        PaletteEntry{"background", BaseTheme::backgroundColourId, juce::Colours::white},
        PaletteEntry{"darkBackground", BaseTheme::darkBackgroundColourId, juce::Colour(0xff16161c)},
        PaletteEntry{"axisLine", BaseTheme::axisLineColourId, juce::Colours::black},
        PaletteEntry{"axisText", BaseTheme::axisTextColourId, juce::Colours::black},
        PaletteEntry{"curveBackground", BaseTheme::curveBackgroundColourId, juce::Colours::white},
        PaletteEntry{"curveOutline", BaseTheme::curveOutlineColourId, juce::Colour(0xff828282)},
        PaletteEntry{"curveGrid", BaseTheme::curveGridColourId, juce::Colour(0x26000000)},
        PaletteEntry{"curveHandleText", BaseTheme::curveHandleTextColourId, juce::Colours::white},
        PaletteEntry{"labelText", juce::Label::textColourId, juce::Colours::black},
        PaletteEntry{"sliderThumb", juce::Slider::thumbColourId, juce::Colour(0xffd2691e)},
        PaletteEntry{"rotaryFill", juce::Slider::rotarySliderFillColourId, juce::Colour(0xffd2691e)},
        PaletteEntry{"textBoxHighlight", juce::Slider::textBoxHighlightColourId,
                     juce::Colours::sandybrown.withMultipliedBrightness(1.3f)},
        PaletteEntry{"textBoxBackground", juce::Slider::textBoxBackgroundColourId, juce::Colour(0x60ffffff)},
        PaletteEntry{"textBoxOutline", juce::Slider::textBoxOutlineColourId, juce::Colour(0x20000000)},
        PaletteEntry{"editorHighlight", juce::TextEditor::highlightColourId, juce::Colours::sandybrown},
        PaletteEntry{"editorFocusedOutline", juce::TextEditor::focusedOutlineColourId,
                     juce::Colours::sandybrown.withMultipliedBrightness(1.3f)},
        PaletteEntry{"button", juce::TextButton::buttonColourId, juce::Colours::white},
        PaletteEntry{"buttonOn", juce::TextButton::buttonOnColourId, juce::Colour(0xffffda73)},
        PaletteEntry{"comboButton", juce::ComboBox::buttonColourId, juce::Colours::white},
        PaletteEntry{"toggleText", juce::ToggleButton::textColourId, juce::Colours::black},
        PaletteEntry{"menuHighlight", juce::PopupMenu::highlightedBackgroundColourId,
                     juce::Colours::chocolate}),
    [](const auto& entry) { return std::string(entry.param.name); });

// fill starts as red so the test can see that the method overwrites it with transparent black
// rather than leaving it as it was.
TEST(SteelThemeOperations, DrawNoShadowAndPlainCurves)
{
    SteelTheme theme;
    EXPECT_EQ(theme.getShadowColour(), juce::Colours::transparentBlack);
    EXPECT_FLOAT_EQ(theme.getDefaultCurveThickness(), 1.0f);

    juce::Colour line, fill(juce::Colours::red);
    // The line keeps the given colour, alpha included, so a translucent input stays translucent.
    theme.getActiveBandCurveColours(juce::Colour(0x8012abef), line, fill);
    EXPECT_EQ(line, juce::Colour(0x8012abef));
    EXPECT_EQ(fill, juce::Colours::transparentBlack);
}

TEST(SteelThemeOperations, TitleWidthIsMeasuredInABold24PixelFont)
{
    SteelTheme theme;
    const juce::Font reference(24.0f, juce::Font::bold);
    // The empty title is included so that the empty case matches the font's measurement as well.
    for (const auto* title : {"", "Korvel", "A much longer plug-in title"})
        EXPECT_FLOAT_EQ(theme.getTitleWidth(title), reference.getStringWidthFloat(title)) << title;
    // Guards against both sides measuring zero, which would pass the loop above trivially.
    EXPECT_GT(theme.getTitleWidth("Korvel"), 0.0f);
}

//==============================================================================
// Brushed-steel texture

TEST(SteelThemeBackground, TilesTheTextureFromTheComponentsOrigin)
{
    SteelTheme theme;
    const auto tile = texture();
    ASSERT_TRUE(tile.isValid());

    // Painted with the component's origin at (37, 11) of the image: the tiling follows the
    // component, not the image, and fills exactly the asked rectangle.
    const int ox = 37, oy = 11, width = 760, height = 400;
    // The image extends 5 pixels past the painted area on the right and bottom, so any spill
    // outside the asked rectangle would show.
    const auto image = render(ox + width + 5, oy + height + 5,
                              [&](juce::Graphics& g)
                              {
                                  g.setOrigin(ox, oy);
                                  theme.paintBackground(g, width, height);
                              });

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const int u = x - ox, v = y - oy;
            const bool inside = u >= 0 && v >= 0 && u < width && v < height;
            // The tile is 350 pixels square, so each coordinate relative to the component wraps at
            // 350. For example, image x 400 gives u 363, which reads tile column 13.
            const auto expected =
                inside ? tile.getPixelAt(u % 350, v % 350) : juce::Colours::transparentBlack;
            ASSERT_EQ(image.getPixelAt(x, y), expected) << "at " << u << ", " << v;
        }
}

// With no texture the background must be one opaque, uniform light colour over the whole area.
TEST(SteelThemeBackground, WithoutItsTextureFillsWithAPlainLightColour)
{
    SteelThemeWithoutArtwork theme;
    const auto image = render(40, 30, [&](juce::Graphics& g) { theme.paintBackground(g, 40, 30); });
    const auto first = image.getPixelAt(0, 0);
    EXPECT_EQ(first.getAlpha(), 255);
    EXPECT_GT(first.getPerceivedBrightness(), 0.6f);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(image.getPixelAt(x, y), first);
}

//==============================================================================
// Header

class SteelThemeHeader : public ::testing::TestWithParam<int>
{
};

// The bar is white; the waves fill the lower part of (120, 8, width - 118, 32) and so run two
// pixels beyond the header's right edge at every width.
TEST_P(SteelThemeHeader, IsWhiteWithWavesFromX120ToTwoPixelsBeyondItsEdge)
{
    // The header is always 40 high; the image adds 10 columns and 10 rows so that overhang and
    // spill can be seen.
    const int width = GetParam();
    SteelTheme theme;
    const auto image =
        render(width + 10, 50, [&](juce::Graphics& g) { theme.paintHeaderBackground(g, width, 40, {}); });

    // The top 8 rows lie above the wave rectangle and are pure white across the full width.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < 8; ++y)
            ASSERT_EQ(image.getPixelAt(x, y), juce::Colours::white) << x << ", " << y;
    // Column 119 is the last one before the waves begin at x 120.
    for (int y = 0; y < 40; ++y)
        ASSERT_EQ(image.getPixelAt(119, y), juce::Colours::white) << "left of the waves, y " << y;

    // Row 38 lies in the lower part of the wave rectangle, which runs from y 8 to 40, so it holds
    // the front band at both ends.
    EXPECT_TRUE(isWaveGreen(image.getPixelAt(122, 38)));
    EXPECT_TRUE(isWaveGreen(image.getPixelAt(width - 1, 38)));
    // Beyond the white bar the waves lie on nothing, at their opacity of 0.8.
    const auto beyond = image.getPixelAt(width + 1, 38);
    // The wave rectangle runs from 120 to 120 + width - 118 = width + 2. For width 320 it ends at
    // 322, so columns 320 and 321 are painted over nothing at 0.8 of full alpha (0.8 x 255 = 204),
    // and column 323 stays empty.
    EXPECT_TRUE(near(beyond.withAlpha(1.0f), juce::Colour(0xffe0f1e5))) << "waves reach two pixels further";
    EXPECT_NEAR(beyond.getAlpha(), 204, 2);
    for (int y = 0; y < 50; ++y)
        ASSERT_EQ(image.getPixelAt(width + 3, y).getAlpha(), 0) << "nothing beyond, y " << y;
    for (int x = 0; x < width + 10; ++x)
        ASSERT_EQ(image.getPixelAt(x, 45).getAlpha(), 0) << "nothing below the bar, x " << x;
}

// The widths include an odd one, so that the two-pixel overhang is checked regardless of rounding.
INSTANTIATE_TEST_SUITE_P(AtSeveralWidths, SteelThemeHeader, ::testing::Values(320, 641, 800, 1234));

TEST(SteelThemeHeaderTitle, IsBlackFromX120WithinTheMeasuredWidth)
{
    SteelTheme theme;
    const juce::String title("Korvel");
    const auto image =
        render(800, 40, [&](juce::Graphics& g) { theme.paintHeaderBackground(g, 800, 40, title); });

    // The title must begin within 4 pixels of x 120, end no further than its measured width, and
    // reach past 70 percent of that width, so it is neither shifted nor clipped.
    const auto [first, last] = darkColumns(image);
    ASSERT_GE(first, 120);
    EXPECT_LE(first, 124);
    EXPECT_LE(last, 120 + (int)std::ceil(theme.getTitleWidth(title)));
    EXPECT_GT(last, 120 + (int)(0.7f * theme.getTitleWidth(title)));
}

TEST(SteelThemeHeaderTitle, IsCutShortWithinWidthLess200)
{
    SteelTheme theme;
    const juce::String title("An extraordinarily long plug-in title that cannot fit");
    const int width = 420;
    // The title is wider than width - 200 = 220, so it must be clipped. Its last dark column
    // therefore stays below 120 + 220 = 340.
    ASSERT_GT(theme.getTitleWidth(title), (float)(width - 200));
    const auto image =
        render(width, 40, [&](juce::Graphics& g) { theme.paintHeaderBackground(g, width, 40, title); });

    const auto [first, last] = darkColumns(image);
    EXPECT_GE(first, 120);
    EXPECT_LT(last, 120 + width - 200);
}

TEST(SteelThemeHeader, WithoutItsDrawingShowsOnlyWhiteAndTheTitle)
{
    // Without the waves the white bar must cover all 600 x 40 pixels opaquely, with only the title
    // dark on it.
    SteelThemeWithoutArtwork theme;
    const auto image =
        render(600, 40, [&](juce::Graphics& g) { theme.paintHeaderBackground(g, 600, 40, "Korvel"); });
    bool anyDark = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 600; ++x)
        {
            const auto c = image.getPixelAt(x, y);
            ASSERT_FALSE(isWaveGreen(c)) << x << ", " << y;
            ASSERT_EQ(c.getAlpha(), 255);
            anyDark = anyDark || isDark(c);
        }
    EXPECT_TRUE(anyDark);
}

TEST(SteelThemeHeader, NarrowerThanItsTitleAreaStillPaintsSafely)
{
    SteelTheme theme;
    // The widths include 0 and values below 120, where there is no room for the title at all.
    // Whatever the width, the bar stays white inside it, and 3 pixels past its edge nothing is
    // drawn.
    for (int width : {0, 1, 100, 119, 150, 199})
    {
        const auto image =
            render(220, 40, [&](juce::Graphics& g) { theme.paintHeaderBackground(g, width, 40, "Korvel"); });
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(image.getPixelAt(x, 2), juce::Colours::white) << "width " << width;
        ASSERT_EQ(image.getPixelAt(width + 3, 2).getAlpha(), 0) << "width " << width;
    }
}

//==============================================================================
// Drawing primitives

struct GlassCase
{
    // drawsSomething is the expected outcome for a w x h rectangle outlined at the given
    // thickness.
    const char* name;
    float w, h, thickness;
    bool drawsSomething;
};

class SteelThemeGlassRect : public ::testing::TestWithParam<GlassCase>
{
};

// The glass rectangle appears only when the outline is thinner than the shorter side. For example,
// a 20 x 10 rectangle draws nothing at thickness 10 or 12 but draws at 9.5. A zero or not-a-number
// width draws nothing at all.
TEST_P(SteelThemeGlassRect, DrawsOnlyWhenTheOutlineIsThinnerThanTheShorterSide)
{
    const auto p = GetParam();
    const auto image = render(
        40, 40,
        [&](juce::Graphics& g)
        { SteelTheme::drawGlassRect(g, 2.0f, 3.0f, p.w, p.h, 1.0f, juce::Colour(0xffd2691e), p.thickness); });
    EXPECT_EQ(!isBlank(image), p.drawsSomething);
}

INSTANTIATE_TEST_SUITE_P(Cases, SteelThemeGlassRect,
                         ::testing::Values(GlassCase{"OutlineAsThickAsTheHeight", 20, 10, 10, false},
                                           GlassCase{"OutlineAsThickAsTheWidth", 10, 20, 10, false},
                                           GlassCase{"OutlineThickerThanTheShorterSide", 20, 10, 12, false},
                                           GlassCase{"OutlineJustThinner", 20, 10, 9.5f, true},
                                           GlassCase{"ThinOutline", 20, 10, 0.3f, true},
                                           GlassCase{"ZeroWidth", 0, 10, 0.3f, false},
                                           GlassCase{"NotANumberWidth", NAN, 10, 0.3f, false}),
                         [](const auto& entry) { return std::string(entry.param.name); });

// Raised: strongest at the bottom and right. Sunken: strongest at the top and left.
TEST(SteelThemePrimitives, BevelIsStrongestBottomRightAndEngravingTopLeft)
{
    const auto red = juce::Colours::red;
    const auto bevel =
        render(60, 60, [&](juce::Graphics& g) { SteelTheme::drawBevelRect(g, 5, 5, 50, 50, 3, red, 0.7f); });
    const auto engraved = render(
        60, 60, [&](juce::Graphics& g) { SteelTheme::drawEngravedRect(g, 5, 5, 50, 50, 3, red, 0.7f); });

    const auto alphaAt = [](const juce::Image& i, int x, int y) { return i.getPixelAt(x, y).getAlpha(); };
    // (50, 50) sits near the bottom-right corner and (10, 10) near the top-left. The alpha must
    // differ by more than 60 in the stated direction.
    EXPECT_GT(alphaAt(bevel, 50, 50), alphaAt(bevel, 10, 10) + 60);
    EXPECT_GT(alphaAt(engraved, 10, 10), alphaAt(engraved, 50, 50) + 60);
}

TEST(SteelThemePrimitives, EmptyOrInvalidRectanglesDrawNothing)
{
    const auto c = juce::Colours::red;
    // Zero, negative, sub-pixel (0.5 wide), not-a-number and infinite sizes must all leave every
    // primitive blank.
    for (const auto& [w, h] : std::vector<std::pair<float, float>>{
             {0, 10}, {10, 0}, {-5, 10}, {0.5f, 10}, {NAN, 10}, {INFINITY, INFINITY}})
    {
        const auto image = render(30, 30,
                                  [&](juce::Graphics& g)
                                  {
                                      SteelTheme::drawBevelRect(g, 2, 2, w, h, 3, c, 1);
                                      SteelTheme::drawEngravedRect(g, 2, 2, w, h, 3, c, 1);
                                      SteelTheme::drawEngravedEllipse(g, 2, 2, w, h, c, 1);
                                      SteelTheme::drawGlassRect(g, 2, 2, w, h, 3, c, 0.3f);
                                  });
        EXPECT_TRUE(isBlank(image)) << w << " x " << h;
    }
}

//==============================================================================
// Buttons

struct ButtonCase
{
    // thickness is the outline width the theme is expected to choose for the state given by the
    // other fields.
    const char* name;
    bool pressed, mouseOver, enabled;
    int connectedEdges;
    float thickness; // the outline the theme should use
};

class SteelThemeButton : public ::testing::TestWithParam<ButtonCase>
{
};

// Reference: the face drawn by the primitives, with each edge inset by half the outline or by
// 0.1 where the button meets a neighbour.
TEST_P(SteelThemeButton, IsBevelledWhenUpAndEngravedWhenPressed)
{
    const auto p = GetParam();
    SteelTheme theme;
    juce::TextButton button("b");
    button.setSize(80, 24);
    button.setEnabled(p.enabled);
    button.setConnectedEdges(p.connectedEdges);
    const auto face = juce::Colours::white;

    const auto drawn = render(80, 24,
                              [&](juce::Graphics& g)
                              { theme.drawButtonBackground(g, button, face, p.mouseOver, p.pressed); });

    // Without connected edges each side is inset by half the outline. For Up (0.7) that is 0.35 a
    // side, so the face is 80 - 0.7 = 79.3 wide. For ConnectedLeftAndRight the left and right
    // insets are 0.1 each, so the face is 79.8 wide.
    const float half = 0.5f * p.thickness;
    const auto inset = [&](int flag) { return (p.connectedEdges & flag) != 0 ? 0.1f : half; };
    const float left = inset(juce::Button::ConnectedOnLeft), right = inset(juce::Button::ConnectedOnRight);
    const float top = inset(juce::Button::ConnectedOnTop), bottom = inset(juce::Button::ConnectedOnBottom);
    // The expected colour first multiplies saturation by 0.9, then contrasts by 0.2 when pressed
    // or by 0.1 when only hovered (a press wins over hover), then halves alpha when disabled.
    auto colour = face.withMultipliedSaturation(0.9f);
    if (p.pressed)
        colour = colour.contrasting(0.2f);
    else if (p.mouseOver)
        colour = colour.contrasting(0.1f);
    colour = colour.withMultipliedAlpha(p.enabled ? 1.0f : 0.5f);
    const auto expected =
        render(80, 24,
               [&](juce::Graphics& g)
               {
                   const float w = 80 - left - right, h = 24 - top - bottom;
                   if (p.pressed)
                       SteelTheme::drawEngravedRect(g, left, top, w, h, 3.0f, colour, p.thickness);
                   else
                       SteelTheme::drawBevelRect(g, left, top, w, h, 3.0f, colour, p.thickness);
               });

    // Exact equality means the theme must use the same primitive, corner size, colour and insets
    // as the reference.
    EXPECT_TRUE(samePixels(drawn, expected));
}

constexpr int leftAndRight = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;
constexpr int topAndBottom = juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom;

// The expected outline is 0.7 at rest, 1.2 when hovered or pressed, and 0.4 whenever disabled,
// even when disabled and pressed. DisabledPressed is still drawn engraved, because pressed is set.
INSTANTIATE_TEST_SUITE_P(
    States, SteelThemeButton,
    ::testing::Values(ButtonCase{"Up", false, false, true, 0, 0.7f},
                      ButtonCase{"UnderTheMouse", false, true, true, 0, 1.2f},
                      ButtonCase{"Pressed", true, false, true, 0, 1.2f},
                      ButtonCase{"PressedUnderTheMouse", true, true, true, 0, 1.2f},
                      ButtonCase{"Disabled", false, false, false, 0, 0.4f},
                      ButtonCase{"DisabledPressed", true, true, false, 0, 0.4f},
                      ButtonCase{"ConnectedLeftAndRight", false, false, true, leftAndRight, 0.7f},
                      ButtonCase{"PressedConnectedTopAndBottom", true, false, true, topAndBottom, 1.2f}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST(SteelThemeTickBox, IsRoundForRadioButtonsAndShowsAnOrangeTickWhenTicked)
{
    SteelTheme theme;
    juce::ToggleButton square("square"), radio("radio");
    // A radio group id is what makes the box round.
    radio.setRadioGroupId(3);
    const auto draw = [&](juce::Component& c, bool ticked)
    {
        return render(40, 40,
                      [&](juce::Graphics& g)
                      { theme.drawTickBox(g, c, 5, 5, 30, 30, ticked, true, false, false); });
    };

    // The box is (5, 8, 24, 24): a square box covers its corner, a round one does not.
    EXPECT_GT(draw(square, false).getPixelAt(7, 10).getAlpha(), 0);
    EXPECT_EQ(draw(radio, false).getPixelAt(7, 10).getAlpha(), 0);

    for (auto* button : {&square, &radio})
    {
        // (17, 20) is the centre of the box; a tick there must be clearly redder than it is blue.
        const auto centre = draw(*button, true).getPixelAt(17, 20);
        EXPECT_GT(centre.getRed(), centre.getBlue() + 40) << button->getName();
        EXPECT_FALSE(samePixels(draw(*button, true), draw(*button, false))) << button->getName();
    }
}

// drawTickBox takes its enabled look from the component, not from its isEnabled argument.
TEST(SteelThemeTickBox, FollowsTheComponentsEnabledStateNotTheArgument)
{
    SteelTheme theme;
    juce::ToggleButton button("b");
    const auto draw = [&](bool enabledArgument)
    {
        return render(40, 40,
                      [&](juce::Graphics& g)
                      { theme.drawTickBox(g, button, 5, 5, 30, 30, true, enabledArgument, false, false); });
    };
    // With the button enabled, the argument makes no difference.
    EXPECT_TRUE(samePixels(draw(true), draw(false)));
    button.setEnabled(false);
    const auto disabled = draw(true);
    EXPECT_TRUE(samePixels(disabled, draw(false)));
    button.setEnabled(true);
    // Disabling the button itself does change the drawing.
    EXPECT_FALSE(samePixels(disabled, draw(true)));
}

// At a height of 24 the label is 14 high and the tick box 16.8, so the text starts at x 23.
TEST(SteelThemeToggleButton, DrawsItsLabelBesideTheTickBoxAndFadesItWhenDisabled)
{
    SteelTheme theme;
    juce::ToggleButton button("Link");
    const ScopedLookAndFeel themed(button, theme);
    button.setSize(120, 24);
    const auto draw = [&]
    { return render(120, 24, [&](juce::Graphics& g) { theme.drawToggleButton(g, button, false, false); }); };
    // Columns 20 to 119 exclude the tick box's own dark pixels. Adding 20 converts results back to
    // image columns.
    const auto label = [](const juce::Image& image) { return image.getClippedImage({20, 0, 100, 24}); };

    const auto enabled = draw();
    const auto [first, last] = darkColumns(label(enabled));
    EXPECT_GE(first + 20, 23);
    EXPECT_LE(first + 20, 26);
    EXPECT_LE(last + 20, 118);

    button.setEnabled(false);
    const auto disabled = draw();
    // Ink strength is measured as the highest alpha to the right of the box. When disabled it must
    // be about half of the enabled value.
    int darkestEnabled = 0, darkestDisabled = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 23; x < 120; ++x)
        {
            darkestEnabled = std::max(darkestEnabled, (int)enabled.getPixelAt(x, y).getAlpha());
            darkestDisabled = std::max(darkestDisabled, (int)disabled.getPixelAt(x, y).getAlpha());
        }
    EXPECT_GT(darkestEnabled, 200);
    EXPECT_NEAR(darkestDisabled, darkestEnabled / 2, 3);
}

//==============================================================================
// Sliders

class SteelThemeRotary : public ::testing::Test
{
protected:
    // The rotary travel runs from -2.5 to 2.5 radians, so position 0.5 points straight up.
    static constexpr float start = -2.5f, end = 2.5f;

    SteelThemeRotary() { slider.setSize(100, 100); }

    juce::Image draw(float position)
    {
        return render(100, 100,
                      [&](juce::Graphics& g)
                      { theme.drawRotarySlider(g, 0, 0, 100, 100, position, start, end, slider); });
    }

    // A point on the ring (radius 48, inner proportion 0.7) at the given angle; 0 is up, clockwise.
    static juce::Point<int> ringPoint(float angle)
    {
        // 0.85 of the 48-pixel radius lies midway between the inner edge at 0.7 and the outer edge
        // at 1.0, that is, in the middle of the ring.
        const double r = 0.85 * 48.0;
        // y is down in the image, so with angle 0 pointing up and angles increasing clockwise, x
        // uses sin and y uses minus cos.
        return {(int)std::lround(50.0 + std::sin(angle) * r), (int)std::lround(50.0 - std::cos(angle) * r)};
    }

    static juce::Colour at(const juce::Image& image, juce::Point<int> p)
    {
        return image.getPixelAt(p.x, p.y);
    }

    SteelTheme theme;
    juce::Slider slider{juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox};
    // Declared after theme and slider, so it is destroyed first and detaches the theme while both
    // still exist.
    ScopedLookAndFeel themed{slider, theme};
};

TEST_F(SteelThemeRotary, FillsTheValueArcOrangeBrownAndTheRestFaintly)
{
    const auto image = draw(0.5f);
    // At position 0.5 the value has reached angle 0. Angle -1.25 lies between the start and the
    // value, so it shows the fill colour at 0.7 alpha; angle 1.25 lies beyond the value and is
    // black at 0.1 alpha; angle 3.1 lies outside the travel of plus or minus 2.5.
    EXPECT_TRUE(near(at(image, ringPoint(-1.25f)), juce::Colour(0xffd2691e).withAlpha(0.7f)));
    EXPECT_TRUE(near(at(image, ringPoint(1.25f)), juce::Colours::black.withAlpha(0.1f)));
    EXPECT_EQ(at(image, ringPoint(3.1f)).getAlpha(), 0) << "the gap below the ring stays empty";
}

TEST_F(SteelThemeRotary, DisabledDrawsAGreyArcAndPointerButKeepsTheKnob)
{
    const auto enabled = draw(1.0f);
    slider.setEnabled(false);
    const auto disabled = draw(1.0f);

    // At position 1.0 the whole arc is value arc; disabled, it is drawn in half-alpha grey.
    EXPECT_TRUE(near(at(disabled, ringPoint(0.0f)), juce::Colour(0x80808080)));

    // The pointer at angle `end`, 0.45 of the radius out from the centre.
    const juce::Point<int> pointer{(int)std::lround(50 + std::sin(end) * 0.45 * 48),
                                   (int)std::lround(50 - std::cos(end) * 0.45 * 48)};
    const auto enabledPointer = at(enabled, pointer), disabledPointer = at(disabled, pointer);
    EXPECT_GT(enabledPointer.getRed(), enabledPointer.getBlue() + 40);
    // A disabled pointer is grey: its red and blue differ by less than 12.
    EXPECT_LT(std::abs(disabledPointer.getRed() - disabledPointer.getBlue()), 12);

    // The knob's face away from the pointer is the same grey either way.
    EXPECT_EQ(at(enabled, {50, 40}), at(disabled, {50, 40}));
}

// The pointer takes the saturation of keyboard focus whether the knob itself or a child of it
// (its text box while the value is typed) holds the focus.
TEST_F(SteelThemeRotary, PointerShowsKeyboardFocusOfTheKnobOrOfAChild)
{
    // A window is needed so that the components can actually take keyboard focus.
    HeadlessWindow window;
    juce::Component textBox, elsewhere;
    window.setBounds(0, 0, 200, 200);
    window.addAndMakeVisible(slider);
    window.addAndMakeVisible(elsewhere);
    slider.addAndMakeVisible(textBox);

    // Angle 0: the pointer is straight up, 0.45 of the radius out from the centre.
    const auto pointerSaturation = [&] { return at(draw(0.5f), {50, 28}).getSaturation(); };

    ASSERT_TRUE(window.focus(elsewhere));
    const float unfocused = pointerSaturation();
    ASSERT_TRUE(window.focus(slider));
    const float knobFocused = pointerSaturation();
    ASSERT_TRUE(window.focus(textBox));
    const float childFocused = pointerSaturation();

    // Focus must raise the pointer's saturation by more than 0.05, and focus on a child must give
    // exactly the same value as focus on the knob.
    EXPECT_GT(knobFocused, unfocused + 0.05f);
    EXPECT_FLOAT_EQ(childFocused, knobFocused);
}

// A slider whose range has no length reports a position that is not a number; such a knob is
// drawn at the start of its travel (and an endless angle must not hang the drawing).
TEST_F(SteelThemeRotary, NonFinitePositionsDrawLikeTheStartOfTheRange)
{
    // Position 0 is the start angle, so each non-finite position must draw the same image as
    // position 0.
    for (float bad : nonFinite)
        EXPECT_TRUE(samePixels(draw(bad), draw(0.0f))) << bad;
}

TEST(SteelThemeLinearSlider, DrawsAnOrangeBrownThumbCentredOnThePosition)
{
    SteelTheme theme;
    juce::Slider slider(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    const ScopedLookAndFeel themed(slider, theme);
    slider.setSize(200, 30);
    const auto image = render(200, 30,
                              [&](juce::Graphics& g) {
                                  // The track spans x 10 to 190, and 100.0 is the thumb's position
                                  // in pixels.
                                  theme.drawLinearSliderThumb(g, 10, 0, 180, 30, 100.0f, 0, 0,
                                                              juce::Slider::LinearHorizontal, slider);
                              });

    int first = -1, last = -1;
    for (int x = 0; x < 200; ++x)
        if (image.getPixelAt(x, 15).getAlpha() > 0)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    ASSERT_GE(first, 0);
    // The run of painted pixels in row 15 must be centred on x 100, within one pixel.
    EXPECT_NEAR(0.5 * (first + last + 1), 100.0, 1.0);
    const auto centre = image.getPixelAt(100, 15);
    // Red above green above blue is the orange-brown ordering.
    EXPECT_GT(centre.getRed(), centre.getGreen());
    EXPECT_GT(centre.getGreen(), centre.getBlue());
}

// Linear thumbs at a position that is not a number stand at the start of their travel: the left
// end of a horizontal slider, the bottom of a vertical one.
TEST(SteelThemeLinearSlider, NonFinitePositionsDrawAtTheStartOfTheTravel)
{
    SteelTheme theme;
    const struct
    {
        juce::Slider::SliderStyle style;
        // start is the pixel the thumb takes at the start of its travel: x 10 at the left end of a
        // horizontal track, y 190 at the bottom of a vertical one.
        float start;
    } cases[] = {{juce::Slider::LinearHorizontal, 10.0f},
                 {juce::Slider::LinearVertical, 190.0f},
                 {juce::Slider::TwoValueHorizontal, 10.0f},
                 {juce::Slider::ThreeValueVertical, 190.0f}};
    for (const auto& c : cases)
    {
        juce::Slider slider(c.style, juce::Slider::NoTextBox);
        const ScopedLookAndFeel themed(slider, theme);
        const bool horizontal = slider.isHorizontal();
        slider.setSize(horizontal ? 200 : 30, horizontal ? 30 : 200);
        const auto draw = [&](float position)
        {
            return render(slider.getWidth(), slider.getHeight(),
                          [&](juce::Graphics& g)
                          {
                              // The same value is passed as the position and as both extra
                              // positions, so the thumbs of the two- and three-value styles move
                              // too.
                              if (horizontal)
                                  theme.drawLinearSliderThumb(g, 10, 0, 180, 30, position, position, position,
                                                              c.style, slider);
                              else
                                  theme.drawLinearSliderThumb(g, 0, 10, 30, 180, position, position, position,
                                                              c.style, slider);
                          });
        };
        const auto atStart = draw(c.start);
        for (float bad : nonFinite)
            EXPECT_TRUE(samePixels(draw(bad), atStart)) << c.style << ' ' << bad;
    }
}

//==============================================================================
// Group box

TEST(SteelThemeGroupBox, CentresItsTitleInTheTabWhateverTheJustification)
{
    SteelTheme theme;
    juce::GroupComponent group("group", "Thresholds");
    const ScopedLookAndFeel themed(group, theme);
    group.setSize(200, 120);
    // The justification passed in is expected to have no effect.
    const auto draw = [&](juce::Justification j)
    {
        return render(200, 120,
                      [&](juce::Graphics& g)
                      { theme.drawGroupComponentOutline(g, 200, 120, "Thresholds", j, group); });
    };
    const auto centred = draw(juce::Justification::centred);
    EXPECT_TRUE(samePixels(centred, draw(juce::Justification::left)));
    EXPECT_TRUE(samePixels(centred, draw(juce::Justification::right)));

    // The tab and the body are translucent white; the title sits midway along the tab.
    const juce::Font font(14.0f, juce::Font::bold);
    // The expected tab is the bold 14-pixel title's width plus 24 and its height plus 12.
    const float tabW = font.getStringWidthFloat("Thresholds") + 24.0f, tabH = font.getHeight() + 12.0f;
    // Both tab and body are filled with white at alpha 0x40; (3, tabH / 2) is inside the tab and
    // (100, 100) is inside the body.
    EXPECT_EQ(centred.getPixelAt(3, (int)tabH / 2), juce::Colour(0x40ffffff));
    EXPECT_EQ(centred.getPixelAt(100, 100), juce::Colour(0x40ffffff));
    // Four pixels right of the tab, near the top, lies outside both tab and body, so nothing is
    // painted there.
    EXPECT_EQ(centred.getPixelAt((int)tabW + 4, 4).getAlpha(), 0) << "beside the tab";
    const auto [first, last] = darkColumns(centred);
    // The title's inked span must be centred on the tab's midpoint, within 1.5 pixels.
    EXPECT_NEAR(0.5 * (first + last + 1), 0.5 * tabW, 1.5);
}
