/*
 * Renders the dark theme's drawing calls into transparent images and checks the resulting pixels.
 * It covers scrollbar thumbs and buttons, progress bars, menu bar items, combo boxes, window
 * buttons, the title bar and table headers. Most tests call the theme's draw methods directly,
 * passing a component only for its colours and state, then compare the bounds or counts of
 * matching pixels with expected rectangles. Only the combo box test places its component in a
 * HeadlessWindow, so that the box can hold keyboard focus. Each test that gives a component the
 * theme sets it back to nullptr at the end.
 */
#include "tests/support/HeadlessWindow.h"
#include "tests/support/RenderSupport.h"
#include "themes/DarkTheme.h"
#include "themes/IconButton.h"

#include <gtest/gtest.h>

using namespace render_support;

namespace
{
// The theme's foreground and highlight colours as these tests expect them to appear in rendered
// pixels.
const juce::Colour foreground(0xffc3c6cc), highlight(0xffeeac18);

// Nearly opaque and dark: the pixels these tests count as a caret glyph.
bool isDarkGlyph(juce::Colour c)
{
    return c.getAlpha() > 200 && c.getBrightness() < 0.3f;
}

struct DarkThemeChrome : ::testing::Test
{
    DarkTheme theme;
};
} // namespace

TEST_F(DarkThemeChrome, ScrollbarThumbIsAlwaysVisibleAndAnOpaqueOneIgnoresHover)
{
    juce::ScrollBar bar(true);
    bar.setLookAndFeel(&theme);
    // Draws a vertical bar 100 high whose thumb starts at 40, with the given thumb size and hover
    // flag.
    const auto draw = [&](int thumbSize, bool over)
    {
        return render(20, 100,
                      [&](juce::Graphics& g)
                      { theme.drawScrollbar(g, bar, 0, 0, 20, 100, true, 40, thumbSize, over, false); });
    };
    const auto isThumb = [](juce::Colour c) { return near(c, foreground); };

    // A 30-pixel thumb spans 40 to 70 and shows inset by 4 at each end, from 44 to 66, so 22 high.
    // Sizes 0, 5 and 9 all give the same 2-high thumb at 44, so even a tiny thumb stays visible.
    for (int thumbSize : {0, 5, 9})
        EXPECT_EQ(boundsWhere(draw(thumbSize, false), isThumb), juce::Rectangle<int>(4, 44, 11, 2))
            << thumbSize;
    EXPECT_EQ(boundsWhere(draw(30, false), isThumb), juce::Rectangle<int>(4, 44, 11, 22));
    EXPECT_TRUE(samePixels(draw(30, true), draw(30, false)));
    // (10, 10) lies in the track above the thumb, which reads as white at 15 % alpha.
    EXPECT_TRUE(near(draw(30, false).getPixelAt(10, 10), juce::Colours::white.withAlpha(0.15f)));

    bar.setColour(juce::ScrollBar::thumbColourId, juce::Colours::red.withAlpha(0.25f));
    // With a translucent thumb colour, hover changes the result: a 25 % alpha red reads about 50 %
    // alpha at (10, 50), inside the thumb.
    EXPECT_NEAR(draw(30, true).getPixelAt(10, 50).getFloatAlpha(), 0.5f, 0.1f);
    bar.setLookAndFeel(nullptr);
}

