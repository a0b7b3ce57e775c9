#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Mouse events built by hand and handed straight to a component's callbacks, so that tests
// decide positions, modifier keys, click counts and times without a display.
namespace synthetic_mouse
{
inline juce::MouseEvent event(juce::Component& component, juce::Point<float> position,
                              juce::ModifierKeys modifiers = {}, int clicks = 1,
                              juce::Time time = juce::Time::getCurrentTime())
{
    return juce::MouseEvent(
        juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &component, &component, time, position, time, clicks, false);
}

inline juce::MouseEvent event(juce::Component& component, juce::Point<int> position,
                              juce::ModifierKeys modifiers = {}, int clicks = 1)
{
    return event(component, position.toFloat(), modifiers, clicks);
}

// Modifier flags while the left button is held.
inline juce::ModifierKeys pressed(int keys = 0)
{
    return juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | keys);
}
} // namespace synthetic_mouse
