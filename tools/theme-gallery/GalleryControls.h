#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// One row of the controls sheet: a control the themes draw, built afresh for every state.
struct GalleryControl
{
    const char* name;
    int width;
    int height;
    std::function<std::unique_ptr<juce::Component>()> create;
};

const std::vector<GalleryControl>& galleryControls();
