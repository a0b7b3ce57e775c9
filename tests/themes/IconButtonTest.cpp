/*
 * Renders IconButton through a DarkTheme with snapshot and reads back pixels to check several
 * things: where the icon sits for each ButtonStyle combination, how far the text stands from it,
 * when nothing is drawn, how black parts of a drawing are recoloured, how flat and faced buttons
 * respond to hover, press and disabling, and how the drop-down strip looks and forwards presses.
 * The fixture gives each part a colour of its own (a red icon, a white on colour, a blue face) so
 * that a pixel's colour tells which part painted it. HeadlessWindow supplies genuine hover and
 * press states for the interaction tests.
 */
#include "themes/IconButton.h"
#include "tests/support/HeadlessWindow.h"
#include "tests/support/RenderSupport.h"
#include "themes/DarkTheme.h"
#include "themes/FontAwesome.h"

#include <gtest/gtest.h>

using namespace render_support;

namespace
{
// iconRed is set as the off text colour, which the icon takes; faceBlue is set as the button
// colour, so finding it shows that a face was painted.
const juce::Colour iconRed(0xffff0000), faceBlue(0xff2040a0);

bool isRed(juce::Colour c)
{
    // Only nearly opaque, strongly red pixels count, so faint antialiased edge pixels fall outside
    // the bounds the tests measure.
    return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60;
}

bool isPainted(juce::Colour c)
{
    // Any nonzero alpha counts as drawn; tests use it to require an image with nothing painted at
    // all.
    return c.getAlpha() > 0;
}

// A square drawing: black with a green stripe along its bottom, 10 x 10 units.
std::unique_ptr<juce::Drawable> squareDrawing()
{
    // The black part covers the top 8 of 10 units and the green the bottom 2. At the 20-pixel icon
    // size the black therefore becomes 16 pixels high, which is why the expected red bounds are 20
    // x 16.
    auto drawing = std::make_unique<juce::DrawableComposite>();
    auto black = std::make_unique<juce::DrawableRectangle>();
    black->setRectangle(juce::Parallelogram<float>(juce::Rectangle<float>(0.0f, 0.0f, 10.0f, 8.0f)));
    black->setFill(juce::Colours::black);
    auto green = std::make_unique<juce::DrawableRectangle>();
    green->setRectangle(juce::Parallelogram<float>(juce::Rectangle<float>(0.0f, 8.0f, 10.0f, 2.0f)));
    green->setFill(juce::Colours::lime);
    drawing->addAndMakeVisible(black.release());
    drawing->addAndMakeVisible(green.release());
    // Fitting the drawing's bounds to 10 x 10 makes it square, so the button scales it to the same
    // width and height.
    drawing->setBoundsToFit({0, 0, 10, 10}, juce::Justification::centred, false);
    return drawing;
}

// Each test gets a fresh theme and button with the three distinguishing colours already set.
struct IconButtonTest : ::testing::Test
{
    DarkTheme theme;
    IconButton button{"icon", "tip"};

    IconButtonTest()
    {
        button.setColour(juce::TextButton::textColourOffId, iconRed);
        button.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
        button.setColour(juce::TextButton::buttonColourId, faceBlue);
    }

    // Renders only the button, with the fixture's theme, at the given size.
    juce::Image draw(int width, int height) { return snapshot(button, theme, width, height); }
};
} // namespace

TEST_F(IconButtonTest, PlacesItsIconForEachStyle)
{
    // 100 x 40: margin 10, icon 20 x 20 for a square drawing.
    const juce::String text("Presets");
    // The text is measured in the theme's own typeface, so the expected positions follow whatever
    // font the theme uses.
    const int textWidth = theme.withThemeTypeface(juce::Font()).getStringWidth(text);
    // Each case gives the expected left edge of the 20-pixel icon at a width of 100. With no text
    // the icon is centred: (100 - 20) / 2 = 40. With a drop-down it is centred in the 80 pixels
    // left of the 20-pixel strip: (80 - 20) / 2 = 30. With text, the icon, a 6-pixel gap and the
    // text are centred as one group; for example, a text 44 wide gives (100 - 20 - 44 - 6) / 2 =
    // 15.
    const struct
    {
        IconButton::ButtonStyle style;
        int iconLeft;
    } cases[] = {
        {IconButton::standardStyle, 40},
        {IconButton::flatStyle, 40},
        {IconButton::withDropDown, 30},
        {IconButton::withText, (100 - 20 - textWidth - 6) / 2},
        {IconButton::withText | IconButton::withDropDown, (100 - 20 - textWidth - 6 - 20) / 2},
    };

    button.setIcon(squareDrawing());
    button.setButtonText(text);
    for (const auto& c : cases)
    {
        // Labels any failure with the style under test.
        SCOPED_TRACE(c.style);
        button.setButtonStyle(c.style);
        const auto image = draw(100, 40);
        // Only the left 80 columns are searched, which leaves out the right-hand 20-pixel strip
        // where the drop-down caret is drawn.
        EXPECT_EQ(boundsWhere(image.getClippedImage({0, 0, 80, 40}), isRed),
                  juce::Rectangle<int>(c.iconLeft, 10, 20, 16)); // the green fifth stays green
        // Column 3 lies inside the 10-pixel margin, so it shows the face colour only for styles
        // without the flat bit.
        EXPECT_EQ((c.style & IconButton::flatStyle) == 0, near(image.getPixelAt(3, 20), faceBlue, 40));
    }
}

