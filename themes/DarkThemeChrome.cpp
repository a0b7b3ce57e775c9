// DarkTheme: scrollbars, progress bar, menus and menu bars, combo box, window title bar and
// buttons, tab buttons, table header and toolbar.
#include "themes/DarkTheme.h"
#include "themes/FontAwesome.h"
#include "themes/IconButton.h"

namespace
{
// Maps a scrollbar button's direction code to a caret glyph: 0 is up, 1 right, 2 down and 3 left.
// Any other code gives an empty string, so that button is painted with no glyph.
juce::String scrollbarGlyph(int buttonDirection)
{
    switch (buttonDirection)
    {
    case 0:
        return juce::String(FontAwesomeIcons::CARET_UP);
    case 1:
        return juce::String(FontAwesomeIcons::CARET_RIGHT);
    case 2:
        return juce::String(FontAwesomeIcons::CARET_DOWN);
    case 3:
        return juce::String(FontAwesomeIcons::CARET_LEFT);
    default:
        return {};
    }
}
} // namespace

// Returning true gives every scrollbar arrow buttons at its ends, which drawScrollbarButton
// paints.
bool DarkTheme::areScrollbarButtonsVisible()
{
    return true;
}

// Default thickness of a scrollbar in pixels.
int DarkTheme::getDefaultScrollbarWidth()
{
    return 20;
}

void DarkTheme::drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width,
                              int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                              bool isMouseOver, bool isMouseDown)
{
    // The track colour is looked up through the scrollbar's parents, so a colour set on an
    // enclosing component also applies here.
    g.setColour(scrollbar.findColour(juce::ScrollBar::backgroundColourId, true));
    g.fillRect(x, y, width, height);

    // Doubling the alpha lets a hovered or pressed thumb stand out against the track. For example,
    // alpha 0.4 becomes 0.8.
    auto thumb = scrollbar.findColour(juce::ScrollBar::thumbColourId, true);
    if (isMouseOver || isMouseDown)
        thumb = thumb.withMultipliedAlpha(2.0f);
    g.setColour(thumb);

    // Even an empty thumb shows as a 2-pixel mark.
    const int length = thumbSize - 8 > 1 ? thumbSize - 8 : 2;
    // The thumb is inset 4 pixels from its start along the travel. Across the bar it starts 4
    // pixels in and is 9 pixels narrower than the bar. A thumbSize of 30 gives a 22-pixel bar, and
    // any thumbSize of 9 or less gives the 2-pixel minimum.
    if (isScrollbarVertical)
        g.fillRect(x + 4, thumbStartPosition + 4, width - 9, length);
    else
        g.fillRect(thumbStartPosition + 4, y + 4, length, height - 9);
}

void DarkTheme::drawScrollbarButton(juce::Graphics& g, juce::ScrollBar&, int width, int height,
                                    int buttonDirection, bool, bool isMouseOverButton, bool isButtonDown)
{
    // t is 1.2 when hovered or pressed and 0.7 otherwise. Half of it insets the face on each side,
    // so a 20x20 button at rest gets a face of 19.3 pixels starting at 0.35.
    const float t = (isMouseOverButton || isButtonDown) ? 1.2f : 0.7f;
    // A pressed button is pushed further from its base colour than a hovered one (0.2 against
    // 0.1), so the two states look different.
    auto face = findColour(foregroundColourId).withMultipliedSaturation(0.9f);
    if (isButtonDown)
        face = face.contrasting(0.2f);
    else if (isMouseOverButton)
        face = face.contrasting(0.1f);

    // The gradient start truncates to 0 for both values of t, and it ends t pixels above the
    // bottom. For a 20-pixel button at rest it ends at 19.
    g.setGradientFill(createControlGradient(face, (int)(t * 0.5f), (int)((float)height - t)));
    g.fillRect(juce::Rectangle<float>(t * 0.5f, t * 0.5f, (float)width - t, (float)height - t));

    // The caret is 76% of the button height, for example 15.2 for a 20-pixel button. It is drawn
    // centred over the whole button, not only over the inset face.
    g.setFont(makeIconFont((float)height * 0.76f));
    g.setColour(findColour(foregroundTextColourId));
    g.drawText(scrollbarGlyph(buttonDirection), 0, 0, width, height, juce::Justification::centred, true);
}

