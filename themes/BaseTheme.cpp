/*
 * Gives every theme the fonts it draws with. Fonts from the framework's standard controls pass
 * through withThemeTypeface, which looks up their typeface once through getTypefaceForFont and
 * caches it by face name and style. getTypefaceForFont picks the embedded Roboto, sends faces the
 * system lacks to the default sans-serif name, and leaves the rest to the framework. Popup section
 * headers and tooltips are laid out here too, so their bold text also carries the theme's face.
 * getTooltipBounds and drawTooltip share one layout routine, so the box that is measured fits the
 * text that is drawn.
 */
#include "themes/BaseTheme.h"

#include "themes/EmbeddedRoboto.h"

namespace
{
// The framework resolves its generic default names itself, so these are never treated as missing
// faces.
bool isPlaceholderName(const juce::String& name)
{
    return name == juce::Font::getDefaultSansSerifFontName() ||
           name == juce::Font::getDefaultSerifFontName() ||
           name == juce::Font::getDefaultMonospacedFontName();
}

// A face counts as present when the system lists at least one style for its name.
bool systemHasFace(const juce::String& name)
{
    return !juce::Font::findAllTypefaceStyles(name).isEmpty();
}
} // namespace

BaseTheme::~BaseTheme() = default;

juce::Colour BaseTheme::getShadowColour()
{
    return juce::Colours::transparentBlack;
}

juce::Font BaseTheme::withThemeTypeface(const juce::Font& font)
{
    // The key joins name and style with a newline, so a bold and a plain font of one face get
    // separate entries.
    const auto key = font.getTypefaceName() + "\n" + font.getTypefaceStyle();
    auto found = typefaces.find(key);
    // A null typeface is cached too, so a failed lookup is not repeated at each repaint; fonts
    // with no typeface come back unchanged.
    if (found == typefaces.end())
        found = typefaces.emplace(key, getTypefaceForFont(font)).first;
    if (found->second == nullptr)
        return font;

    // A font built from a typeface takes its name and style from it, so height, scale, kerning and
    // underline have to be copied over.
    juce::Font themed(found->second);
    themed.setHeight(font.getHeight());
    themed.setHorizontalScale(font.getHorizontalScale());
    themed.setExtraKerningFactor(font.getExtraKerningFactor());
    themed.setUnderline(font.isUnderlined());
    return themed;
}

juce::Font BaseTheme::withThemeTypeface(const juce::Component& component, const juce::Font& font)
{
    // Components whose look-and-feel is not a BaseTheme get their font back unchanged.
    if (auto* theme = dynamic_cast<BaseTheme*>(&component.getLookAndFeel()))
        return theme->withThemeTypeface(font);
    return font;
}

juce::Typeface::Ptr BaseTheme::getTypefaceForFont(const juce::Font& font)
{
    const auto name = font.getTypefaceName();
    if (name == embedded_roboto::familyName)
        if (auto roboto = embedded_roboto::makeTypeface(font.isBold()))
            return roboto;
    // The framework would make an empty face for a missing one and borrow its glyphs from whatever
    // the process's default look-and-feel picks.
    if (!isPlaceholderName(name) && !systemHasFace(name))
    {
        // The copy keeps the font's bold or italic style. The call below is virtual, so a
        // subclass's override resolves the default face. The recursion stops because the default
        // sans-serif name is a placeholder.
        juce::Font themeFace(font);
        themeFace.setTypefaceName(juce::Font::getDefaultSansSerifFontName());
        return getTypefaceForFont(themeFace);
    }
    return juce::LookAndFeel::getTypefaceForFont(font);
}

juce::Font BaseTheme::getLabelFont(juce::Label& label)
{
    return withThemeTypeface(juce::LookAndFeel_V3::getLabelFont(label));
}

juce::Font BaseTheme::getTextButtonFont(juce::TextButton& button, int buttonHeight)
{
    return withThemeTypeface(juce::LookAndFeel_V3::getTextButtonFont(button, buttonHeight));
}

juce::Font BaseTheme::getComboBoxFont(juce::ComboBox& box)
{
    return withThemeTypeface(juce::LookAndFeel_V3::getComboBoxFont(box));
}

juce::Font BaseTheme::getPopupMenuFont()
{
    return withThemeTypeface(juce::LookAndFeel_V3::getPopupMenuFont());
}

juce::Font BaseTheme::getSliderPopupFont(juce::Slider& slider)
{
    return withThemeTypeface(juce::LookAndFeel_V3::getSliderPopupFont(slider));
}

void BaseTheme::drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                           const juce::String& sectionName)
{
    // As the framework draws it, with the bold face taken from this theme as well.
    g.setFont(withThemeTypeface(getPopupMenuFont().boldened()));
    g.setColour(findColour(juce::PopupMenu::headerTextColourId));
    // The text starts 12 pixels in, leaves 4 pixels free at the right, fills 80% of the area's
    // height and is kept to one line. For example, a 100 x 20 area gives an 84 x 16 box at x + 12.
    g.drawFittedText(sectionName, area.getX() + 12, area.getY(), area.getWidth() - 16,
                     (int)((float)area.getHeight() * 0.8f), juce::Justification::bottomLeft, 1);
}

juce::TextLayout BaseTheme::layoutTooltipText(const juce::String& text, juce::Colour colour)
{
    // The framework's tooltip layout, in this theme's bold face.
    constexpr float tooltipFontSize = 13.0f;
    constexpr float maxTooltipWidth = 400.0f;
    juce::AttributedString s;
    s.setJustification(juce::Justification::centred);
    s.append(text, withThemeTypeface(juce::Font(tooltipFontSize, juce::Font::bold)), colour);
    juce::TextLayout layout;
    // Lines wrap at 400 pixels and are balanced in length, so a long tip becomes lines of similar
    // width rather than one full line and a short remainder.
    layout.createLayoutWithBalancedLineLengths(s, maxTooltipWidth);
    return layout;
}

juce::Rectangle<int> BaseTheme::getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                                 juce::Rectangle<int> parentArea)
{
    // The colour does not change the size, so black serves for measuring. The box adds 14 pixels
    // of width and 6 of height around the text.
    const auto layout = layoutTooltipText(tipText, juce::Colours::black);
    const auto w = (int)(layout.getWidth() + 14.0f);
    const auto h = (int)(layout.getHeight() + 6.0f);
    // The box goes on the side of the pointer away from the parent area's centre and is then
    // pushed inside the area. Example: an 86 x 14 layout gives a 100 x 20 box; a pointer at (100,
    // 100) in an area centred at (400, 300) puts the box at (124, 106).
    return juce::Rectangle<int>(
               screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
               screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
        .constrainedWithin(parentArea);
}

void BaseTheme::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll(findColour(juce::TooltipWindow::backgroundColourId));
#if !JUCE_MAC // macOS draws its own one-pixel outline round the window.
    g.setColour(findColour(juce::TooltipWindow::outlineColourId));
    g.drawRect(0, 0, width, height, 1);
#endif
    // The text is drawn across the whole window with the same centred layout that getTooltipBounds
    // measured.
    layoutTooltipText(text, findColour(juce::TooltipWindow::textColourId))
        .draw(g, juce::Rectangle<float>((float)width, (float)height));
}