TEST_F(IconButtonTest, TextStandsSixPixelsRightOfTheIcon)
{
    button.setIcon(squareDrawing());
    button.setButtonText("Presets");
    button.setButtonStyle(IconButton::withText | IconButton::flatStyle);
    // A black off colour makes the icon the only near-black ink, and the on colour makes the text
    // the only white ink.
    button.setColour(juce::TextButton::textColourOffId, juce::Colours::black);
    button.setColour(juce::TextButton::textColourOnId, juce::Colours::white);

    // The icon takes the off colour, the text always the on colour.
    const auto image = draw(100, 40);
    // The icon is found as opaque, nearly black pixels; the text as bright, unsaturated ones.
    const auto icon =
        boundsWhere(image, [](juce::Colour c) { return c.getAlpha() > 200 && c.getBrightness() < 0.1f; });
    const auto text =
        boundsWhere(image, [](juce::Colour c)
                    { return c.getAlpha() > 100 && c.getBrightness() > 0.9f && c.getSaturation() < 0.1f; });
    ASSERT_FALSE(icon.isEmpty());
    ASSERT_FALSE(text.isEmpty());
    // The gap from the icon's right edge to the text's first inked column may be 6 to 8 pixels;
    // the range leaves room for where the first glyph's ink starts.
    EXPECT_GE(text.getX() - icon.getRight(), 6);
    EXPECT_LE(text.getX() - icon.getRight(), 8);
}

TEST_F(IconButtonTest, DrawsOnlyItsFaceWithoutAnIconOrWhenTooNarrow)
{
    // No icon is set in this first half, so only the face may appear: no red icon and no white
    // text.
    button.setButtonText("Presets");
    button.setButtonStyle(IconButton::withText | IconButton::withDropDown);
    const auto faceOnly = draw(100, 40);
    EXPECT_TRUE(near(faceOnly.getPixelAt(50, 20), faceBlue, 40));
    EXPECT_TRUE(boundsWhere(faceOnly, isRed).isEmpty());
    EXPECT_TRUE(boundsWhere(faceOnly, [](juce::Colour c) { return c.getBrightness() > 0.9f; }).isEmpty());

    button.setButtonStyle(IconButton::flatStyle | IconButton::withText | IconButton::withDropDown);
    // A flat button without an icon has no face either, so nothing at all is painted.
    EXPECT_TRUE(boundsWhere(draw(100, 40), isPainted).isEmpty());

    // Narrower than twice its margin of 10.
    button.setIconFromFontAwesome(juce::String(FontAwesomeIcons::UNDO));
    button.setButtonStyle(IconButton::standardStyle);
    // At 19 pixels wide the 10-pixel margins on both sides leave no room, so the icon is dropped;
    // at 44 it is drawn.
    EXPECT_TRUE(boundsWhere(draw(19, 40), isRed).isEmpty());
    EXPECT_FALSE(boundsWhere(draw(44, 40), isRed).isEmpty());
}

TEST_F(IconButtonTest, ADrawingOfNoHeightIsNotShown)
{
    auto line = std::make_unique<juce::DrawablePath>();
    juce::Path path;
    path.startNewSubPath(0.0f, 5.0f);
    path.lineTo(10.0f, 5.0f);
    line->setPath(path);
    line->setFill(juce::Colours::black);
    // Empty bounds give the drawing no height. With a flat style no face is drawn either, so the
    // image must stay empty.
    line->setBounds({});
    button.setIcon(std::move(line));
    button.setButtonStyle(IconButton::flatStyle);
    EXPECT_TRUE(boundsWhere(draw(100, 40), isPainted).isEmpty());
}

TEST_F(IconButtonTest, BlackDrawingsTakeTheIconColourUnlessItIsBlack)
{
    button.setIcon(squareDrawing());
    button.setButtonStyle(IconButton::flatStyle);
    const auto isGreen = [](juce::Colour c) { return c.getGreen() > 200 && c.getRed() < 60; };

    // In a 40-high image the icon spans rows 10 to 30. Row 15 lies in the black part, which takes
    // the red off colour; row 28 lies in the green strip, which keeps its own colour.
    auto image = draw(100, 40);
    EXPECT_TRUE(isRed(image.getPixelAt(50, 15)));
    EXPECT_TRUE(isGreen(image.getPixelAt(50, 28)));

    // With a black off colour the black part stays exactly black while the green is still left
    // alone.
    button.setColour(juce::TextButton::textColourOffId, juce::Colours::black);
    image = draw(100, 40);
    EXPECT_EQ(image.getPixelAt(50, 15), juce::Colours::black);
    EXPECT_TRUE(isGreen(image.getPixelAt(50, 28)));
}

