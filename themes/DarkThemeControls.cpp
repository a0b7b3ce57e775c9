// DarkTheme: push buttons, toggle buttons, tick boxes, linear and rotary sliders, group box.
#include "themes/DarkTheme.h"

#include <cmath>

namespace
{
// A slider whose range has no length can report a position that is not a number; it is drawn at
// the start of its travel (left, or bottom for a vertical slider) instead of as garbage.
float startIfNotFinite(float position, bool horizontal, int x, int y, int height)
{
    // A horizontal slider falls back to x, its left end. A vertical slider falls back to y +
    // height, its bottom.
    if (std::isfinite(position))
        return position;
    return horizontal ? (float)x : (float)(y + height);
}

// True for the styles that have min and max pointers. drawLinearSliderThumb sends these styles to
// drawMultiValueThumbs.
bool isTwoOrThreeValue(juce::Slider::SliderStyle style)
{
    return style == juce::Slider::TwoValueHorizontal || style == juce::Slider::TwoValueVertical ||
           style == juce::Slider::ThreeValueHorizontal || style == juce::Slider::ThreeValueVertical;
}

// The glass sphere and pointers of two- and three-value sliders, k being the knob's half size.
void drawMultiValueThumbs(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, float k,
                          juce::Colour colour, float outline)
{
    // The sphere and pointers are all 2k across and are centred on the track's middle line.
    const float fx = (float)x, fy = (float)y, fw = (float)width, fh = (float)height;

    // Only the three-value styles get a sphere at sliderPos. The two-value styles draw just the
    // min and max pointers.
    if (style == juce::Slider::ThreeValueVertical)
        juce::LookAndFeel_V2::drawGlassSphere(g, fx + fw * 0.5f - k, sliderPos - k, 2.0f * k, colour,
                                              outline);
    else if (style == juce::Slider::ThreeValueHorizontal)
        juce::LookAndFeel_V2::drawGlassSphere(g, sliderPos - k, fy + fh * 0.5f - k, 2.0f * k, colour,
                                              outline);

    // Vertical styles put the min pointer left of centre, clamped so its left edge is not below 0,
    // and the max pointer right of centre, kept within the right edge. Horizontal styles put the
    // min pointer above centre and the max pointer below it. The last argument is passed to
    // drawGlassPointer as given.
    if (style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical)
    {
        juce::LookAndFeel_V2::drawGlassPointer(g, juce::jmax(0.0f, fx + fw * 0.5f - 2.0f * k),
                                               minSliderPos - k, 2.0f * k, colour, outline, 1);
        // The max pointer's offset along the track is capped at 40% of the width, so narrow
        // sliders pull it back less than k.
        juce::LookAndFeel_V2::drawGlassPointer(g, juce::jmin(fx + fw - 2.0f * k, fx + fw * 0.5f),
                                               maxSliderPos - juce::jmin(k, fw * 0.4f), 2.0f * k, colour,
                                               outline, 3);
    }
    else
    {
        // Here the min pointer's offset is capped at 40% of the height, in the same way as the
        // vertical max pointer.
        juce::LookAndFeel_V2::drawGlassPointer(g, minSliderPos - juce::jmin(k, fh * 0.4f),
                                               juce::jmax(0.0f, fy + fh * 0.5f - 2.0f * k), 2.0f * k, colour,
                                               outline, 2);
        juce::LookAndFeel_V2::drawGlassPointer(g, maxSliderPos - k,
                                               juce::jmin(fy + fh - 2.0f * k, fy + fh * 0.5f), 2.0f * k,
                                               colour, outline, 4);
    }
}
} // namespace

void DarkTheme::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                     const juce::Colour& backgroundColour, bool isMouseOverButton,
                                     bool isButtonDown)
{
    // The inset is 0.2 when disabled, 0.6 when hovered or pressed, and 0.35 at rest. A larger
    // inset makes the face look slightly smaller.
    const float inset = !button.isEnabled() ? 0.2f : (isMouseOverButton || isButtonDown) ? 0.6f : 0.35f;
    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    // An edge that touches a neighbour is nearly flush with it.
    const float leftInset = left ? 0.1f : inset, rightInset = right ? 0.1f : inset;
    const float topInset = top ? 0.1f : inset, bottomInset = bottom ? 0.1f : inset;

    const float width = (float)button.getWidth(), height = (float)button.getHeight();
    // stateColour receives focus, pressed and hover, so the face colour follows all three states.
    const auto colour =
        stateColour(backgroundColour, button.hasKeyboardFocus(true), isButtonDown, isMouseOverButton);
    // The gradient start truncates to 0 for every inset in use. It ends at the face height. For a
    // 24-pixel button at rest this is (int)23.3, which is 23.
    g.setGradientFill(createControlGradient(colour, (int)topInset, (int)(height - topInset - bottomInset)));

    juce::Path face;
    // A corner gets the 5-pixel rounding only when neither of its edges is connected. For example,
    // a button connected on the right has both right corners square, so it meets its neighbour
    // flush.
    face.addRoundedRectangle(leftInset, topInset, width - leftInset - rightInset,
                             height - topInset - bottomInset, 5.0f, 5.0f, !(left || top), !(right || top),
                             !(left || bottom), !(right || bottom));
    g.fillPath(face);
}

