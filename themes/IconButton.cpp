/*
 * Paints a text button as an owned drawing or a font glyph, optionally with its text, without a
 * face, or with a drop-down caret. paintButton derives the icon height from the button height less
 * two margins and asks naturalIconWidth for the matching width. It then lays out the icon and the
 * text, takes a state-dependent colour from iconColour and hands the final rectangle to drawIcon.
 * A drawing takes precedence over a glyph whenever both are set. The one iconFont is shared by
 * measuring, icon drawing and the caret, so every use sets its height first.
 */
#include "themes/IconButton.h"

#include "themes/BaseTheme.h"
#include "themes/FontAwesome.h"

namespace
{
// Pixels between the icon and the text when withText is set; it also counts when the icon-and-text
// group is centred.
constexpr int textGap = 6;
}

IconButton::IconButton(const juce::String& name, const juce::String& tooltip)
    : juce::TextButton(name, tooltip), iconFont(makeIconFont(14.0f))
{
}

IconButton::~IconButton() = default;

void IconButton::setIcon(juce::Drawable* newIcon)
{
    // Without this guard, reset would delete the very drawing it is being handed again.
    if (newIcon != iconDrawable.get())
        iconDrawable.reset(newIcon);
    repaint();
}

void IconButton::setIconFromFontAwesome(const juce::String& glyph)
{
    iconGlyph = glyph;
    repaint();
}

int IconButton::naturalIconWidth(int iconHeight)
{
    if (iconDrawable != nullptr)
    {
        // Keeps the drawing's component aspect ratio in integer arithmetic; for example, a 40 by
        // 20 drawing at iconHeight 10 gives 10 * 40 / 20 = 20.
        if (iconDrawable->getHeight() > 0)
            return iconHeight * iconDrawable->getWidth() / iconDrawable->getHeight();

        // A drawing that was never given component bounds takes its proportions from its content;
        // one with no height at all has no width to speak of and is not shown.
        const auto content = iconDrawable->getDrawableBounds();
        if (content.getHeight() <= 0.0f)
            return 0;
        return (int)((float)iconHeight * content.getWidth() / content.getHeight());
    }

    if (iconGlyph.isNotEmpty())
    {
        // The shared font may still hold the height from the last draw, so it is set before
        // measuring.
        iconFont.setHeight((float)iconHeight);
        return iconFont.getStringWidth(iconGlyph);
    }

    return 0;
}

juce::Colour IconButton::iconColour()
{
    // A toggled-on button takes the on text colour; a disabled one halves its alpha and gets no
    // hover or press tint.
    auto colour = findColour(getToggleState() ? textColourOnId : textColourOffId);

    if (!isEnabled())
        return colour.withMultipliedAlpha(0.5f);

    // Only flat buttons tint the icon, because standard buttons already show hover and press
    // through their face.
    if ((buttonStyle & flatStyle) != 0)
    {
        if (isDown())
            return colour.darker(0.4f);
        if (isOver())
            return colour.brighter(0.4f);
    }
    return colour;
}

void IconButton::drawIcon(juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour)
{
    if (iconDrawable != nullptr)
    {
        const auto placement = juce::RectanglePlacement::centred;
        if (colour == juce::Colours::black)
        {
            iconDrawable->drawWithin(g, area.toFloat(), placement, 1.0f);
        }
        else
        {
            auto tinted = iconDrawable->createCopy();
            tinted->replaceColour(juce::Colours::black, colour);
            tinted->drawWithin(g, area.toFloat(), placement, 1.0f);
        }
        return;
    }

    iconFont.setHeight((float)area.getHeight());
    g.setFont(iconFont);
    g.setColour(colour);
    g.drawText(iconGlyph, area, juce::Justification::centredTop, true);
}

void IconButton::paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    const int width = getWidth();
    const int height = getHeight();

    if ((buttonStyle & flatStyle) == 0)
        getLookAndFeel().drawButtonBackground(
            g, *this, findColour(getToggleState() ? buttonOnColourId : buttonColourId), isMouseOverButton,
            isButtonDown);

    // Example: a 32-pixel-high button with ratio 0.25 gets margin 8 and icon height 16. The width
    // is capped so the icon keeps a margin on each side, and an icon with no width draws nothing.
    const int margin = proportionOfHeight(iconMarginRatio);
    const int iconHeight = height - 2 * margin;
    const int iconWidth = juce::jmin(naturalIconWidth(iconHeight), width - 2 * margin);
    if (iconWidth <= 0)
        return;

    const int dropDownWidth = (buttonStyle & withDropDown) != 0 ? height / 2 : 0;

    int remaining = width - iconWidth;
    if ((buttonStyle & withText) != 0)
    {
        // Icon, gap and text form one group, centred in the space beside the drop-down strip.
        const auto font = BaseTheme::withThemeTypeface(*this, g.getCurrentFont());
        const auto buttonText = getButtonText();
        const int textWidth = font.getStringWidth(buttonText);
        g.setColour(findColour(textColourOnId));
        g.setFont(font);
        // The text starts at (width + iconWidth + gap - textWidth) / 2. For example, width 100,
        // icon 16, gap 6 and text 40 give x 41, and the icon then sits at 19 to 35, 6 pixels
        // before it.
        g.drawText(buttonText,
                   juce::Rectangle<float>((float)(width + iconWidth + textGap - textWidth) * 0.5f,
                                          (float)margin, font.getStringWidthFloat(buttonText),
                                          font.getHeight()),
                   juce::Justification::centredLeft, true);
        remaining = width - iconWidth - textWidth - textGap;
    }

    const auto colour = iconColour();
    // remaining is the width left after the icon and any text and gap; half of it, less half the
    // caret strip, is the icon's left edge.
    drawIcon(g, {(remaining - dropDownWidth) / 2, margin, iconWidth, iconHeight}, colour);

    if (dropDownWidth > 0)
    {
        iconFont.setHeight((float)height * 0.5f);
        g.setFont(iconFont);
        // The caret is dark red while enabled; otherwise it takes the icon's dimmed colour.
        g.setColour(isEnabled() ? juce::Colours::darkred : colour);
        g.drawText(juce::String(FontAwesomeIcons::CARET_DOWN), width - dropDownWidth, 0, dropDownWidth,
                   height, juce::Justification::centredLeft, false);
    }
}
