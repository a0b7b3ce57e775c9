/*
 * Implements a light, steel-textured theme: its palette, a tiled texture background, a white
 * header with a wave drawing and title, and drawing for buttons, tick boxes, linear and rotary
 * sliders and group boxes. Raised and sunken faces share drawRoundedFace, which fills a shape
 * twice with gradients graded over its shorter side and then outlines it. Glass rectangles and the
 * framework's glass spheres and pointers draw thumbs and ticks. The helpers in the anonymous
 * namespace turn empty, negative and non-finite sizes and slider positions into drawing nothing or
 * drawing at the start of the track. The texture, the header drawing and the title font are made
 * once in the constructor and reused by every paint.
 */
#include "themes/SteelTheme.h"

#include <KorvelBinaryData.h>

#include <algorithm>
#include <cmath>

namespace
{
// Point height of the bold header title font.
constexpr float titleHeight = 24.0f;
// Left offset in the header where both the wave drawing and the title begin.
constexpr float headerContentX = 120.0f;
// Corner radius for button faces and single-value linear slider thumbs.
constexpr float controlCornerSize = 3.0f;
// Stands in for the texture if it could not be decoded: its mean colour.
const juce::Colour textureFallbackColour(0xffc3c9d3);

/** Outline thickness shared by buttons, tick boxes and slider thumbs. */
float outlineThickness(bool enabled, bool mouseOver, bool pressed) noexcept
{
    // Disabled controls get the thinnest line; hover or press raises the usual 0.7 to 1.2.
    if (!enabled)
        return 0.4f;
    return (mouseOver || pressed) ? 1.2f : 0.7f;
}

/** A control's face colour: more saturated under keyboard focus, contrasted when touched. */
juce::Colour baseColour(juce::Colour c, bool hasFocus, bool mouseOver, bool pressed) noexcept
{
    // Saturation is scaled before contrasting, so a focused, pressed face is made 1.3 times as
    // saturated and then shifted by 0.2 through contrasting.
    const auto base = c.withMultipliedSaturation(hasFocus ? 1.3f : 0.9f);
    if (pressed)
        return base.contrasting(0.2f);
    if (mouseOver)
        return base.contrasting(0.1f);
    return base;
}

/** A slider whose range has no length can report a position that is not a number; it is drawn
    at the start of its travel instead (an endless angle would never finish drawing). */
float finiteOr(float position, float start) noexcept
{
    return std::isfinite(position) ? position : start;
}

juce::Colour blackWithAlpha(float alpha) noexcept
{
    // Alpha is clamped because callers scale it by a line thickness; for example, 0.1 times a
    // thickness of 12 would give 1.2, which becomes 1.
    return juce::Colours::black.withAlpha(juce::jlimit(0.0f, 1.0f, alpha));
}

/** min (w, h) in whole pixels; 0 for an empty, negative or non-finite rectangle, which is
    then not drawn (a zero-length gradient has no direction). */
int wholeMinimum(float w, float h) noexcept
{
    // Example: 10.7 by 3.2 gives 3, while 0.5 by 20 gives 0 and so draws nothing.
    const float m = std::min(w, h);
    return (std::isfinite(m) && m >= 1.0f) ? static_cast<int>(m) : 0;
}

juce::ColourGradient linear(juce::Colour c1, float x1, float y1, juce::Colour c2, float x2, float y2)
{
    // Linear, not radial: colours run along the line from the first point to the second and hold
    // their end colours beyond it.
    return juce::ColourGradient(c1, x1, y1, c2, x2, y2, false);
}

void fillWithGradient(juce::Graphics& g, const juce::Path& shape, const juce::ColourGradient& gradient)
{
    g.setGradientFill(gradient);
    g.fillPath(shape);
}

void strokeWithGradient(juce::Graphics& g, const juce::Path& shape, const juce::ColourGradient& gradient,
                        float thickness)
{
    g.setGradientFill(gradient);
    g.strokePath(shape, juce::PathStrokeType(thickness));
}

/** A raised or sunken face: filled twice, graded down and across, then outlined. */
void drawShadedFace(juce::Graphics& g, const juce::Path& shape, const juce::ColourGradient& down,
                    const juce::ColourGradient& across, const juce::ColourGradient& outline,
                    float lineThickness)
{
    // The across grading is painted over the down grading, and the outline comes last so neither
    // fill covers it.
    fillWithGradient(g, shape, down);
    fillWithGradient(g, shape, across);
    strokeWithGradient(g, shape, outline, lineThickness);
}

juce::Path roundedRect(float x, float y, float w, float h, float cornerSize)
{
    juce::Path p;
    p.addRoundedRectangle(x, y, w, h, cornerSize);
    return p;
}

/** A raised face has its full colour along the bottom and right edges and a darker outline below;
    a sunken one has them along the top and left edges and above. The grading runs over m, the
    shorter side in whole pixels. */
void drawRoundedFace(juce::Graphics& g, float x, float y, float w, float h, float cornerSize, juce::Colour c,
                     float lineThickness, bool raised)
{
    // Example: a 60 by 20 face grades over 20 pixels, both downward and across.
    const auto m = (float)wholeMinimum(w, h);
    if (m == 0.0f)
        return;
    const auto faint = c.withMultipliedAlpha(0.3f);
    // A raised face goes from faint to full colour over its last m pixels at the bottom and right
    // and is faint elsewhere. A sunken face goes from full to faint over its first m pixels from
    // the top and left.
    const auto nearColour = raised ? faint : c;
    const auto farColour = raised ? c : faint;
    const float downFrom = raised ? y + h - m : y;
    const float acrossFrom = raised ? x + w - m : x;
    const juce::Colour lightLine(0x40000000), darkLine(0x80000000);

    // The outline goes from light to dark across the first m pixels down for a raised face, and
    // from dark to light for a sunken one.
    drawShadedFace(
        g, roundedRect(x, y, w, h, cornerSize), linear(nearColour, x, downFrom, farColour, x, downFrom + m),
        linear(nearColour, acrossFrom, y, farColour, acrossFrom + m, y),
        linear(raised ? lightLine : darkLine, x, y, raised ? darkLine : lightLine, x, y + m), lineThickness);
}
} // namespace

