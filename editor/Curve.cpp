#include "editor/Curve.h"

Curve::Curve(const juce::Array<float>& values, juce::Colour line, juce::Colour fill, float thickness)
    : fillColour(fill), lineColour(line), lineThickness(thickness)
{
    const int n = values.size();
    points.ensureStorageAllocated(n);
    // A single value would divide 0 by 0; it is never drawn, so it simply sits at x 0.
    const float last = n > 1 ? static_cast<float>(n - 1) : 1.0f;
    for (int i = 0; i < n; ++i)
        points.add({static_cast<float>(i) / last, values.getUnchecked(i)});
}
