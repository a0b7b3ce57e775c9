#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A top-level component that behaves as if it were on screen, without a display: it gets a
// window peer of its own that draws nowhere but lets its children take keyboard focus and receive
// mouse moves and presses. This puts controls into their focused, hovered and pressed states so
// that they can be rendered into images (createComponentSnapshot) exactly as the user would see
// them.
//
// Needs the framework's GUI to be initialised (juce::ScopedJuceInitialiser_GUI). Message thread.
class HeadlessWindow : public juce::Component
{
public:
    HeadlessWindow();
    ~HeadlessWindow() override;

    // Gives keyboard focus to a child; answers whether it has it.
    bool focus(juce::Component& child);

    // Moves the mouse to the centre of a child (or away from every child with nullptr).
    void hover(juce::Component* child);

    // Presses the mouse button over a child and keeps it down; release() lets it go.
    void press(juce::Component& child);
    void release();

protected:
    juce::ComponentPeer* createNewPeer(int styleFlags, void* nativeWindowToAttachTo) override;

private:
    void sendMouse(juce::Point<float> position, juce::ModifierKeys modifiers);

    juce::Point<float> mousePosition;
    juce::int64 eventTime = 0;

    JUCE_DECLARE_NON_COPYABLE(HeadlessWindow)
};