TEST_F(DarkThemeChrome, ScrollbarButtonsShowACaretOnlyForTheFourDirections)
{
    juce::ScrollBar bar(true);
    // Draws one 20 x 20 button for the given direction and returns the bounds of its dark pixels.
    // The face at (1, 1) must be opaque for every direction, valid or not.
    const auto glyphPixels = [&](int direction)
    {
        const auto image =
            render(20, 20,
                   [&](juce::Graphics& g)
                   { theme.drawScrollbarButton(g, bar, 20, 20, direction, true, false, false); });
        EXPECT_TRUE(image.getPixelAt(1, 1).getAlpha() > 200); // the face
        return boundsWhere(image, isDarkGlyph);
    };

    const auto up = glyphPixels(0), right = glyphPixels(1), down = glyphPixels(2), left = glyphPixels(3);
    EXPECT_FALSE(up.isEmpty());
    EXPECT_GT(up.getWidth(), up.getHeight());       // a caret pointing up or down is wide and low
    EXPECT_GT(right.getHeight(), right.getWidth()); // one pointing sideways is tall and narrow
    EXPECT_GT(down.getWidth(), down.getHeight());
    EXPECT_GT(left.getHeight(), left.getWidth());
    // Directions outside 0 to 3 draw the face but no caret.
    for (int direction : {-1, 4, 7})
        EXPECT_TRUE(glyphPixels(direction).isEmpty()) << direction;
}

TEST_F(DarkThemeChrome, ProgressBarFillsItsShareOrShowsMovingStripes)
{
    double value = 0.0;
    juce::ProgressBar bar(value);
    bar.setLookAndFeel(&theme);
    const auto draw = [&](int width, int height, double progress)
    {
        return render(width, height,
                      [&](juce::Graphics& g) { theme.drawProgressBar(g, bar, width, height, progress, {}); });
    };
    const auto isForeground = [](juce::Colour c) { return near(c, highlight); };

    // A 102-wide bar inset by 1 pixel leaves 100 inside, so half progress fills 50 pixels from x
    // 1, and 18 of the 20 rows.
    EXPECT_EQ(boundsWhere(draw(102, 20, 0.5), isForeground), juce::Rectangle<int>(1, 1, 50, 18));
    EXPECT_TRUE(boundsWhere(draw(102, 20, 0.0), isForeground).isEmpty());

    // A progress of 1.0 or more, or below 0, draws stripes instead of a fill. Along row 10, the
    // highlight must cover more than 30 and fewer than 72 of the 102 pixels, so it is neither
    // solid nor absent.
    for (double progress : {1.0, 1.5, -1.0})
    {
        const auto stripes = draw(102, 20, progress);
        const int share = countWhere(stripes, {0, 10, 102, 1}, isForeground);
        EXPECT_GT(share, 30) << progress;
        EXPECT_LT(share, 72) << progress;
    }

    // A bar of no height has no stripes to draw and must not fail.
    EXPECT_NO_FATAL_FAILURE(draw(50, 0, 1.0));
    bar.setLookAndFeel(nullptr);
}

TEST_F(DarkThemeChrome, MenuBarItemsHighlightUnderTheMouseExceptOnADisabledBar)
{
    juce::MenuBarComponent menuBar;
    menuBar.setLookAndFeel(&theme);
    // over is passed both as mouse-over-item and as mouse-over-bar, and the menu is never open.
    const auto draw = [&](bool over)
    {
        return render(60, 24,
                      [&](juce::Graphics& g)
                      { theme.drawMenuBarItem(g, 60, 24, 0, "File", over, false, over, menuBar); });
    };
    const auto isHighlight = [](juce::Colour c) { return near(c, highlight); };

    EXPECT_TRUE(isHighlight(draw(true).getPixelAt(1, 1)));
    EXPECT_EQ(draw(false).getPixelAt(1, 1).getAlpha(), 0);

    // A disabled bar shows no highlight even under the mouse. Its text still draws, but faintly:
    // some pixels show, none above alpha 140.
    menuBar.setEnabled(false);
    const auto disabled = draw(true);
    EXPECT_EQ(disabled.getPixelAt(1, 1).getAlpha(), 0);
    const auto text = boundsWhere(disabled, [](juce::Colour c) { return c.getAlpha() > 0; });
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(boundsWhere(disabled, [](juce::Colour c) { return c.getAlpha() > 140; }),
              juce::Rectangle<int>());
    menuBar.setLookAndFeel(nullptr);
}

