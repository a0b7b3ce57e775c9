/*
 * Checks the dark theme's colour table, its answers for the curve display, its font choices, and
 * its painted background and header. One fixture owns a theme. Three constants give the base
 * foreground, highlight and background, and many expected entries are derived from them with the
 * juce colour operations written in the table. Painting tests render into images and compare
 * pixels against those derived colours within a tolerance.
 */
#include "tests/support/RenderSupport.h"
#include "themes/DarkTheme.h"

#include <gtest/gtest.h>

using namespace render_support;

namespace
{
// The base colours from which most expected palette entries below are derived.
const juce::Colour foreground(0xffc3c6cc), highlight(0xffeeac18), background(0xff454954);

struct DarkThemeTest : ::testing::Test
{
    DarkTheme theme;
};
} // namespace

TEST_F(DarkThemeTest, FillsTheProgramColourIdsAndDerivesItsPaletteFromThem)
{
    const struct
    {
        int id;
        juce::Colour expected;
    } cases[] = {
        {BaseTheme::foregroundColourId, foreground},
        {BaseTheme::foregroundTextColourId, juce::Colours::black},
        {BaseTheme::highlightColourId, highlight},
        {BaseTheme::backgroundColourId, background},
        {BaseTheme::darkBackgroundColourId, juce::Colour(0xff16161c)},
        {BaseTheme::axisLineColourId, foreground},
        {BaseTheme::axisTextColourId, foreground},
        {BaseTheme::curveBackgroundColourId, juce::Colour(0xff232429)},
        {BaseTheme::curveOutlineColourId, juce::Colours::white.withBrightness(0.3f)},
        {BaseTheme::curveGridColourId, juce::Colours::white.withBrightness(0.3f)},
        {BaseTheme::curveHandleTextColourId, juce::Colours::white},
        {juce::Slider::textBoxOutlineColourId, foreground.withMultipliedAlpha(0.2f)},
        {juce::PopupMenu::backgroundColourId, background.darker(0.4f)},
        {juce::TabbedButtonBar::tabOutlineColourId, background.withMultipliedBrightness(0.8f)},
        {juce::Toolbar::buttonMouseOverBackgroundColourId, highlight.withAlpha(0.6f)},
        {juce::ScrollBar::backgroundColourId, juce::Colours::white.withAlpha(0.15f)},
        {juce::TreeView::backgroundColourId, juce::Colour(0xff16161c)},
        {juce::ComboBox::buttonColourId, highlight},
        {juce::ComboBox::outlineColourId, juce::LookAndFeel_V3().findColour(juce::ComboBox::outlineColourId)},
        {juce::Label::textColourId, juce::Colours::white},
        {juce::Slider::thumbColourId, foreground},
        {juce::Slider::rotarySliderFillColourId, highlight},
        {juce::Slider::textBoxHighlightColourId, highlight},
        {juce::Slider::textBoxBackgroundColourId, foreground},
        {juce::TextButton::buttonColourId, foreground},
        {juce::TextButton::buttonOnColourId, highlight},
        {juce::TextEditor::backgroundColourId, foreground},
        {juce::TextEditor::highlightColourId, highlight},
        {juce::TextEditor::focusedOutlineColourId, highlight},
        {juce::ComboBox::backgroundColourId, foreground},
        {juce::ListBox::backgroundColourId, juce::Colour(0xff16161c)},
        {juce::ListBox::textColourId, juce::Colours::white},
        {juce::ToggleButton::textColourId, juce::Colours::white},
        {juce::GroupComponent::outlineColourId, juce::Colour(0x10ffffff)},
        {juce::GroupComponent::textColourId, juce::Colours::white},
        {juce::PopupMenu::highlightedTextColourId, juce::Colours::white},
        {juce::PopupMenu::headerTextColourId, juce::Colours::white},
        {juce::PopupMenu::highlightedBackgroundColourId, highlight},
        {juce::PopupMenu::textColourId, juce::Colours::white},
        {juce::Toolbar::backgroundColourId, foreground},
        {juce::Toolbar::buttonMouseDownBackgroundColourId, highlight},
        {juce::AlertWindow::backgroundColourId, background},
        {juce::AlertWindow::textColourId, juce::Colours::white},
        {juce::DocumentWindow::textColourId, juce::Colours::white},
        {juce::ProgressBar::backgroundColourId, background},
        {juce::ProgressBar::foregroundColourId, highlight},
        {juce::TreeView::linesColourId, foreground},
        {juce::TreeView::dragAndDropIndicatorColourId, highlight},
        {juce::TreeView::selectedItemBackgroundColourId, highlight},
        {juce::TabbedButtonBar::tabTextColourId, juce::Colours::white},
        {juce::TabbedButtonBar::frontOutlineColourId, highlight},
        {juce::TabbedButtonBar::frontTextColourId, highlight},
        {juce::ScrollBar::thumbColourId, foreground},
    };
    // Prints the id in hex when an entry differs, so the failing colour id can be found in the
    // table.
    for (const auto& c : cases)
        EXPECT_EQ(theme.findColour(c.id), c.expected) << std::hex << c.id;
}

