#pragma once

#include <juce_graphics/juce_graphics.h>

// The Roboto faces carried in the module: the dark theme's text face, and the face any theme uses
// for a font that names Roboto, so that such text looks the same whether or not the system has
// Roboto installed.
namespace embedded_roboto
{
// The family name the embedded faces report.
extern const char* const familyName;

// A new typeface made from the embedded Regular or Bold data; null should the data not load.
juce::Typeface::Ptr makeTypeface(bool bold);
} // namespace embedded_roboto
