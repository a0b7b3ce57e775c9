#pragma once

#include "themes/FontAwesomeIcons.h"

#include <juce_graphics/juce_graphics.h>

// The process-wide icon typeface made from the embedded icon font.
//
// It is made once, on first use, and released when the module unloads. (Making it while the
// module's static objects are still being constructed is unsafe: the framework's own statics may
// not exist yet.) Use it as a typeface pointer: juce::Font (FontAwesome_ptr). Message thread.
class IconTypeface
{
public:
    // The typeface; null only if the embedded data could not be turned into one.
    juce::Typeface* get() const;
    juce::Typeface* operator->() const { return get(); }
    operator juce::Typeface::Ptr() const { return get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator!=(std::nullptr_t) const { return get() != nullptr; }
};

extern const IconTypeface FontAwesome_ptr;

// A font of the given height on the icon typeface. Should that typeface be missing, a plain font
// of the same height, so that callers draw placeholder glyphs instead of failing.
juce::Font makeIconFont(float height);