// Either asset may fail to load, leaving the texture invalid or the drawing null; paintBackground
// and paintHeaderBackground check each before use.
SteelTheme::SteelTheme()
    : steelTexture(
          juce::ImageCache::getFromMemory(KorvelBinaryData::steel_png, KorvelBinaryData::steel_pngSize)),
      headerWaves(juce::Drawable::createFromImageData(KorvelBinaryData::headerWaves_svg,
                                                      (size_t)KorvelBinaryData::headerWaves_svgSize))
{
    // The title goes through the theme typeface so header text matches other theme text;
    // paintHeaderBackground and getTitleWidth both rely on this font.
    titleFont = withThemeTypeface(juce::Font(titleHeight, juce::Font::bold));
    setPalette();
}

SteelTheme::~SteelTheme() = default;

void SteelTheme::setPalette()
{
    const auto white = juce::Colours::white;
    const auto black = juce::Colours::black;

    // Theme-specific colour ids come first, then framework control ids, all set on this theme so
    // controls find them through findColour.
    setColour(foregroundColourId, juce::Colour(0xffc3c6cc));
    setColour(foregroundTextColourId, black);
    setColour(highlightColourId, juce::Colour(0xffeeac18));
    setColour(backgroundColourId, white);
    setColour(darkBackgroundColourId, juce::Colour(0xff16161c));
    setColour(axisLineColourId, black);
    setColour(axisTextColourId, black);
    setColour(curveBackgroundColourId, white);
    setColour(curveOutlineColourId, juce::Colour(0xff828282));
    setColour(curveGridColourId, black.withMultipliedAlpha(0.15f));
    setColour(curveHandleTextColourId, white);
    // On the white display: the input faint but plainly visible, the output in the accent.
    setColour(inputCurveColourId, black.withAlpha(0.45f));
    setColour(outputCurveColourId, juce::Colour(0xffeeac18));

    // One accent serves slider thumbs and the rotary fill, and through thumbColourId also the tick
    // marks and the rotary pointer.
    const auto orangeBrown = juce::Colour(0xffd2691e);
    setColour(juce::Label::textColourId, black);
    setColour(juce::Slider::thumbColourId, orangeBrown);
    setColour(juce::Slider::rotarySliderFillColourId, orangeBrown);
    setColour(juce::Slider::textBoxHighlightColourId,
              juce::Colours::sandybrown.withMultipliedBrightness(1.3f));
    setColour(juce::Slider::textBoxBackgroundColourId, juce::Colour(0x60ffffff));
    setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0x20000000));
    setColour(juce::TextEditor::highlightColourId, juce::Colours::sandybrown);
    setColour(juce::TextEditor::focusedOutlineColourId,
              juce::Colours::sandybrown.withMultipliedBrightness(1.3f));
    setColour(juce::TextButton::buttonColourId, white);
    setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffffda73));
    setColour(juce::ComboBox::buttonColourId, white);
    setColour(juce::ToggleButton::textColourId, black);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colours::chocolate);
}

