#pragma once

#include "themes/SteelTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The content of the about box: a 400 x 240 white panel with the wave drawing across the top, the
// maker's name, the plug-in's name, the version line, the legal notice and an OK button, which
// hides the window the dialog is shown in. Always drawn in the steel look, whatever theme the
// editor uses. Message thread only.
class AboutDialog : public juce::Component, public juce::Button::Listener
{
public:
    AboutDialog();
    ~AboutDialog() override;

    // The name shown in large type; "#NAME" (translated) until set.
    void setPlugInName(const juce::String& name);

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    std::unique_ptr<juce::Drawable> logoDrawing; // null when the drawing cannot be parsed
    SteelTheme steelTheme;
    juce::TextButton okButton;
    juce::Label versionLabel;
    juce::Label legalNoticeLabel;
    juce::Label veskLabel;
    juce::Label nameLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutDialog)
};