TEST_F(DarkThemeChrome, ComboBoxOutlineShowsTheEnabledStateAndArrowsDim)
{
    juce::ComboBox box;
    box.setLookAndFeel(&theme);
    box.setColour(juce::ComboBox::arrowColourId, juce::Colours::red);
    // A closed 100 x 24 box whose arrow button starts at x 76 and is 24 wide.
    const auto draw = [&]
    {
        return render(100, 24,
                      [&](juce::Graphics& g) { theme.drawComboBox(g, 100, 24, false, 76, 0, 24, 24, box); });
    };
    const auto isRed = [](juce::Colour c) { return c.getRed() > 150 && c.getGreen() < 120; };

    const auto enabled = draw();
    // Column 0 equals column 1 with the outline colour laid over it, so the unfocused outline is
    // one pixel wide.
    EXPECT_EQ(enabled.getPixelAt(0, 12),
              enabled.getPixelAt(1, 12).overlaidWith(box.findColour(juce::ComboBox::outlineColourId)));
    EXPECT_EQ(boundsWhere(enabled, isRed),
              juce::Rectangle<int>(84, 6, 8, 12)); // between 0.3 and 0.7 of the button

    HeadlessWindow window;
    window.setBounds(0, 0, 100, 24);
    window.addAndMakeVisible(box);
    // Keyboard focus needs a peer, hence the HeadlessWindow. The assertion stops the test if focus
    // fails, since the focused checks would then prove nothing.
    ASSERT_TRUE(window.focus(box));
    const auto focused = draw();
    // Focused, the outline turns to the highlight colour and is two pixels thick: columns 0 and 1,
    // and row 1 at x 50, are highlight, while column 2 is not.
    for (auto edge : {juce::Point<int>(0, 12), juce::Point<int>(1, 12), juce::Point<int>(50, 1)})
        EXPECT_EQ(focused.getPixelAt(edge.x, edge.y), highlight);
    EXPECT_NE(focused.getPixelAt(2, 12), highlight);
    window.removeChildComponent(&box);

    box.setEnabled(false);
    EXPECT_TRUE(boundsWhere(draw(), isRed).isEmpty()); // arrows at 30 % alpha blend into the face
    box.setLookAndFeel(nullptr);
}

TEST_F(DarkThemeChrome, MakesFlatIconButtonsForTheThreeWindowButtonsOnly)
{
    const struct
    {
        int type;
        const char* name;
    } cases[] = {{juce::DocumentWindow::minimiseButton, "minimize"},
                 {juce::DocumentWindow::maximiseButton, "maximize"},
                 {juce::DocumentWindow::closeButton, "close"}};
    for (const auto& c : cases)
    {
        std::unique_ptr<juce::Button> button(theme.createDocumentWindowButton(c.type));
        // dynamic_cast yields null unless the button is an IconButton, and the assertion catches
        // that before the pointer is used.
        auto* icon = dynamic_cast<IconButton*>(button.get());
        ASSERT_NE(icon, nullptr) << c.type;
        EXPECT_EQ(icon->getName(), c.name);
        EXPECT_EQ(icon->getButtonStyle(), IconButton::flatStyle);
        EXPECT_EQ(icon->findColour(juce::TextButton::textColourOffId), foreground);
        EXPECT_EQ(icon->findColour(juce::TextButton::textColourOnId), highlight);
    }
    // Types 0, 3, 8 and -1 are none of the three window buttons and get no button.
    for (int type : {0, 3, 8, -1})
        EXPECT_EQ(std::unique_ptr<juce::Button>(theme.createDocumentWindowButton(type)), nullptr) << type;
}