//==============================================================================
// Theme operations

void SteelTheme::paintBackground(juce::Graphics& g, int width, int height)
{
    // The texture is tiled from the origin at its own scale; if it failed to decode, a flat colour
    // still fills the whole area.
    if (steelTexture.isValid())
        g.setTiledImageFill(steelTexture, 0, 0, 1.0f);
    else
        g.setColour(textureFallbackColour);
    g.fillRect(0, 0, width, height);
}

void SteelTheme::paintHeaderBackground(juce::Graphics& g, int width, int height, const juce::String& title)
{
    g.setColour(juce::Colours::white);
    g.fillRect(0, 0, width, height);

    // The waves run two pixels past the right edge at every width.
    const juce::Rectangle<float> wavesArea(headerContentX, 8.0f, (float)width - 118.0f, 32.0f);
    // The waves area is width minus 118 wide, so at widths of 118 or less it is empty and the
    // waves are skipped.
    if (headerWaves != nullptr && !wavesArea.isEmpty())
        headerWaves->drawWithin(g, wavesArea, juce::RectanglePlacement::stretchToFit, 0.8f);

    g.setColour(juce::Colours::black);
    g.setFont(titleFont);
    // The title box starts at 120 and is width minus 200 wide, clamped at zero for narrow headers;
    // text that does not fit ends in an ellipsis.
    g.drawText(title, (int)headerContentX, 4, std::max(0, width - 200), 30, juce::Justification::left, true);
}

float SteelTheme::getTitleWidth(const juce::String& title)
{
    // Measured with the same font that paintHeaderBackground draws with, so the reported width
    // matches the drawn title.
    return titleFont.getStringWidthFloat(title);
}

float SteelTheme::getDefaultCurveThickness()
{
    return 1.0f;
}

void SteelTheme::getActiveBandCurveColours(juce::Colour base, juce::Colour& line, juce::Colour& fill)
{
    line = base;
    // The active band is drawn as a line in its own colour, with no fill.
    fill = juce::Colours::transparentBlack;
}

//==============================================================================
// Drawing primitives

void SteelTheme::drawBevelRect(juce::Graphics& g, float x, float y, float w, float h, float cornerSize,
                               juce::Colour c, float lineThickness)
{
    drawRoundedFace(g, x, y, w, h, cornerSize, c, lineThickness, true);
}

void SteelTheme::drawEngravedRect(juce::Graphics& g, float x, float y, float w, float h, float cornerSize,
                                  juce::Colour c, float lineThickness)
{
    drawRoundedFace(g, x, y, w, h, cornerSize, c, lineThickness, false);
}

void SteelTheme::drawEngravedEllipse(juce::Graphics& g, float x, float y, float w, float h, juce::Colour c,
                                     float lineThickness)
{
    // Ellipses under one whole pixel on their shorter side are skipped, as rounded faces are.
    if (wholeMinimum(w, h) == 0)
        return;
    juce::Path shape;
    shape.addEllipse(x, y, w, h);

    // Sunken look: the fill runs from full colour at the top to 0.3 alpha at the bottom, under an
    // outline that is darker at the top.
    fillWithGradient(g, shape, linear(c, x, y, c.withMultipliedAlpha(0.3f), x, y + h));
    strokeWithGradient(g, shape, linear(juce::Colour(0x80000000), x, y, juce::Colour(0x40000000), x, y + h),
                       lineThickness);
}