void DarkTheme::drawProgressBar(juce::Graphics& g, juce::ProgressBar& progressBar, int width, int height,
                                double progress, const juce::String& textToShow)
{
    const auto background = progressBar.findColour(juce::ProgressBar::backgroundColourId);
    const auto foreground = progressBar.findColour(juce::ProgressBar::foregroundColourId);

    g.setColour(background);
    g.fillRect(0, 0, width, height);
    g.setColour(foreground);

    // A value in [0, 1) fills a proportional bar inside a 1-pixel border. For example, 0.5 on a
    // bar 102 wide fills 50 pixels. Negative values, and values of 1.0 or more, take the striped
    // branch instead.
    if (progress >= 0.0 && progress < 1.0)
    {
        const float filled = juce::jlimit(0.0f, (float)(width - 2), (float)progress * (float)(width - 2));
        g.fillRect(1.0f, 1.0f, filled, (float)(height - 2));
    }
    else if (height > 0)
    {
        // Indeterminate or finished: stripes at 45 degrees, one bar height wide, moving left by one
        // pixel every 15 ms.
        const int period = 2 * height;
        // Every 15 ms adds one tick. ticks % period moves the first stripe from 0 back to
        // -(period-1) and then wraps. With height 10 the period is 20, so the pattern repeats
        // every 300 ms. Each call paints only the current frame.
        const auto ticks = juce::Time::getMillisecondCounter() / 15u;
        const float h = (float)height;
        juce::Path stripes;
        // The loop starts at or left of 0 so stripes cover the left edge. It runs to width +
        // period so the last slanted stripe still reaches the right edge. Each parallelogram is h
        // wide, and the stripes are 2h apart, so stripes and gaps are equal.
        for (int x = -(int)(ticks % (juce::uint32)period); x < width + period; x += period)
        {
            const float fx = (float)x;
            stripes.addQuadrilateral(fx, 0.0f, fx + h, 0.0f, fx, h, fx - h, h);
        }
        g.fillPath(stripes);
    }

    if (textToShow.isNotEmpty())
    {
        // The text colour is chosen to contrast with both the filled and the unfilled colours, so
        // the text stays readable over either part.
        g.setColour(juce::Colour::contrasting(background, foreground));
        // The label font is 60% of the bar height.
        g.setFont(withThemeTypeface(juce::Font((float)height * 0.6f)));
        g.drawText(textToShow, 0, 0, width, height, juce::Justification::centred, false);
    }
}

void DarkTheme::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    // Popup menus and the menu bar share PopupMenu::backgroundColourId, so both change together.
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

juce::Font DarkTheme::getPopupMenuFont()
{
    // A plain 15-point font, passed through withThemeTypeface. getMenuBarFont returns the same
    // font.
    return withThemeTypeface(juce::Font("Lucida Grande", 15.0f, juce::Font::plain));
}