TEST_F(DarkThemeChrome, WindowTitleStartsBeyondTheIconsSlot)
{
    juce::DocumentWindow window("W", juce::Colours::black, 0, false);
    window.setLookAndFeel(&theme);
    juce::Image icon(juce::Image::ARGB, 30, 30, true);
    icon.clear(icon.getBounds(), juce::Colours::red);

    // Font 18 high: the icon's slot is 30 * 18 / 30 + 4 = 22 wide, so the text starts at 10 + 22 + 4.
    const auto image = render(300, 30,
                              [&](juce::Graphics& g) {
                                  theme.drawDocumentWindowTitleBar(window, g, 300, 30, 10, 200, &icon, true);
                              });
    const auto iconPixels =
        boundsWhere(image, [](juce::Colour c) { return c.getRed() > 60 && c.getGreen() < 30; });
    const auto textPixels = boundsWhere(image, [](juce::Colour c) { return c.getGreen() > 60; });
    // The red icon is scaled to the 18-high font and starts 2 in from the title's start at 10. It
    // is centred vertically in 30 rows: (30 - 18) / 2 = 6.
    EXPECT_EQ(iconPixels, juce::Rectangle<int>(12, 6, 18, 18));
    // The text starts from the computed 36, with up to 2 pixels of leeway where the first glyph
    // begins.
    EXPECT_GE(textPixels.getX(), 36);
    EXPECT_LE(textPixels.getX(), 38);

    // Clipping to a zero-height area leaves an empty icon, and drawing the title with it must not
    // fail.
    juce::Image flat(juce::Image::ARGB, 30, 1, true);
    flat = flat.getClippedImage({0, 0, 30, 0});
    EXPECT_NO_FATAL_FAILURE(
        render(300, 30,
               [&](juce::Graphics& g)
               { theme.drawDocumentWindowTitleBar(window, g, 300, 30, 10, 200, &flat, false); }));
    window.setLookAndFeel(nullptr);
}

TEST_F(DarkThemeChrome, SortedColumnShowsATrianglePointingInItsDirection)
{
    juce::TableHeaderComponent header;
    // Returns the bounds of the triangle's opaque pixels, and its top row's width minus its bottom
    // row's. The difference is negative when the triangle narrows toward the top.
    const auto triangle = [&](int flags)
    {
        const auto image =
            render(100, 24,
                   [&](juce::Graphics& g)
                   { theme.drawTableHeaderColumn(g, header, "", 1, 100, 24, false, false, flags); });
        const auto area = boundsWhere(image, [](juce::Colour c) { return c.getAlpha() > 60; });
        const auto widthOfRow = [&](int y) {
            return countWhere(image, {0, y, 100, 1}, [](juce::Colour c) { return c.getAlpha() > 60; });
        };
        return std::make_pair(area, widthOfRow(area.getY()) - widthOfRow(area.getBottom() - 1));
    };

    const auto [upArea, upNarrowing] = triangle(juce::TableHeaderComponent::sortedForwards);
    EXPECT_LT(upNarrowing, 0); // narrow at the top
    // The triangle sits between x 86 and 94, near the right edge of the 100-wide column.
    EXPECT_GE(upArea.getX(), 86);
    EXPECT_LE(upArea.getRight(), 94);
    EXPECT_GT(triangle(juce::TableHeaderComponent::sortedBackwards).second, 0);
    // With no sort flag, no triangle is drawn.
    EXPECT_TRUE(triangle(0).first.isEmpty());
}

TEST_F(DarkThemeChrome, TableHeaderHasADarkBottomLineAndColumnSeparators)
{
    juce::TableHeaderComponent header;
    // Columns 40 and 50 wide end at x 40 and 90, so separators fall on columns 39 and 89. (100, 5)
    // lies past the last column and shows plain background.
    header.addColumn("A", 1, 40);
    header.addColumn("B", 2, 50);
    header.setBounds(0, 0, 120, 20);
    const auto image =
        render(120, 20, [&](juce::Graphics& g) { theme.drawTableHeaderBackground(g, header); });

    const auto background = juce::Colour(0xff454954);
    // The bottom row is black at half alpha, drawn over the whole width.
    EXPECT_EQ(image.getPixelAt(5, 19), juce::Colours::black.withAlpha(0.5f));
    EXPECT_EQ(image.getPixelAt(5, 5), background);
    EXPECT_EQ(image.getPixelAt(39, 5), background.darker(0.2f));
    EXPECT_EQ(image.getPixelAt(89, 5), background.darker(0.2f));
    EXPECT_EQ(image.getPixelAt(100, 5), background);
}