void SteelTheme::drawGlassRect(juce::Graphics& g, float x, float y, float w, float h, float cornerSize,
                               const juce::Colour& c, float lineThickness)
{
    // Written so that NaN sizes also draw nothing.
    if (!(lineThickness < std::min(w, h)) || wholeMinimum(w, h) == 0)
        return;

    const auto shape = roundedRect(x, y, w, h, cornerSize);
    const auto white = juce::Colours::white;

    // The tint is the colour at 0.3 alpha laid over white. The body grades from that tint at top
    // and bottom to the full colour over white, 40 percent of the way down.
    const auto tint = white.overlaidWith(c.withMultipliedAlpha(0.3f));
    juce::ColourGradient body(tint, 0.0f, y, tint, 0.0f, y + h, false);
    body.addColour(0.4, white.overlaidWith(c));
    g.setGradientFill(body);
    g.fillPath(shape);

    // Highlight: white fading to clear between 6 and 30 percent of the height, painted into an
    // inset rounded rectangle over the upper middle.
    g.setGradientFill(juce::ColourGradient(white, 0.0f, y + 0.06f * h, juce::Colours::transparentWhite, 0.0f,
                                           y + 0.3f * h, false));
    g.fillRoundedRectangle(x + 0.2f * w, y + 0.05f * h, 0.6f * w, 0.4f * h, cornerSize);

    // Linear from the centre to the left edge: only the left half is shaded.
    juce::ColourGradient shade(juce::Colours::transparentBlack, x + 0.5f * w, y + 0.5f * h,
                               blackWithAlpha(c.getFloatAlpha() * 0.5f * lineThickness), x, y + 0.5f * h,
                               false);
    // Between the centre and the left edge the shade stays clear to 70 percent, shows a faint band
    // at 80 percent and rises to the edge colour. Both dark stops scale with lineThickness.
    shade.addColour(0.7, juce::Colours::transparentBlack);
    shade.addColour(0.8, blackWithAlpha(0.1f * lineThickness));
    g.setGradientFill(shade);
    g.fillPath(shape);

    // The outline's alpha is half the fill colour's alpha, so a translucent colour gives a lighter
    // edge.
    g.setColour(blackWithAlpha(c.getFloatAlpha() * 0.5f));
    g.strokePath(shape, juce::PathStrokeType(lineThickness));
}

//==============================================================================
// Framework control drawing

void SteelTheme::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                      bool isMouseOverButton, bool isButtonDown)
{
    // Example: an enabled button under the mouse gets thickness 1.2, so each free edge is inset by
    // 0.6 and the stroke stays inside the bounds.
    const float t = outlineThickness(button.isEnabled(), isMouseOverButton, isButtonDown);
    const float half = 0.5f * t;
    // A connected edge meets its neighbour almost flush.
    const float left = button.isConnectedOnLeft() ? 0.1f : half;
    const float right = button.isConnectedOnRight() ? 0.1f : half;
    const float top = button.isConnectedOnTop() ? 0.1f : half;
    const float bottom = button.isConnectedOnBottom() ? 0.1f : half;

    // Focus counts when a child holds it too; disabled buttons are drawn at half alpha.
    const auto colour = baseColour(background, button.hasKeyboardFocus(true), isMouseOverButton, isButtonDown)
                            .withMultipliedAlpha(button.isEnabled() ? 1.0f : 0.5f);

    const float w = (float)button.getWidth() - left - right;
    const float h = (float)button.getHeight() - top - bottom;
    // A button held down is drawn sunken; otherwise it is drawn raised.
    if (isButtonDown)
        drawEngravedRect(g, left, top, w, h, controlCornerSize, colour, t);
    else
        drawBevelRect(g, left, top, w, h, controlCornerSize, colour, t);
}

