#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The look of the editor. A theme is installed as the look-and-feel of the editor window; every
// component below it takes its colours, fonts and standard-control drawing from it, and the
// editor's own components call the six operations added here.
//
// Colours are addressed by ids in the framework's colour-id space. Every theme sets each id it
// supports in its constructor; components look them up when they paint and keep none, so
// installing another theme restyles the editor at the next repaint.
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

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BaseTheme)
};
