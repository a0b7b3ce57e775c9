#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A push button that shows a pictogram instead of, or beside, its text: a vector drawing that the
// button owns, or else one glyph of the icon font (a FontAwesomeIcons constant).
//
// Colours come from the text-button colour ids, looked up through the button so that a colour set
// on it wins over the look-and-feel's: buttonColourId / buttonOnColourId for the face,
// textColourOffId / textColourOnId for the icon and the text. Drawings should be made in opaque
// black: that colour is replaced by the icon colour when painting.
//
// Message thread only.
class IconButton : public juce::TextButton
{
public:
    // Style bits; they combine.
    enum ButtonStyle
    {
        standardStyle = 1, // face drawn, icon alone (the default; no bit test depends on it)
        withText = 2,      // the button text stands to the right of the icon
        flatStyle = 4,     // no face; the icon brightens under the mouse and darkens when pressed
        withDropDown = 8,  // a caret in a strip half the button's height wide at the right end
    };

    IconButton(const juce::String& name, const juce::String& tooltip);
    ~IconButton() override;

    // Takes ownership of the drawing (null removes it) and repaints. Handing in the drawing
    // already held keeps it.
    void setIcon(juce::Drawable* newIcon);
    void setIcon(std::unique_ptr<juce::Drawable> newIcon) { setIcon(newIcon.release()); }

    // Shows this glyph text when there is no drawing, and repaints.
    void setIconFromFontAwesome(const juce::String& glyph);

    // Stores the whole set of style bits; takes effect at the next paint (no repaint here).
    void setButtonStyle(ButtonStyle newStyle) { buttonStyle = newStyle; }
    ButtonStyle getButtonStyle() const { return buttonStyle; }

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    int naturalIconWidth(int iconHeight);
    juce::Colour iconColour();
    void drawIcon(juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour);

    juce::Font iconFont;
    float iconMarginRatio = 0.25f;
    std::unique_ptr<juce::Drawable> iconDrawable;
    juce::String iconGlyph;
    ButtonStyle buttonStyle = standardStyle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(IconButton)
};

inline IconButton::ButtonStyle operator|(IconButton::ButtonStyle a, IconButton::ButtonStyle b)
{
    return static_cast<IconButton::ButtonStyle>(static_cast<int>(a) | static_cast<int>(b));
}
