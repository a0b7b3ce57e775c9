/*
 * Builds the dark theme's palette and paints its window background and header bar. The constructor
 * sets the five base colours, then derives the standard-control and curve colours from copies of
 * them, builds the fixed header tag path and makes the title font. paintHeaderBackground and
 * getTitleWidth both use that font, so the measured title and the drawn title agree.
 * getTypefaceForFont sends the default sans-serif face to the embedded Roboto, and faces the
 * system lacks reach it through the base class's fallback. createControlGradient and stateColour
 * turn a base colour into a control face's fill and its state colour.
 */
#include "themes/DarkTheme.h"

#include "themes/EmbeddedRoboto.h"

DarkTheme::DarkTheme()
{
    setColour(foregroundColourId, juce::Colour(0xffc3c6cc));
    setColour(foregroundTextColourId, juce::Colours::black);
    setColour(highlightColourId, juce::Colour(0xffeeac18));
    setColour(backgroundColourId, juce::Colour(0xff454954));
    setColour(darkBackgroundColourId, juce::Colour(0xff16161c));

    // Copies taken now: derived entries do not follow later changes of the ids above.
    const auto foreground = findColour(foregroundColourId);
    const auto highlight = findColour(highlightColourId);
    const auto background = findColour(backgroundColourId);
    const auto darkBackground = findColour(darkBackgroundColourId);
    const auto white = juce::Colours::white;

    setColour(juce::Label::textColourId, white);
    setColour(juce::Slider::thumbColourId, foreground);
    setColour(juce::Slider::rotarySliderFillColourId, highlight);
    setColour(juce::Slider::textBoxHighlightColourId, highlight);
    setColour(juce::Slider::textBoxBackgroundColourId, foreground);
    setColour(juce::Slider::textBoxOutlineColourId, foreground.withMultipliedAlpha(0.2f));
    setColour(juce::TextButton::buttonColourId, foreground);
    setColour(juce::TextButton::buttonOnColourId, highlight);
    setColour(juce::TextEditor::backgroundColourId, foreground);
    setColour(juce::TextEditor::highlightColourId, highlight);
    setColour(juce::TextEditor::focusedOutlineColourId, highlight);
    setColour(juce::ComboBox::buttonColourId, highlight);
    setColour(juce::ComboBox::backgroundColourId, foreground);
    setColour(juce::ListBox::backgroundColourId, juce::Colour(0xff16161c));
    setColour(juce::ListBox::textColourId, white);
    setColour(juce::ToggleButton::textColourId, white);
    setColour(juce::GroupComponent::outlineColourId, juce::Colour(0x10ffffff));
    setColour(juce::GroupComponent::textColourId, white);
    setColour(juce::PopupMenu::highlightedTextColourId, white);
    setColour(juce::PopupMenu::headerTextColourId, white);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, highlight);
    setColour(juce::PopupMenu::backgroundColourId, background.darker(0.4f));
    setColour(juce::PopupMenu::textColourId, white);
    setColour(juce::Toolbar::backgroundColourId, foreground);
    // Hovered toolbar buttons show the accent at 60% opacity; pressed ones show it at full
    // strength.
    setColour(juce::Toolbar::buttonMouseOverBackgroundColourId, highlight.withAlpha(0.6f));
    setColour(juce::Toolbar::buttonMouseDownBackgroundColourId, highlight);
    setColour(juce::AlertWindow::backgroundColourId, background);
    setColour(juce::AlertWindow::textColourId, white);
    setColour(juce::DocumentWindow::textColourId, white);
    setColour(juce::ProgressBar::backgroundColourId, background);
    setColour(juce::ProgressBar::foregroundColourId, highlight);
    setColour(juce::TreeView::backgroundColourId, darkBackground);
    setColour(juce::TreeView::linesColourId, foreground);
    setColour(juce::TreeView::dragAndDropIndicatorColourId, highlight);
    setColour(juce::TreeView::selectedItemBackgroundColourId, highlight);
    setColour(juce::TabbedButtonBar::tabOutlineColourId, background.withMultipliedBrightness(0.8f));
    setColour(juce::TabbedButtonBar::tabTextColourId, white);
    setColour(juce::TabbedButtonBar::frontOutlineColourId, highlight);
    setColour(juce::TabbedButtonBar::frontTextColourId, highlight);
    setColour(axisTextColourId, foreground);
    setColour(axisLineColourId, foreground);
    setColour(curveBackgroundColourId, juce::Colour(0xff232429));
    setColour(curveGridColourId, white.withBrightness(0.3f));
    setColour(curveOutlineColourId, white.withBrightness(0.3f));
    setColour(curveHandleTextColourId, white);
    setColour(inputCurveColourId, juce::Colour(0x40ffffff));
    setColour(outputCurveColourId, highlight);
    setColour(juce::ScrollBar::backgroundColourId, white.withAlpha(0.15f));
    setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xffc3c6cc));

    // A 112 x 40 pennant pointing right.
    headerTag.startNewSubPath(0.0f, 40.0f);
    // The corners in order are bottom-left, along the bottom edge to x = 96, the tip at (112, 20),
    // then back along the top; closeSubPath joins the top edge to the start.
    headerTag.lineTo(96.0f, 40.0f);
    headerTag.lineTo(112.0f, 20.0f);
    headerTag.lineTo(96.0f, 0.0f);
    headerTag.lineTo(0.0f, 0.0f);
    headerTag.closeSubPath();

    // This is made in the constructor body, where virtual calls already reach
    // DarkTheme::getTypefaceForFont, so the title is drawn in bold Roboto whenever the embedded
    // face loads.
    titleFont = withThemeTypeface(juce::Font(24.0f, juce::Font::bold));
}

