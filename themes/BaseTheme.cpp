#include "themes/BaseTheme.h"

BaseTheme::~BaseTheme() = default;

juce::Colour BaseTheme::getShadowColour()
{
    return juce::Colours::transparentBlack;
}