void SteelTheme::drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w,
                             float h, bool ticked, bool /*isEnabled*/, bool isMouseOver, bool isButtonDown)
{
    const auto* toggle = dynamic_cast<juce::ToggleButton*>(&component);
    // Only radio-group toggle buttons get a round box; other toggles and non-toggle components get
    // a square one.
    const bool round = toggle != nullptr && toggle->getRadioGroupId() > 0;

    // The component's own state decides, so a tick box always matches its button.
    const bool enabled = component.isEnabled();
    const float t = outlineThickness(enabled, isMouseOver, isButtonDown);
    const auto tickColour = baseColour(findColour(juce::Slider::thumbColourId),
                                       component.hasKeyboardFocus(true), isMouseOver, isButtonDown)
                                .withMultipliedAlpha(enabled ? 1.0f : 0.5f);

    // Geometry uses w only. The box is 0.8 of w, centred vertically in h, and the tick is 0.6 of
    // the box, centred in it. For example, w 20 gives a 16 box at x and a 9.6 tick at x + 3.2.
    const float s = 0.8f * w;
    const float boxY = y + (h - s) * 0.5f;
    const float tickX = x + 0.2f * s;
    const float tickY = y + (h - 0.6f * s) * 0.5f;

    if (round)
    {
        drawEngravedEllipse(g, x, boxY, s, s, juce::Colours::black.withMultipliedAlpha(0.1f), t);
        if (ticked)
            juce::LookAndFeel_V2::drawGlassSphere(g, tickX, tickY, 0.6f * s, tickColour, 0.3f);
    }
    else
    {
        drawEngravedRect(g, x, boxY, s, s, 2.0f, juce::Colours::black.withMultipliedAlpha(0.08f), t);
        if (ticked)
            drawGlassRect(g, tickX, tickY, 0.6f * s, 0.6f * s, 1.0f, tickColour, 0.3f);
    }
}

void SteelTheme::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton,
                                  bool isButtonDown)
{
    const int w = button.getWidth();
    const int h = button.getHeight();
    // The font is the smaller of the theme's font height and three quarters of the button height;
    // the tick area is 1.2 times that size, centred vertically at x 4.
    const float fontSize = std::min(fontHeight, 0.75f * (float)h);
    const float tickSize = 1.2f * fontSize;

    drawTickBox(g, button, 4.0f, ((float)h - tickSize) * 0.5f, tickSize, tickSize, button.getToggleState(),
                button.isEnabled(), isMouseOverButton, isButtonDown);

    g.setColour(button.findColour(juce::ToggleButton::textColourId));
    g.setFont(withThemeTypeface(juce::Font(fontSize)));
    // Opacity is applied after the colour is set, since setting a colour replaces the current
    // fill.
    if (!button.isEnabled())
        g.setOpacity(0.5f);

    // Text starts 7 pixels past the tick area, keeps a 2-pixel right margin and may wrap onto up
    // to 10 lines.
    const int textX = (int)tickSize + 7;
    g.drawFittedText(button.getButtonText(), textX, 0, std::max(0, w - textX - 2), h,
                     juce::Justification::centredLeft, 10);
}

void SteelTheme::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height,
                                            float /*sliderPos*/, float /*minSliderPos*/,
                                            float /*maxSliderPos*/, juce::Slider::SliderStyle,
                                            juce::Slider& slider)
{
    // The groove is as thick as the thumb radius and runs half of it past each end, so a thumb at
    // either extreme still sits over it.
    const auto s = (float)getSliderThumbRadius(slider);
    const auto groove = juce::Colours::black.withMultipliedAlpha(0.1f);
    if (slider.isHorizontal())
        drawEngravedRect(g, (float)x - 0.5f * s, (float)y + 0.5f * (float)height - 0.5f * s, (float)width + s,
                         s, 2.0f, groove, 0.5f);
    else
        drawEngravedRect(g, (float)x + 0.5f * (float)width - 0.5f * s, (float)y - 0.5f * s, s,
                         (float)height + s, 2.0f, groove, 0.5f);
}