void DarkTheme::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton,
                                 bool isButtonDown)
{
    const int width = button.getWidth(), height = button.getHeight();
    // The text size is fontHeight, capped at 75% of the button height. For example, 20 pixels
    // allows at most 15. The tick box is 1.2 times that size, 4 pixels from the left and centred
    // vertically.
    const float fontSize = juce::jmin(fontHeight, (float)height * 0.75f);
    const float tickWidth = fontSize * 1.2f;

    drawTickBox(g, button, 4.0f, ((float)height - tickWidth) * 0.5f, tickWidth, tickWidth,
                button.getToggleState(), button.isEnabled(), isMouseOverButton, isButtonDown);

    g.setColour(button.findColour(juce::ToggleButton::textColourId));
    g.setFont(withThemeTypeface(juce::Font(fontSize)));
    // Disabled text is drawn at half opacity. The tick box has already been drawn, so it is not
    // affected.
    if (!button.isEnabled())
        g.setOpacity(0.5f);

    // Text starts 7 pixels past the tick width and keeps a 2-pixel right margin. It is skipped
    // when fewer than 3 pixels remain, and may wrap to up to 10 lines.
    const int textX = (int)tickWidth + 7;
    if (width - textX >= 3)
        g.drawFittedText(button.getButtonText(), textX, 0, width - textX - 2, height,
                         juce::Justification::centredLeft, 10);
}

void DarkTheme::drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                            bool ticked, bool /*isEnabled*/, bool isMouseOverButton, bool isButtonDown)
{
    // A toggle button with a radio group id above 0 is drawn round. All other components are drawn
    // square.
    const auto* toggle = dynamic_cast<juce::ToggleButton*>(&component);
    const bool round = toggle != nullptr && toggle->getRadioGroupId() > 0;
    // The enabled state comes from the component itself, not from the isEnabled parameter.
    const bool enabled = component.isEnabled();

    // The outline is 0.4 thick when disabled, 1.2 when pressed or hovered, and 0.7 at rest.
    const float thickness = !enabled ? 0.4f : (isButtonDown || isMouseOverButton) ? 1.2f : 0.7f;
    // The mark takes the rotary fill colour, adjusted by stateColour for focus, press and hover,
    // and is drawn at half alpha when disabled.
    const auto mark = stateColour(findColour(juce::Slider::rotarySliderFillColourId),
                                  component.hasKeyboardFocus(true), isButtonDown, isMouseOverButton)
                          .withMultipliedAlpha(enabled ? 1.0f : 0.5f);

    const auto shape = [round](juce::Rectangle<float> r)
    {
        juce::Path p;
        if (round)
            p.addEllipse(r);
        else
            p.addRectangle(r);
        return p;
    };

    // The box is 90% of w. It sits at x horizontally and is centred within h vertically.
    const float size = w * 0.9f;
    const auto box = shape({x, y + (h - size) * 0.5f, size, size});
    g.setColour(juce::Colours::black.withMultipliedAlpha(0.2f));
    g.fillPath(box);
    g.setColour(juce::Colours::white.withMultipliedAlpha(0.2f));
    g.strokePath(box, juce::PathStrokeType(thickness));

    if (ticked)
    {
        // A filled inner dot or square, not a check mark.
        const float d = size * 0.2f, inner = size - 2.0f * d;
        // The mark is inset by d on each side and is 60% of the box. For example, a box of 18
        // gives d 3.6 and an inner mark of 10.8, centred vertically.
        g.setColour(mark);
        g.fillPath(shape({x + d, y + (h - inner) * 0.5f, inner, inner}));
    }
}

int DarkTheme::getSliderThumbRadius(juce::Slider& slider)
{
    // Half the smaller side, capped at 12, plus 2. A 200x20 slider gives min(100, 10, 12) + 2 =
    // 12, and any large slider gives 14.
    return juce::jmin(slider.getWidth() / 2, slider.getHeight() / 2, 12) + 2;
}