TEST_F(DarkThemeTest, DerivedColoursAreCopiesThatDoNotFollowLaterChanges)
{
    // Changing the foreground after construction leaves the thumb colour at the original value. So
    // derived entries are values stored once, not looked up from the base entry on each call.
    theme.setColour(BaseTheme::foregroundColourId, juce::Colours::red);
    EXPECT_EQ(theme.findColour(juce::Slider::thumbColourId), foreground);
}

TEST_F(DarkThemeTest, AnswersTheCurveDisplayQuestions)
{
    EXPECT_EQ(theme.getShadowColour(), juce::Colour(0x32000000));
    EXPECT_FLOAT_EQ(theme.getDefaultCurveThickness(), 1.5f);

    const struct
    {
        juce::Colour base;
        float lineAlpha, fillAlpha;
    } cases[] = {{juce::Colours::orange, 0.5f, 0.2f}, {juce::Colours::orange.withAlpha(0.5f), 0.25f, 0.1f}};
    for (const auto& c : cases)
    {
        juce::Colour line, fill;
        theme.getActiveBandCurveColours(c.base, line, fill);
        EXPECT_NEAR(line.getFloatAlpha(), c.lineAlpha, 0.01f);
        EXPECT_NEAR(fill.getFloatAlpha(), c.fillAlpha, 0.01f);
        // Only alpha changes; the line keeps the base colour's RGB.
        EXPECT_EQ(line.withAlpha(1.0f), juce::Colours::orange);
    }

    // Repeats the shadow query through a BaseTheme reference, so the same answer must come back
    // when the call is dispatched through the base class.
    BaseTheme& base = theme;
    EXPECT_EQ(base.getShadowColour(), juce::Colour(0x32000000));
}

TEST_F(DarkThemeTest, DrawsDefaultFontsInRobotoAndLeavesInstalledNamedFontsToTheFramework)
{
    const struct
    {
        juce::Font font;
        const char* style;
    } cases[] = {
        {juce::Font(14.0f), "Regular"},
        {juce::Font(14.0f, juce::Font::bold), "Bold"},
        {juce::Font(14.0f, juce::Font::italic), "Regular"},
        {juce::Font(14.0f, juce::Font::bold | juce::Font::italic), "Bold"},
    };
    for (const auto& c : cases)
    {
        const auto typeface = theme.getTypefaceForFont(c.font);
        ASSERT_NE(typeface, nullptr);
        EXPECT_EQ(typeface->getName(), "Roboto");
        EXPECT_EQ(typeface->getStyle(), c.style);
    }

    // A face the system has comes from the system; the menus' Lucida Grande, where the system
    // lacks it, is drawn in Roboto rather than in an empty stand-in face.
    juce::String installed;
    // Takes the last system typeface whose name is not Roboto, so the check runs on any machine
    // with at least one other font.
    for (const auto& name : juce::Font::findAllTypefaceNames())
        if (name != "Roboto")
            installed = name;
    ASSERT_TRUE(installed.isNotEmpty());
    // A named, installed face is returned under its own name rather than replaced.
    EXPECT_EQ(theme.getTypefaceForFont(juce::Font(installed, 14.0f, juce::Font::plain))->getName(),
              installed);
    const bool hasLucida = juce::Font::findAllTypefaceNames().contains("Lucida Grande");
    EXPECT_EQ(theme.getPopupMenuFont().getTypefacePtr()->getName(), hasLucida ? "Lucida Grande" : "Roboto");
}

TEST_F(DarkThemeTest, HandsOutFontsThatCarryItsFaceWhateverTheProcessDefault)
{
    // The process's default look-and-feel resolves default fonts in the framework's face; the
    // theme's fonts are Roboto all the same.
    ASSERT_NE(juce::Font(14.0f).getTypefacePtr()->getName(), "Roboto");
    // The font keeps its requested size and style; only its face changes.
    const auto themed = theme.withThemeTypeface(juce::Font(14.0f, juce::Font::bold));
    EXPECT_EQ(themed.getTypefacePtr()->getName(), "Roboto");
    EXPECT_EQ(themed.getTypefacePtr()->getStyle(), "Bold");
    EXPECT_EQ(themed.getHeight(), 14.0f);
    EXPECT_EQ(theme.getPopupMenuFont().getHeight(), 15.0f);
}

