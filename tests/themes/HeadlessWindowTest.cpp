/*
 * Checks that HeadlessWindow puts child components into the real focus, hover and pressed states
 * the framework reports, which the rendering tests depend on. Each step is read back through the
 * components' own accessors rather than through anything HeadlessWindow records.
 */
#include "tests/support/HeadlessWindow.h"

#include <gtest/gtest.h>

// The rendering tests rely on these states being real, as the framework reports them.
TEST(HeadlessWindow, PutsChildrenIntoFocusedHoveredAndPressedStates)
{
    HeadlessWindow window;
    juce::TextButton first("first"), second("second");
    juce::Slider slider(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    window.setSize(100, 120);
    first.setBounds(0, 0, 50, 20);
    second.setBounds(0, 50, 50, 20);
    slider.setBounds(0, 80, 100, 20);
    for (auto* child : std::initializer_list<juce::Component*>{&first, &second, &slider})
        window.addAndMakeVisible(child);

    EXPECT_TRUE(window.focus(first));
    EXPECT_FALSE(second.hasKeyboardFocus(true));

    window.hover(&second);
    EXPECT_TRUE(second.isOver());
    EXPECT_TRUE(second.isMouseOverOrDragging());
    EXPECT_FALSE(first.isOver());

    // Pressing first takes the pointer off second, so the press also ends second's hover.
    window.press(first);
    EXPECT_TRUE(first.isDown());
    EXPECT_FALSE(second.isOver());
    window.release();
    EXPECT_FALSE(first.isDown());

    window.hover(&slider);
    EXPECT_TRUE(slider.isMouseOverOrDragging());
    // A null target moves the pointer off every child, so the slider's hover state is cleared.
    window.hover(nullptr);
    EXPECT_FALSE(slider.isMouseOverOrDragging());
}