void DarkTheme::drawMenuBarBackground(juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

juce::Font DarkTheme::getMenuBarFont(juce::MenuBarComponent&, int, const juce::String&)
{
    // The menu bar takes its font from getPopupMenuFont, so any change there also applies to the
    // bar.
    return getPopupMenuFont();
}

int DarkTheme::getDefaultMenuBarHeight()
{
    return 24;
}

void DarkTheme::drawMenuBarItem(juce::Graphics& g, int width, int height, int itemIndex,
                                const juce::String& itemText, bool isMouseOverItem, bool isMenuOpen, bool,
                                juce::MenuBarComponent& menuBar)
{
    // A disabled bar gets half-alpha text and no highlight, even when the item is hovered or its
    // menu is open.
    if (!menuBar.isEnabled())
    {
        g.setColour(menuBar.findColour(juce::PopupMenu::textColourId).withMultipliedAlpha(0.5f));
    }
    else if (isMouseOverItem || isMenuOpen)
    {
        // Only the item's own width and height are filled, because the graphics context is placed
        // at the item.
        g.fillAll(menuBar.findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.setColour(menuBar.findColour(juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour(menuBar.findColour(juce::PopupMenu::textColourId));
    }

    g.setFont(getMenuBarFont(menuBar, itemIndex, itemText));
    g.drawText(itemText, 0, 0, width, height, juce::Justification::centred, true);
}

void DarkTheme::drawComboBox(juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                             int buttonW, int buttonH, juce::ComboBox& box)
{
    // The background gradient runs from the top to the bottom of the box, for the whole width.
    g.setGradientFill(createControlGradient(box.findColour(juce::ComboBox::backgroundColourId), 0, height));
    g.fillRect(0, 0, width, height);

    // An enabled box with keyboard focus gets a 2-pixel border in the button colour. Otherwise it
    // gets a 1-pixel outline, so focus stays visible without changing the layout.
    if (box.isEnabled() && box.hasKeyboardFocus(false))
    {
        g.setColour(box.findColour(juce::ComboBox::buttonColourId));
        g.drawRect(0, 0, width, height, 2);
    }
    else
    {
        g.setColour(box.findColour(juce::ComboBox::outlineColourId));
        g.drawRect(0, 0, width, height, 1);
    }

    const float bx = (float)buttonX, by = (float)buttonY, bw = (float)buttonW, bh = (float)buttonH;
    juce::Path arrows;
    // Two triangles span 30% to 70% of the button width. The up arrow runs from 25% to 45% of the
    // height and the down arrow from 55% to 75%, so a 10% gap separates them.
    arrows.addTriangle(bx + 0.5f * bw, by + (0.45f - 0.2f) * bh, bx + 0.7f * bw, by + 0.45f * bh,
                       bx + 0.3f * bw, by + 0.45f * bh);
    arrows.addTriangle(bx + 0.5f * bw, by + 0.75f * bh, bx + 0.7f * bw, by + 0.55f * bh, bx + 0.3f * bw,
                       by + 0.55f * bh);
    // The arrows drop to 30% alpha when the box is disabled.
    g.setColour(
        box.findColour(juce::ComboBox::arrowColourId).withMultipliedAlpha(box.isEnabled() ? 1.0f : 0.3f));
    g.fillPath(arrows);
}

// Builds a new IconButton for the minimise, maximise or close type and hands ownership to the
// caller as a raw pointer. Any other type returns nullptr, so no button is made for it.
juce::Button* DarkTheme::createDocumentWindowButton(int buttonType)
{
    const char* name = nullptr;
    juce::CharPointer_UTF8 glyph(nullptr);
    switch (buttonType)
    {
    case juce::DocumentWindow::minimiseButton:
        name = "minimize";
        glyph = FontAwesomeIcons::MINUS;
        break;
    case juce::DocumentWindow::maximiseButton:
        name = "maximize";
        glyph = FontAwesomeIcons::SQUARE_O;
        break;
    case juce::DocumentWindow::closeButton:
        name = "close";
        glyph = FontAwesomeIcons::REMOVE;
        break;
    default:
        return nullptr;
    }

    auto button = std::make_unique<IconButton>(name, juce::String());
    button->setIconFromFontAwesome(juce::String(glyph));
    // The icon uses the theme foreground colour when off and the highlight colour when on. The
    // flat style is set last, after the colours.
    button->setColour(juce::TextButton::textColourOffId, findColour(foregroundColourId));
    button->setColour(juce::TextButton::textColourOnId, findColour(highlightColourId));
    button->setButtonStyle(IconButton::flatStyle);
    return button.release();
}

void DarkTheme::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                           int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                           bool drawTitleTextOnLeft)
{
    const bool active = window.isActiveWindow();
    g.fillAll(window.getBackgroundColour());

    // The title font is 60% of the bar height. Its string width gives the starting text width,
    // before any icon is added.
    const auto font = withThemeTypeface(juce::Font((float)h * 0.6f, juce::Font::plain));
    int textW = font.getStringWidth(window.getName());

    // An icon of no height cannot be scaled to the text; it is left out.
    const bool hasIcon = icon != nullptr && icon->getHeight() > 0;
    // The icon is scaled to the font height, keeping its aspect ratio, and 4 pixels of padding are
    // added. For example, a 32x16 icon at font height 12 gives 24 + 4 = 28.
    const int iconH = hasIcon ? (int)font.getHeight() : 0;
    const int iconW = hasIcon ? icon->getWidth() * iconH / icon->getHeight() + 4 : 0;

    // The text and icon together are clipped to the title space. When centred, the pair starts at
    // (w - textW) / 2 but never left of titleSpaceX. It is then pulled left if it would run past
    // the right end of the title space.
    textW = juce::jmin(titleSpaceW, textW + iconW);
    int textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax(titleSpaceX, (w - textW) / 2);
    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (hasIcon)
    {
        // An inactive window draws its icon at 60% opacity, to match the 60% alpha its title text
        // gets below.
        g.setOpacity(active ? 1.0f : 0.6f);
        g.drawImageWithin(*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred,
                          false);
        // The text moves right past the icon plus a further 4-pixel gap.
        textX += iconW + 4;
        textW -= iconW;
    }

    const auto textColour = window.findColour(juce::DocumentWindow::textColourId);
    g.setColour(active ? textColour : textColour.withAlpha(0.6f));
    g.setFont(font);
    g.drawText(window.getName(), textX, 0, textW, h, juce::Justification::centredLeft, true);
}

void DarkTheme::drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                              bool isMouseDown)
{
    // Tab buttons use the LookAndFeel_V3 drawing unchanged.
    juce::LookAndFeel_V3::drawTabButton(button, g, isMouseOver, isMouseDown);
}

void DarkTheme::drawTableHeaderBackground(juce::Graphics& g, juce::TableHeaderComponent& header)
{
    // The bottom 1-pixel row becomes a half-transparent black divider, and the remaining area is
    // filled with the theme background.
    auto area = header.getLocalBounds();
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.fillRect(area.removeFromBottom(1));

    const auto background = findColour(backgroundColourId);
    g.setColour(background);
    g.fillRect(area);

    g.setColour(background.darker(0.2f));
    // Walks the visible columns from last to first and draws a 1-pixel separator at the right edge
    // of each, 0.2 darker than the background.
    for (int i = header.getNumColumns(true); --i >= 0;)
        g.fillRect(header.getColumnPosition(i).removeFromRight(1));
}

void DarkTheme::drawTableHeaderColumn(juce::Graphics& g, juce::TableHeaderComponent&,
                                      const juce::String& columnName, int, int width, int height,
                                      bool isMouseOver, bool isMouseDown, int columnFlags)
{
    // A pressed column is filled with the highlight colour and a hovered one with the background.
    // Otherwise nothing is filled, so the header background shows through.
    if (isMouseDown)
        g.fillAll(findColour(highlightColourId));
    else if (isMouseOver)
        g.fillAll(findColour(backgroundColourId));

    // The text area keeps 4-pixel margins on both sides. Its width is clamped at zero so narrow
    // columns do not produce negative sizes.
    juce::Rectangle<int> area(4, 0, juce::jmax(width - 8, 0), juce::jmax(height, 0));

    const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    if (forwards || (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0)
    {
        // Points up when sorted forwards, down when sorted backwards.
        juce::Path triangle;
        // The triangle is defined in unit space. A negative y for forwards puts the apex above the
        // base, and getTransformToScaleToFit later stretches it to fit the arrow area.
        triangle.addTriangle(0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        // The arrow takes half the header height from the right, but no more than the text area's
        // width, and is then shrunk by 2 pixels on every side. Height 24 gives 12x24, reduced to
        // 8x20. An empty result skips the arrow.
        const auto arrowArea = area.removeFromRight(juce::jmin(height / 2, area.getWidth())).reduced(2);
        if (!arrowArea.isEmpty())
        {
            g.setColour(juce::Colour(0x99000000));
            g.fillPath(triangle, triangle.getTransformToScaleToFit(arrowArea.toFloat(), true));
        }
    }

    // Text is black over the pressed highlight and white otherwise. The font is half the header
    // height, and the text is fitted to one line.
    g.setColour(isMouseDown ? juce::Colours::black : juce::Colours::white);
    g.setFont(withThemeTypeface(juce::Font((float)height * 0.5f, juce::Font::plain)));
    g.drawFittedText(columnName, area, juce::Justification::centredLeft, 1);
}

void DarkTheme::paintToolbarBackground(juce::Graphics& g, int w, int h, juce::Toolbar& toolbar)
{
    const auto base = toolbar.findColour(juce::Toolbar::backgroundColourId);
    const bool vertical = toolbar.isVertical();
    // A vertical toolbar shades from left to right, and a horizontal one from top to bottom, so
    // the gradient always runs across the bar's thickness. Brightness goes from 1.1 to 0.9 of the
    // base colour.
    g.setGradientFill(juce::ColourGradient(
        base.withMultipliedBrightness(1.1f), 0.0f, 0.0f, base.withMultipliedBrightness(0.9f),
        vertical ? (float)(w - 1) : 0.0f, vertical ? 0.0f : (float)(h - 1), false));
    g.fillAll();
}