TEST_F(DarkThemeTest, BackgroundIsFlatInTheUpperHalfAndDarkensDownwards)
{
    // The flat colour is the background at 75 % brightness. Rows 0, 20 and 49 all lie in the upper
    // half of 100 rows.
    const auto flat = background.withMultipliedBrightness(0.75f);
    const auto tall = render(10, 100, [this](juce::Graphics& g) { theme.paintBackground(g, 10, 100); });
    for (int y : {0, 20, 49})
        EXPECT_TRUE(near(tall.getPixelAt(5, y), flat)) << y;
    EXPECT_LT(tall.getPixelAt(5, 75).getBrightness(), flat.getBrightness() - 0.02f);
    // The bottom row reaches about half the background's brightness.
    EXPECT_TRUE(near(tall.getPixelAt(5, 99), background.withMultipliedBrightness(0.5f), 3));

    // With only two rows the second is already darker, so the gradient starts at the halfway line
    // even for the smallest height.
    const auto twoRows = render(4, 2, [this](juce::Graphics& g) { theme.paintBackground(g, 4, 2); });
    EXPECT_TRUE(near(twoRows.getPixelAt(0, 0), flat));
    EXPECT_LT(twoRows.getPixelAt(0, 1).getBrightness(), flat.getBrightness());
}

TEST_F(DarkThemeTest, HeaderHasAWhiteTagABarAndABottomLineWithNoGap)
{
    constexpr int width = 400, height = 40;
    const auto header =
        render(width, height,
               [this](juce::Graphics& g) { theme.paintHeaderBackground(g, width, height, "Korvel"); });

    // Every pixel must be fully opaque, so the tag, bar, title and line leave no transparent gap.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(header.getPixelAt(x, y).getAlpha(), 255) << x << ", " << y;

    // Near-zero saturation with brightness above 0.78, which the bar's darker tones fail.
    const auto isTagWhite = [](juce::Colour c)
    { return c.getSaturation() < 0.02f && c.getBrightness() > 0.78f; };
    EXPECT_TRUE(isTagWhite(header.getPixelAt(5, 2)));
    EXPECT_TRUE(isTagWhite(header.getPixelAt(90, 37)));
    // The tag's right edge comes to a point: (108, 20) at mid-height is white, while (100, 2) and
    // (111, 5) near the top are not.
    EXPECT_TRUE(isTagWhite(header.getPixelAt(108, 20))); // the pennant's point
    EXPECT_FALSE(isTagWhite(header.getPixelAt(100, 2)));
    EXPECT_FALSE(isTagWhite(header.getPixelAt(111, 5)));

    // The bottom row is the line colour across the full width, from x = 0 to 399.
    const auto line = background.withMultipliedBrightness(0.9f);
    for (int x : {0, 50, 200, width - 1})
        EXPECT_TRUE(near(header.getPixelAt(x, height - 1), line)) << x;

    // At the right of the bar, the top row is the plain background and row 19 is at 80 %
    // brightness, so the bar darkens downwards.
    EXPECT_TRUE(near(header.getPixelAt(390, 0), background, 3));
    EXPECT_TRUE(near(header.getPixelAt(390, 19), background.withMultipliedBrightness(0.8f), 4));

    const auto titleArea = juce::Rectangle<int>(120, 0, 100, height - 2);
    // Bright pixels in x 120 to 219 show the title is drawn to the right of the tag.
    EXPECT_GT(countWhere(header, titleArea, [](juce::Colour c) { return c.getBrightness() > 0.9f; }), 20);
}

TEST_F(DarkThemeTest, ALongTitleEndsInAnEllipsisButItsWidthIsMeasuredInFull)
{
    const juce::String title("A title far too long for a header only two hundred pixels wide");
    EXPECT_GT(theme.getTitleWidth(title), 400.0f);
    // The width is measured from the full string in a bold 24-point theme font, not from the
    // shortened text that is drawn.
    EXPECT_FLOAT_EQ(theme.getTitleWidth(title),
                    theme.withThemeTypeface(juce::Font(24.0f, juce::Font::bold)).getStringWidthFloat(title));

    const auto header =
        render(200, 40, [&](juce::Graphics& g) { theme.paintHeaderBackground(g, 200, 40, title); });
    const auto isText = [](juce::Colour c) { return c.getBrightness() > 0.9f && c.getSaturation() < 0.05f; };
    // The search starts at x = 113 so the white tag is excluded. The bounds are in clipped
    // coordinates, hence the added 113.
    const auto text = boundsWhere(header.getClippedImage({113, 0, 87, 39}), isText);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_LE(text.getRight() + 113, 200);
    // A right edge between 181 and 200 means the shortened title stays inside the 200-pixel header
    // but still runs close to its end.
    EXPECT_GT(text.getRight() + 113, 180); // the shortened title still fills the space
}
