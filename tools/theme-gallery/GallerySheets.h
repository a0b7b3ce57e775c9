#pragma once

#include "themes/BaseTheme.h"

// Sheets showing everything a theme draws, for a person to look at.

// Every gallery control (rows) in every state (columns: normal, hover, pressed, focused,
// disabled, toggled), on the theme's window background.
juce::Image renderControlsSheet(BaseTheme& theme);

// The window background and the header bar at a wide and a narrow width.
juce::Image renderBackgroundSheet(BaseTheme& theme);

// Every icon of the icon font with its name.
juce::Image renderIconSheet();
