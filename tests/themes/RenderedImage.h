#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>

// Helpers for tests that check drawing by reading back rendered pixels.
namespace rendered_image
{
// Renders into a transparent software image, so untouched pixels read as 0x00000000.
inline juce::Image render(int width, int height, const std::function<void(juce::Graphics&)>& paint)
{
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    paint(g);
    return image;
}

inline bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

inline bool isBlank(const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
                return false;
    return true;
}

// Every channel within tolerance (rendering rounds premultiplied values).
inline bool near(juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(actual.getAlpha(), expected.getAlpha()) && close(actual.getRed(), expected.getRed()) &&
           close(actual.getGreen(), expected.getGreen()) && close(actual.getBlue(), expected.getBlue());
}
} // namespace rendered_image