void DarkTheme::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height,
                                           float sliderPos, float, float, juce::Slider::SliderStyle,
                                           juce::Slider& slider)
{
    sliderPos = startIfNotFinite(sliderPos, slider.isHorizontal(), x, y, height);
    const float r = (float)getSliderThumbRadius(slider);
    // The fill uses the rotary fill colour at 0.7 alpha, or full alpha while hovered or dragged. A
    // disabled slider uses translucent white instead.
    const auto fill = slider.isEnabled() ? slider.findColour(juce::Slider::rotarySliderFillColourId)
                                               .withAlpha(slider.isMouseOverOrDragging() ? 1.0f : 0.7f)
                                         : juce::Colours::white.withAlpha(0.3f);
    const auto deep = juce::Colours::black.withAlpha(0.25f), shallow = juce::Colours::black.withAlpha(0.15f);

    if (slider.isHorizontal())
    {
        // The track is r thick, centred on the middle line, and extends 3 pixels past both ends.
        // Its shading fades from deep to shallow over the first half of that thickness.
        const float top = (float)y + (float)height * 0.5f - r * 0.5f;
        g.setGradientFill(juce::ColourGradient(deep, 0.0f, top, shallow, 0.0f, top + r * 0.5f, false));
        g.fillRect((float)x - 3.0f, top, (float)width + 6.0f, r);
        g.setColour(fill);
        // The value bar is inset 3 pixels inside the track and runs from x to the thumb. A thumb
        // at x gives zero width.
        g.fillRect((float)x, top + 3.0f, sliderPos - (float)x, r - 6.0f);
    }
    else
    {
        // The value bar runs from the thumb down to the bottom end.
        const float left = (float)x + (float)width * 0.5f - r * 0.5f;
        g.setGradientFill(juce::ColourGradient(deep, left, 0.0f, shallow, left + r * 0.5f, 0.0f, false));
        g.fillRect(left, (float)y - 3.0f, r, (float)height + 6.0f);
        g.setColour(fill);
        // The height is the distance from the thumb to the bottom end, so the bar shrinks as the
        // thumb moves down.
        g.fillRect(left + 3.0f, sliderPos, r - 6.0f, (float)(y + height) - sliderPos);
    }
}

void DarkTheme::drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                      juce::Slider& slider)
{
    const bool horizontal = slider.isHorizontal();
    sliderPos = startIfNotFinite(sliderPos, horizontal, x, y, height);
    minSliderPos = startIfNotFinite(minSliderPos, horizontal, x, y, height);
    maxSliderPos = startIfNotFinite(maxSliderPos, horizontal, x, y, height);
    // The knob's half size is the thumb radius minus 6. A radius of 14 gives k = 8.
    const float k = (float)getSliderThumbRadius(slider) - 6.0f;
    const bool enabled = slider.isEnabled();
    // Focus, press and hover count only while the slider is enabled, so a disabled thumb keeps its
    // plain colour.
    const auto colour =
        stateColour(slider.findColour(juce::Slider::thumbColourId), enabled && slider.hasKeyboardFocus(false),
                    enabled && slider.isMouseButtonDown(), enabled && slider.isMouseOverOrDragging());

    if (style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearVertical)
    {
        // 2.8k long in the direction of travel, 2k across, with a grip line k long across its middle.
        juce::Path thumb;
        // The path is built upright and centred on the origin. Vertical sliders only translate it,
        // while horizontal ones first rotate it a quarter turn.
        thumb.addRoundedRectangle(-k, -1.4f * k, 2.0f * k, 2.8f * k, 3.0f);
        const auto grip = juce::Colours::black.withAlpha(0.4f);

        if (style == juce::Slider::LinearVertical)
        {
            // Vertically the gradient spans sliderPos ± k around the thumb, while horizontally it
            // spans the slider's full height.
            g.setGradientFill(createControlGradient(colour, (int)(sliderPos - k), (int)(sliderPos + k)));
            g.fillPath(thumb, juce::AffineTransform::translation((float)x + (float)width * 0.5f, sliderPos));
            g.setColour(grip);
            // The grip line is k long and centred across the track at the thumb's position.
            g.drawHorizontalLine((int)sliderPos, (float)x + ((float)width - k) * 0.5f,
                                 (float)x + ((float)width + k) * 0.5f);
        }
        else
        {
            g.setGradientFill(createControlGradient(colour, y, y + height));
            g.fillPath(thumb, juce::AffineTransform::rotation(juce::MathConstants<float>::halfPi)
                                  .translated(sliderPos, (float)y + (float)height * 0.5f));
            g.setColour(grip);
            g.drawVerticalLine((int)sliderPos, (float)y + ((float)height - k) * 0.5f,
                               (float)y + ((float)height + k) * 0.5f);
        }
    }
    else if (isTwoOrThreeValue(style))
    {
        // The outline strength is 0.8 when enabled and 0.3 when disabled. Styles that are neither
        // single nor multi-value get no thumb from this method.
        drawMultiValueThumbs(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, k, colour,
                             enabled ? 0.8f : 0.3f);
    }
}

