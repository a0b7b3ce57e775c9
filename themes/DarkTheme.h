#pragma once

#include "themes/BaseTheme.h"

// The editor's default look: light grey control faces with an amber accent on a dark blue-grey
// window, Roboto text, and a header bar with a white tag at its left end. Faces are flat, filled
// with one vertical gradient whose strength follows the face's height (createControlGradient);
// keyboard focus raises their saturation and hover and press shift their contrast a little.
//
// Text in the default sans-serif font is drawn in the embedded Roboto: getTypefaceForFont gives it,
// and the fonts the theme hands out carry it (see BaseTheme::withThemeTypeface).
//
// Message thread only.
class DarkTheme : public BaseTheme
{
public:
    DarkTheme();
    ~DarkTheme() override;

    // Scrollbars: always with arrow buttons showing icon-font carets.
    bool areScrollbarButtonsVisible() override;
    void drawScrollbarButton(juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                             bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font&) override;

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton,
                          bool isButtonDown) override;
    void drawTickBox(juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                     bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;

    void drawProgressBar(juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                         const juce::String& textToShow) override;

    void drawPopupMenuBackground(juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground(juce::Graphics&, int width, int height, bool isMouseOverBar,
                               juce::MenuBarComponent&) override;
    juce::Font getMenuBarFont(juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    int getDefaultMenuBarHeight() override;
    void drawMenuBarItem(juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                         bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar,
                         juce::MenuBarComponent&) override;

    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;

    void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                    juce::Slider&) override;
    void drawLinearSliderThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                               juce::Slider&) override;
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    int getSliderThumbRadius(juce::Slider&) override;

    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                    int titleSpaceW, const juce::Image* icon,
                                    bool drawTitleTextOnLeft) override;
    // Flat icon buttons for minimise, maximise and close, owned by the caller; null for other types.
    juce::Button* createDocumentWindowButton(int buttonType) override;

    void drawGroupComponentOutline(juce::Graphics&, int width, int height, const juce::String& text,
                                   const juce::Justification&, juce::GroupComponent&) override;

    void drawTabButton(juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;

    void drawTableHeaderBackground(juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn(juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                               int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                               int columnFlags) override;

    void paintToolbarBackground(juce::Graphics&, int w, int h, juce::Toolbar&) override;

    // Theme operations.
    void paintBackground(juce::Graphics& g, int width, int height) override;
    void paintHeaderBackground(juce::Graphics& g, int width, int height, const juce::String& title) override;
    juce::Colour getShadowColour() override;
    float getTitleWidth(const juce::String& title) override;
    float getDefaultCurveThickness() override;
    void getActiveBandCurveColours(juce::Colour base, juce::Colour& line, juce::Colour& fill) override;

    // The fill of a control face spanning top to bottom: lighter at the top, darker at the bottom,
    // the more so the larger bottom is, up to a limit reached at bottom = 32.
    juce::ColourGradient createControlGradient(juce::Colour base, int top, int bottom);

    // A face colour in a control's state: saturation raised under keyboard focus (else lowered a
    // little), then contrast shifted more when pressed than when hovered.
    static juce::Colour stateColour(juce::Colour base, bool focused, bool pressed, bool hover);

private:
    float fontHeight = 14.0f;
    juce::Font titleFont;
    juce::Path headerTag;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DarkTheme)
};
