/*
 * Holds the one icon typeface object and builds icon fonts from it. The object makes its typeface
 * lazily from embedded data. When that typeface is null, the fonts fall back to a plain font of
 * the requested height.
 */
#include "themes/FontAwesome.h"

#include "FontAwesomeData.h"

const IconTypeface FontAwesome_ptr;

juce::Typeface* IconTypeface::get() const
{
    // A function-local static is initialised once, on the first call, so the typeface is not made
    // during static construction.
    static const juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor(
        FontAwesomeData::fontawesomewebfont_ttf, (size_t)FontAwesomeData::fontawesomewebfont_ttfSize);
    return typeface.get();
}

juce::Font makeIconFont(float height)
{
    const juce::Typeface::Ptr typeface = FontAwesome_ptr;
    if (typeface == nullptr)
        return juce::Font(height);

    juce::Font font(typeface);
    font.setHeight(height);
    return font;
}