void DarkTheme::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                 float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    if (!std::isfinite(sliderPos))
        sliderPos = 0.0f; // a range of no length
    // The radius is half the smaller side minus 2. For example, 100x80 gives 38.
    const float radius = (float)(juce::jmin(width / 2, height / 2) - 2);
    const float cx = (float)x + (float)width * 0.5f, cy = (float)y + (float)height * 0.5f;
    const juce::Rectangle<float> ring(cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
    // sliderPos is a proportion mapped linearly between the two angles. A start of -2.4, an end of
    // 2.4 and a position of 0.25 give -1.2.
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const bool enabled = slider.isEnabled();
    const bool hover = enabled && slider.isMouseOverOrDragging();

    // Value ring and the rest of the track: a band between 0.8 and 1.0 of the radius.
    juce::Path value;
    // 0.8 is the inner circle's proportion of the radius, so the segment forms a band rather than
    // a filled wedge.
    value.addPieSegment(ring, rotaryStartAngle, angle, 0.8f);
    g.setColour(enabled
                    ? slider.findColour(juce::Slider::rotarySliderFillColourId).withAlpha(hover ? 1.0f : 0.7f)
                    : juce::Colour(0x80808080));
    g.fillPath(value);

    juce::Path rest;
    rest.addPieSegment(ring, angle, rotaryEndAngle, 0.8f);
    // The unfilled part of the track is a faint black, at alpha 0x20.
    g.setColour(juce::Colours::black.withAlpha((juce::uint8)0x20));
    g.fillPath(rest);

    // The knob is more saturated with focus (1.3) than without (0.9), and is moved slightly away
    // from its base colour on hover.
    auto knob = slider.findColour(juce::Slider::thumbColourId)
                    .withMultipliedSaturation(slider.hasKeyboardFocus(true) ? 1.3f : 0.9f);
    if (hover)
        knob = knob.contrasting(0.1f);
    // The knob is 72% of the ring's diameter, so it sits inside the band's inner edge. A radius of
    // 38 gives 54.72.
    const float diameter = 2.0f * radius * 0.8f * 0.9f;
    g.setGradientFill(createControlGradient(knob, 0, height));
    g.fillEllipse(cx - diameter / 2.0f, cy - diameter / 2.0f, diameter, diameter);

    if (enabled)
    {
        // A small triangle halfway out, pointing along the knob's angle.
        juce::Path pointer;
        // The triangle's centre is half the radius above the origin, and its size is 0.17 of the
        // radius. It is rotated by angle and then moved to the slider centre, so an angle of 0
        // puts it straight above the centre.
        pointer.addPolygon({0.0f, -0.5f * radius}, 3, 0.17f * radius, 0.0f);
        g.setColour(juce::Colour(0xff000000));
        g.fillPath(pointer, juce::AffineTransform::rotation(angle).translated(cx, cy));
    }
}

void DarkTheme::drawGroupComponentOutline(juce::Graphics& g, int width, int height, const juce::String& text,
                                          const juce::Justification&, juce::GroupComponent& group)
{
    // The title always sits in a tab at the top left, whatever justification is asked for.
    const auto font = withThemeTypeface(juce::Font(fontHeight, juce::Font::bold));
    const float textHeight = font.getHeight();
    const float textWidth = font.getStringWidthFloat(text);

    juce::Path outline;
    // The tab is the text width plus 24 by the text height plus 12, with only its top corners
    // rounded.
    outline.addRoundedRectangle(0.0f, 0.0f, textWidth + 24.0f, textHeight + 12.0f, 5.0f, 5.0f, true, true,
                                false, false);
    // The body starts 6 pixels above the tab's bottom, so the two shapes join. It ends 6 pixels
    // above the component's bottom edge.
    outline.addRectangle(0.0f, textHeight + 6.0f, (float)width, (float)height - (textHeight + 12.0f));
    g.setColour(group.findColour(juce::GroupComponent::outlineColourId));
    g.fillPath(outline);

    g.setColour(group.findColour(juce::GroupComponent::textColourId));
    g.setFont(font);
    // The title is centred within the tab rectangle and is not clipped with an ellipsis.
    g.drawText(text, 0, 0, (int)(textWidth + 24.0f), (int)(textHeight + 12.0f), juce::Justification::centred,
               false);
}
