#pragma once

#include "themes/BaseTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The light "Brushed steel" look: a tiled brushed-metal window background, a white header
    with two pale green wave bands, black text, orange-brown slider thumbs and value arcs, and
    controls drawn as raised or sunken rounded shapes with soft gradients.

    Overrides buttons, toggle buttons, tick boxes, linear sliders, rotary sliders and group
    boxes; every other control is drawn by juce::LookAndFeel_V3 in the colours set by the
    constructor. Keeps the framework's default typefaces and draws no curve-display shadow.

    Thread contract: message thread only. A theme may be shared by many components. */
class SteelTheme : public BaseTheme
{
public:
    /** Sets the palette, decodes the texture and parses the header drawing. Never throws: a
        texture that cannot be decoded leaves a plain light fill, a drawing that cannot be
        parsed leaves the header without waves. */
    SteelTheme();
    ~SteelTheme() override;

    SteelTheme(const SteelTheme&) = delete;
    SteelTheme& operator=(const SteelTheme&) = delete;

    // Framework control drawing.
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& background,
                              bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton,
                          bool isButtonDown) override;
    void drawTickBox(juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                     bool isEnabled, bool isMouseOver, bool isButtonDown) override;
    void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                    juce::Slider&) override;
    void drawLinearSliderThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                               juce::Slider&) override;
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float startAngle, float endAngle, juce::Slider&) override;
    void drawGroupComponentOutline(juce::Graphics&, int width, int height, const juce::String& text,
                                   const juce::Justification&, juce::GroupComponent&) override;

    // Theme operations.

    /** Tiles the texture over (0, 0, width, height), anchored at (0, 0). */
    void paintBackground(juce::Graphics&, int width, int height) override;
    /** White bar; the waves stretched over (120, 8, width - 118, 32) at opacity 0.8, so they
        end two pixels beyond the right edge; the title in black from x 120, truncated with an
        ellipsis when it does not fit. */
    void paintHeaderBackground(juce::Graphics&, int width, int height, const juce::String& title) override;
    float getTitleWidth(const juce::String& title) override;
    float getDefaultCurveThickness() override;
    /** The line keeps the base colour; the band is not filled. */
    void getActiveBandCurveColours(juce::Colour base, juce::Colour& line, juce::Colour& fill) override;

    // Drawing primitives; they read no theme state. m below is min (w, h) truncated to whole
    // pixels; nothing is drawn for an empty or degenerate rectangle.

    /** Raised rounded rectangle: c fading to 0.3 of its alpha towards the top and the left
        over m pixels, outline darker towards the bottom. */
    static void drawBevelRect(juce::Graphics&, float x, float y, float w, float h, float cornerSize,
                              juce::Colour c, float lineThickness);
    /** Sunken rounded rectangle: the bevel reversed, c strongest at the top-left corner. */
    static void drawEngravedRect(juce::Graphics&, float x, float y, float w, float h, float cornerSize,
                                 juce::Colour c, float lineThickness);
    /** Sunken ellipse in (x, y, w, h): c at the top fading to 0.3 of its alpha at the bottom. */
    static void drawEngravedEllipse(juce::Graphics&, float x, float y, float w, float h, juce::Colour c,
                                    float lineThickness);
    /** Glassy rounded rectangle with a highlight and a shade on its left half. Draws nothing
        when lineThickness >= min (w, h). */
    static void drawGlassRect(juce::Graphics&, float x, float y, float w, float h, float cornerSize,
                              const juce::Colour& c, float lineThickness);

protected:
    // Protected so that a test can stand in a theme whose artwork failed to load.
    float fontHeight = 14.0f; ///< group-box titles and toggle-button labels
    juce::Font titleFont;
    juce::Image steelTexture;
    std::unique_ptr<juce::Drawable> headerWaves; ///< null when the drawing cannot be parsed

private:
    void setPalette();
};