void SteelTheme::drawLinearSliderThumb(juce::Graphics& g, int xi, int yi, int widthi, int heighti,
                                       float sliderPos, float minSliderPos, float maxSliderPos,
                                       juce::Slider::SliderStyle style, juce::Slider& slider)
{
    using Style = juce::Slider::SliderStyle;
    const auto x = (float)xi, y = (float)yi, width = (float)widthi, height = (float)heighti;
    // Horizontal travel starts at the left and vertical travel at the bottom; that is where
    // non-finite positions are drawn.
    const float start = slider.isHorizontal() ? x : y + height;
    sliderPos = finiteOr(sliderPos, start);
    minSliderPos = finiteOr(minSliderPos, start);
    maxSliderPos = finiteOr(maxSliderPos, start);

    // Thumbs are drawn 2 pixels smaller than the radius reported for layout.
    const float r = (float)(getSliderThumbRadius(slider) - 2);
    const bool enabled = slider.isEnabled();
    // A disabled slider ignores focus, hover and press when colouring its thumb.
    const auto knob =
        baseColour(slider.findColour(juce::Slider::thumbColourId), enabled && slider.hasKeyboardFocus(false),
                   enabled && slider.isMouseOverOrDragging(), enabled && slider.isMouseButtonDown());
    const float thickness = enabled ? 0.8f : 0.3f;

    // Single-value linear styles get a square glass thumb centred on the position and stop here;
    // every other style falls through.
    if (style == Style::LinearHorizontal || style == Style::LinearVertical)
    {
        const bool horizontal = style == Style::LinearHorizontal;
        const float cx = horizontal ? sliderPos : x + 0.5f * width;
        const float cy = horizontal ? y + 0.5f * height : sliderPos;
        drawGlassRect(g, cx - r, cy - r, 2.0f * r, 2.0f * r, controlCornerSize, knob, thickness);
        return;
    }

    using juce::LookAndFeel_V2;
    const float d = 2.0f * r;
    // Three-value styles draw the middle value as a sphere and then continue into the two-value
    // branches for their minimum and maximum pointers.
    if (style == Style::ThreeValueVertical)
        LookAndFeel_V2::drawGlassSphere(g, x + 0.5f * width - r, sliderPos - r, d, knob, thickness);
    else if (style == Style::ThreeValueHorizontal)
        LookAndFeel_V2::drawGlassSphere(g, sliderPos - r, y + 0.5f * height - r, d, knob, thickness);

    if (style == Style::TwoValueVertical || style == Style::ThreeValueVertical)
    {
        // sr shrinks the maximum pointer's offset on narrow tracks; for example, r 8 and width 10
        // give sr 4. The minimum pointer sits left of the centre line, clamped at zero, and the
        // maximum pointer sits right of it, kept inside the far edge.
        const float sr = std::min(r, 0.4f * width);
        LookAndFeel_V2::drawGlassPointer(g, std::max(0.0f, x + 0.5f * width - d), minSliderPos - r, d, knob,
                                         thickness, 1);
        LookAndFeel_V2::drawGlassPointer(g, std::min(x + width - d, x + 0.5f * width), maxSliderPos - sr, d,
                                         knob, thickness, 3);
    }
    else if (style == Style::TwoValueHorizontal || style == Style::ThreeValueHorizontal)
    {
        // Same layout turned sideways: the minimum pointer sits above the centre line, clamped at
        // zero, and the maximum pointer below it, kept inside the bottom edge.
        const float sr = std::min(r, 0.4f * height);
        LookAndFeel_V2::drawGlassPointer(g, minSliderPos - sr, std::max(0.0f, y + 0.5f * height - d), d, knob,
                                         thickness, 2);
        LookAndFeel_V2::drawGlassPointer(g, maxSliderPos - r, std::min(y + height - d, y + 0.5f * height), d,
                                         knob, thickness, 4);
    }
}