DarkTheme::~DarkTheme() = default;

juce::Typeface::Ptr DarkTheme::getTypefaceForFont(const juce::Font& font)
{
    // Only the font's bold flag is passed on, so it picks Roboto's regular or bold face and other
    // styles are not carried over.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        // Should the embedded data ever fail to load, text falls back to the system's font.
        if (auto roboto = embedded_roboto::makeTypeface(font.isBold()))
            return roboto;
    // Other names go to the base class, which turns faces the system lacks into the default
    // sans-serif name and so sends them back here.
    return BaseTheme::getTypefaceForFont(font);
}

juce::ColourGradient DarkTheme::createControlGradient(juce::Colour base, int top, int bottom)
{
    // k grows with bottom and is capped at 1.2, which bottom = 32 reaches; top plays no part in
    // it. For bottom = 16, k = 1.1, so the top is 1.1 times as bright and the bottom about 0.91
    // times.
    const float k = juce::jmin((float)bottom / 160.0f + 1.0f, 1.2f);
    // The gradient runs straight down along x = 0, so every column is shaded alike.
    return juce::ColourGradient(base.withMultipliedBrightness(k), 0.0f, (float)top,
                                base.withMultipliedBrightness(1.0f / k), 0.0f, (float)bottom, false);
}

juce::Colour DarkTheme::stateColour(juce::Colour base, bool focused, bool pressed, bool hover)
{
    // Focus raises saturation by 30%; otherwise it drops by 10%. Pressed is checked before hover,
    // so a pressed face under the mouse takes the stronger 0.2 shift.
    auto colour = base.withMultipliedSaturation(focused ? 1.3f : 0.9f);
    if (pressed)
        return colour.contrasting(0.2f);
    if (hover)
        return colour.contrasting(0.1f);
    return colour;
}

void DarkTheme::paintBackground(juce::Graphics& g, int width, int height)
{
    // Flat in the upper half, darkening downwards in the lower half.
    const auto background = findColour(backgroundColourId);
    // A linear gradient keeps its first colour before its start point, so every row above height /
    // 2 is at 0.75 of the background brightness. For a height of 400, the fill darkens from 0.75
    // at row 200 to 0.5 at row 400.
    g.setGradientFill(juce::ColourGradient(background.withMultipliedBrightness(0.75f), 0.0f,
                                           (float)height * 0.5f, background.withMultipliedBrightness(0.5f),
                                           0.0f, (float)height, false));
    g.fillRect(0, 0, width, height);
}

void DarkTheme::paintHeaderBackground(juce::Graphics& g, int width, int height, const juce::String& title)
{
    const auto background = findColour(backgroundColourId);

    g.setGradientFill(juce::ColourGradient(
        background, 288.0f, 0.0f, background.withMultipliedBrightness(0.6f), 288.0f, (float)height, false));
    // The bar starts at x = 96, where the tag's slanted end begins, and stops one row short of the
    // bottom, which the separator fills.
    g.fillRect(96, 0, width - 96, height - 1);

    // The tag keeps its 40-pixel height whatever the bar's.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white, 64.0f, 0.0f,
                                           juce::Colours::white.withBrightness(0.8f), 64.0f, (float)height,
                                           false));
    // The gradient spans the bar's height but the path is 40 pixels tall, so on a taller bar the
    // tag shows only the upper, lighter part of the gradient.
    g.fillPath(headerTag);

    g.setColour(juce::Colours::white);
    g.setFont(titleFont);
    // The title begins at x = 120, 8 pixels past the tag's tip, and is cut with an ellipsis if it
    // runs past the right edge.
    g.drawText(title, 120, 0, width - 120, height - 2, juce::Justification::centredLeft, true);

    g.setColour(background.withMultipliedBrightness(0.9f));
    // A one-pixel line along the bottom row, slightly darker than the background, closes off the
    // bar.
    g.fillRect(0, height - 1, width, 1);
}

juce::Colour DarkTheme::getShadowColour()
{
    // The shadow is black with alpha 0x32, about 20% opacity.
    return juce::Colour(0x32000000);
}

float DarkTheme::getTitleWidth(const juce::String& title)
{
    // The width is measured with the font paintHeaderBackground draws with, so it matches the
    // drawn title.
    return titleFont.getStringWidthFloat(title);
}

float DarkTheme::getDefaultCurveThickness()
{
    return 1.5f;
}

void DarkTheme::getActiveBandCurveColours(juce::Colour base, juce::Colour& line, juce::Colour& fill)
{
    line = base.withMultipliedAlpha(0.5f);
    // The band keeps its hue: the line is half as opaque as the base and the fill a fifth as
    // opaque.
    fill = base.withMultipliedAlpha(0.2f);
}
