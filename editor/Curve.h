#pragma once

#include <juce_graphics/juce_graphics.h>

// One curve of the curve display, in normalised coordinates: x from 0 (left) to 1 (right), y from
// 0 (bottom) to 1 (top). A plain value; nothing changes it after construction.
class Curve
{
public:
    // Spreads the values evenly from x 0 to x 1: value i at (i / (n - 1), values[i]). Note that
    // the line colour comes before the fill colour. A transparent colour means no stroke or no fill.
    Curve(const juce::Array<float>& values, juce::Colour lineColour, juce::Colour fillColour,
          float lineThickness);
    virtual ~Curve() = default;

    Curve(const Curve&) = default;
    Curve& operator=(const Curve&) = default;

    juce::Array<juce::Point<float>> points;
    juce::Colour fillColour; // area between the curve and fillBaseline
    juce::Colour lineColour;
    float lineThickness = 1.0f; // pixels
    float fillBaseline = 0.0f;  // normalised level on which the filled area closes
};