void SteelTheme::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                  float startAngle, float endAngle, juce::Slider& slider)
{
    // Uses integer halves less 2: a 50 by 41 area gives radius 18, and a radius of zero or less
    // draws nothing.
    const float radius = (float)(std::min(width / 2, height / 2) - 2);
    if (!(radius > 0.0f))
        return;
    const float cx = (float)x + 0.5f * (float)width;
    const float cy = (float)y + 0.5f * (float)height;
    const juce::Rectangle<float> ring(cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
    // sliderPos is a proportion from 0 to 1 here; for example, 0.5 between -2.4 and 2.4 radians
    // gives angle 0.
    const float angle = startAngle + finiteOr(sliderPos, 0.0f) * (endAngle - startAngle);

    const bool enabled = slider.isEnabled();
    const bool hover = enabled && slider.isMouseOverOrDragging();
    // Focus counts while the value is typed into the knob's text box too.
    const bool focus = slider.hasKeyboardFocus(true);

    {
        juce::Path arc;
        // Both the value arc and the remaining track are rings whose inner radius is 0.7 of the
        // outer one.
        arc.addPieSegment(ring, startAngle, angle, 0.7f);
        g.setColour(
            enabled ? slider.findColour(juce::Slider::rotarySliderFillColourId).withAlpha(hover ? 1.0f : 0.7f)
                    : juce::Colour(0x80808080));
        g.fillPath(arc);
    }
    {
        juce::Path track;
        track.addPieSegment(ring, angle, endAngle, 0.7f);
        g.setColour(juce::Colours::black.withAlpha(0.1f));
        g.fillPath(track);
    }

    // The knob is 1.4 times the radius across, so its edge meets the ring's inner edge at 0.7 of
    // the radius.
    const float k = 1.4f * radius;
    const float kx = cx - 0.5f * k;
    const float ky = cy - 0.5f * k;
    auto knob = juce::Colours::grey.withMultipliedSaturation(focus ? 1.3f : 0.9f);
    if (hover)
        knob = knob.contrasting(0.1f);
    juce::Path face;
    face.addEllipse(kx, ky, k, k);
    // The face grades from faint at the top left to full colour, and its 3-pixel outline runs from
    // light at the top left to dark at the bottom right.
    fillWithGradient(g, face, linear(knob.withMultipliedAlpha(0.3f), kx, ky, knob, kx + k, ky + 0.3f * k));
    strokeWithGradient(g, face,
                       linear(juce::Colours::white.withMultipliedAlpha(0.5f), kx, ky,
                              juce::Colours::black.withMultipliedAlpha(0.5f), kx + k, ky + k),
                       3.0f);

    const auto pointer = enabled ? baseColour(findColour(juce::Slider::thumbColourId), focus, hover, false)
                                 : juce::Colours::grey;
    // Angle 0 points up and angles grow clockwise.
    const double d = 0.45 * radius;
    // The dot's centre lies 0.45 of the radius from the middle, and the 3-pixel offsets centre the
    // 6-pixel sphere on it.
    const auto px = (float)(cx + std::sin((double)angle) * d - 3.0);
    const auto py = (float)(cy - std::cos((double)angle) * d - 3.0);
    juce::LookAndFeel_V2::drawGlassSphere(g, px, py, 6.0f, pointer, 0.3f);
}

void SteelTheme::drawGroupComponentOutline(juce::Graphics& g, int width, int height, const juce::String& text,
                                           const juce::Justification& /*justification*/,
                                           juce::GroupComponent& group)
{
    // The title tab is the bold text's width plus 24 pixels and its height plus 12.
    const auto font = withThemeTypeface(juce::Font(fontHeight, juce::Font::bold));
    const float fh = font.getHeight();
    const float tw = font.getStringWidthFloat(text);
    const float tabW = tw + 24.0f;
    const float tabH = fh + 12.0f;

    g.setColour(juce::Colour(0x40ffffff));
    g.fillRoundedRectangle(0.0f, 0.0f, tabW, tabH, 3.0f);
    // The body starts under the tab and spans the full width; it is skipped when the tab takes the
    // whole height or the width is zero.
    const float bodyH = (float)height - tabH;
    if (width > 0 && bodyH > 0.0f)
        g.fillRoundedRectangle(0.0f, tabH, (float)width, bodyH, 3.0f);

    // The title is always centred in its tab, whatever justification is asked for.
    g.setColour(group.findColour(juce::GroupComponent::textColourId));
    g.setFont(font);
    g.drawText(text, 0, 0, (int)tabW, (int)tabH, juce::Justification::centred, false);
}
