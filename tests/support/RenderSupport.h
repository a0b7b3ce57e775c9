#pragma once

// Rendering into images and reading them back, for the theme tests.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>

namespace render_support
{
// Renders into a transparent software image, so untouched pixels read as 0x00000000.
inline juce::Image render(int width, int height, const std::function<void(juce::Graphics&)>& paint)
{
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g(image);
    paint(g);
    return image;
}

// Every channel within tolerance (rendering rounds premultiplied values).
inline bool near(juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(actual.getAlpha(), expected.getAlpha()) && close(actual.getRed(), expected.getRed()) &&
           close(actual.getGreen(), expected.getGreen()) && close(actual.getBlue(), expected.getBlue());
}

// The smallest rectangle holding every pixel that matches; empty when none does.
inline juce::Rectangle<int> boundsWhere(const juce::Image& image,
                                        const std::function<bool(juce::Colour)>& matches)
{
    juce::Rectangle<int> bounds;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (matches(image.getPixelAt(x, y)))
            {
                const juce::Rectangle<int> pixel(x, y, 1, 1);
                bounds = any ? bounds.getUnion(pixel) : pixel;
                any = true;
            }
    return bounds;
}

inline int countWhere(const juce::Image& image, juce::Rectangle<int> area,
                      const std::function<bool(juce::Colour)>& matches)
{
    int count = 0;
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += matches(image.getPixelAt(x, y)) ? 1 : 0;
    return count;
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

// A snapshot of a component with the given look-and-feel, sized as asked.
inline juce::Image snapshot(juce::Component& component, juce::LookAndFeel& lookAndFeel, int width, int height)
{
    component.setLookAndFeel(&lookAndFeel);
    component.setBounds(0, 0, width, height);
    auto image = component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    component.setLookAndFeel(nullptr);
    return image;
}
} // namespace render_support
