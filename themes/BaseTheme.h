#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

// The look of the editor. A theme is installed as the look-and-feel of the editor window; every
// component below it takes its colours, fonts and standard-control drawing from it, and the
// editor's own components call the six operations added here.
//
// Colours are addressed by ids in the framework's colour-id space. Every theme sets each id it
// supports in its constructor; components look them up when they paint and keep none, so
// installing another theme restyles the editor at the next repaint.
//
// Fonts: the framework resolves a font's typeface through the process's default look-and-feel,
// which several plug-in windows in one host share and which none of them may change. So a theme
// hands out fonts that already carry their typeface (withThemeTypeface), and every text drawn
// under it goes through one: labels, buttons, slider text boxes, combo boxes, menus, tooltips and
// the editor's own components. Fonts in the default sans-serif face take the theme's text face;
// a face the system lacks does too, except Roboto, which the module carries.
//
// Thread contract: themes are created, used and destroyed on the message thread only.
class BaseTheme : public juce::LookAndFeel_V3
{
public:
    // The program's own colour ids, from 0x2001000 up.
    enum ColourIds
    {
        foregroundColourId = 0x2001000,     // light faces of controls, icons
        foregroundTextColourId = 0x2001001, // glyphs drawn on foreground-coloured faces
        highlightColourId = 0x2001002,      // accent: active icons, value fills, selections
        backgroundColourId = 0x2001003,     // window background
        darkBackgroundColourId = 0x2001004, // darker background of lists and trees
    };

    // Ids read by the axis and the curve display. Those components declare them under their own
    // names with these values; they stand here as well so that a theme can fill them without
    // depending on the editor.
    enum ComponentColourIds
    {
        axisLineColourId = 0x2001100,
        axisTextColourId = 0x2001101,
        curveBackgroundColourId = 0x2001300,
        curveOutlineColourId = 0x2001301,
        curveGridColourId = 0x2001302,
        curveHandleTextColourId = 0x2001303,
        // The product editor's histogram curves; each theme picks colours that show on its own
        // curve-display background.
        inputCurveColourId = 0x2001400,
        outputCurveColourId = 0x2001401,
    };

    BaseTheme() = default;
    ~BaseTheme() override;

    // Fills the whole rectangle (0, 0, width, height) with the window background.
    virtual void paintBackground(juce::Graphics& g, int width, int height) = 0;

    // Paints the header bar, height pixels high, with the title; the theme chooses the title's
    // font, colour and position.
    virtual void paintHeaderBackground(juce::Graphics& g, int width, int height,
                                       const juce::String& title) = 0;

    // Colour of the inner shadow along the top and left edges of the curve display; transparent
    // means no shadow.
    virtual juce::Colour getShadowColour();

    // Width in pixels of the title as paintHeaderBackground draws it (not truncated).
    virtual float getTitleWidth(const juce::String& title) = 0;

    // Default stroke thickness of curves, in pixels.
    virtual float getDefaultCurveThickness() = 0;

    // Line and fill colours of a highlighted curve band, derived from its base colour.
    virtual void getActiveBandCurveColours(juce::Colour base, juce::Colour& line, juce::Colour& fill) = 0;

    // The font as this theme draws it: same height, style, scale and kerning, holding the typeface
    // that getTypefaceForFont gives for it, so drawing it never asks the process's default
    // look-and-feel. Restyling the result (boldened, withStyle) drops that typeface again: pass
    // the restyled font through here once more. Not for fonts made from a typeface the system does
    // not know by name (the icon font): those would take the theme's text face.
    juce::Font withThemeTypeface(const juce::Font& font);

    // The font as the component's look-and-feel draws it: through withThemeTypeface when that is a
    // theme, else unchanged.
    static juce::Font withThemeTypeface(const juce::Component& component, const juce::Font& font);

    // Default sans-serif fonts: the framework's own face (a theme with a face of its own overrides
    // this). Roboto: the embedded faces. A named face the system lacks: this theme's face for the
    // default sans-serif font in the same style. Any other: the framework's lookup.
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

    // Fonts of the framework's standard controls, each in this theme's faces.
    juce::Font getLabelFont(juce::Label& label) override;
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getSliderPopupFont(juce::Slider& slider) override;
    void drawPopupMenuSectionHeader(juce::Graphics& g, const juce::Rectangle<int>& area,
                                    const juce::String& sectionName) override;
    juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                          juce::Rectangle<int> parentArea) override;
    void drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    juce::TextLayout layoutTooltipText(const juce::String& text, juce::Colour colour);

    // Typefaces by face name and style, so that text drawn at every repaint does not load its face
    // again.
    std::map<juce::String, juce::Typeface::Ptr> typefaces;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BaseTheme)
};