TEST_F(IconButtonTest, FlatIconsReactToTheMouseAndDimWhenDisabled)
{
    button.setIconFromFontAwesome(juce::String(FontAwesomeIcons::SQUARE));
    button.setButtonStyle(IconButton::flatStyle);
    HeadlessWindow window;
    window.setBounds(0, 0, 100, 40);
    window.addAndMakeVisible(button);
    // The centre pixel falls inside the square glyph, so it shows the icon's colour in each state.
    const auto middle = [&] { return draw(100, 40).getPixelAt(50, 20); };

    EXPECT_EQ(middle(), iconRed);
    window.hover(&button);
    // A flat button shows hover by brightening the icon by 0.4 and a press by darkening it by 0.4.
    EXPECT_EQ(middle(), iconRed.brighter(0.4f));
    window.press(button);
    EXPECT_EQ(middle(), iconRed.darker(0.4f));
    window.release();

    // Disabled, the icon's alpha is halved, and hovering makes no difference.
    button.setEnabled(false);
    window.hover(&button);
    EXPECT_TRUE(near(middle(), iconRed.withMultipliedAlpha(0.5f)));
    window.removeChildComponent(&button);
}

// This test keeps the fixture's default style, which draws a face.
TEST_F(IconButtonTest, WithAFaceTheIconKeepsItsColourAndTheFaceShowsHoverAndPress)
{
    button.setIconFromFontAwesome(juce::String(FontAwesomeIcons::SQUARE));
    HeadlessWindow window;
    window.setBounds(0, 0, 100, 40);
    window.addAndMakeVisible(button);
    // Shadows the fixture's draw with a fixed 100 x 40 size, calling the fixture's version
    // explicitly.
    const auto draw = [&] { return IconButtonTest::draw(100, 40); };

    const auto plain = draw();
    window.hover(&button);
    const auto hovered = draw();
    window.press(button);
    const auto pressed = draw();
    window.release();

    for (const auto* image : {&plain, &hovered, &pressed})
        EXPECT_EQ(image->getPixelAt(50, 20), iconRed);
    EXPECT_NE(plain.getPixelAt(5, 20), hovered.getPixelAt(5, 20));
    EXPECT_NE(hovered.getPixelAt(5, 20), pressed.getPixelAt(5, 20));
    window.removeChildComponent(&button);
}

TEST_F(IconButtonTest, DropDownCaretIsDarkRedWhileEnabledAndDimmedWhenNot)
{
    button.setIconFromFontAwesome(juce::String(FontAwesomeIcons::SQUARE));
    button.setButtonStyle(IconButton::withDropDown | IconButton::flatStyle);
    const auto isDarkRed = [](juce::Colour c) { return near(c, juce::Colours::darkred, 10); };
    // The strip is the right-hand 20 pixels, where the caret is drawn.
    const juce::Rectangle<int> strip(80, 0, 20, 40);

    // More than 10 dark-red pixels are required, not just one, so that stray antialiased pixels
    // cannot satisfy the check.
    EXPECT_GT(countWhere(draw(100, 40), strip, isDarkRed), 10);

    button.setEnabled(false);
    const auto disabled = draw(100, 40);
    // Once disabled the caret has no dark-red pixels and instead takes the icon colour at half
    // alpha.
    EXPECT_EQ(countWhere(disabled, strip, isDarkRed), 0);
    EXPECT_GT(countWhere(disabled, strip,
                         [](juce::Colour c) { return near(c, iconRed.withMultipliedAlpha(0.5f)); }),
              10);
}

TEST_F(IconButtonTest, APressOnTheDropDownStripClicksTheButton)
{
    button.setButtonStyle(IconButton::withDropDown);
    HeadlessWindow window;
    window.setBounds(0, 0, 100, 40);
    button.setBounds(0, 0, 100, 40);
    window.addAndMakeVisible(button);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    // The overlay covers the drop-down strip. Because it takes no clicks itself and none for its
    // children, the press at its area reaches the button underneath, and it must still produce
    // exactly one click.
    juce::Component strip;
    strip.setBounds(80, 0, 20, 40);
    strip.setInterceptsMouseClicks(false, false);
    window.addAndMakeVisible(strip);
    window.press(strip);
    window.release();
    EXPECT_EQ(clicks, 1);
    window.removeChildComponent(&button);
}

// Passing setIcon the drawing it already holds must leave that drawing in place, so the icon is
// still drawn afterwards; passing null removes the icon, leaving nothing painted.
TEST_F(IconButtonTest, KeepsTheDrawingItAlreadyHolds)
{
    auto drawing = squareDrawing();
    auto* held = drawing.get();
    button.setIcon(drawing.release());
    button.setIcon(held);
    button.setButtonStyle(IconButton::flatStyle);
    EXPECT_FALSE(boundsWhere(draw(100, 40), isRed).isEmpty());

    button.setIcon(nullptr);
    EXPECT_TRUE(boundsWhere(draw(100, 40), isPainted).isEmpty());
}
