/*
 * Renders three review images: a grid of every gallery control in every state, the theme's
 * background and header bar at two widths, and a list of all icons with their names. The controls
 * sheet sizes itself from the control heights, writes a header row of state names, then asks
 * renderCell for each control and state pair. renderCell builds a fresh component inside a
 * headless window, applies the theme, drives the component into that state and snapshots it. Pairs
 * that do not apply come back as invalid images and leave their cell showing the background.
 */
#include "tools/theme-gallery/GallerySheets.h"

#include "tests/support/HeadlessWindow.h"
#include "themes/FontAwesome.h"
#include "tools/theme-gallery/GalleryControls.h"

namespace
{
enum class State
{
    normal,
    hover,
    pressed,
    focused,
    disabled,
    toggled
};

// Index-aligned with stateNames; column s of the controls sheet shows states[s] under the heading
// stateNames[s].
constexpr State states[] = {State::normal,  State::hover,    State::pressed,
                            State::focused, State::disabled, State::toggled};
constexpr const char* stateNames[] = {"normal", "hover", "pressed", "focused", "disabled", "toggled"};

// Pixel sizes of the controls grid: the name column, each state column, the heading row and the
// gap after each row.
constexpr int labelWidth = 150, cellWidth = 170, headerHeight = 24, margin = 8;

// Renders one control in one state; an empty image when the state does not apply to it.
juce::Image renderCell(BaseTheme& theme, const GalleryControl& control, State state)
{
    // A new component for each cell, so a toggle or disabled flag set for one cell never shows up
    // in the next.
    auto component = control.create();
    // Only buttons have a toggled state; any other control yields an empty image, which leaves its
    // cell blank.
    if (state == State::toggled)
    {
        auto* button = dynamic_cast<juce::Button*>(component.get());
        if (button == nullptr)
            return {};
        button->setToggleState(true, juce::dontSendNotification);
    }

    HeadlessWindow window;
    window.setLookAndFeel(&theme);
    window.setBounds(0, 0, control.width, control.height);
    component->setBounds(0, 0, control.width, control.height);
    window.addAndMakeVisible(*component);

    switch (state)
    {
    case State::hover:
        window.hover(component.get());
        break;
    case State::pressed:
        window.press(*component);
        break;
    case State::focused:
        window.focus(*component);
        break;
    case State::disabled:
        component->setEnabled(false);
        break;
    case State::normal:
    case State::toggled:
        break;
    }

    // The snapshot is taken while the hover, press or focus is still in effect, so a press is
    // released only afterwards.
    auto image = component->createComponentSnapshot(component->getLocalBounds(), true, 1.0f);
    if (state == State::pressed)
        window.release();
    // Setup is undone in reverse before the window and component go out of scope, leaving neither
    // attached to the other nor to the theme.
    window.removeChildComponent(component.get());
    window.setLookAndFeel(nullptr);
    return image;
}

void drawLabel(juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    g.setColour(juce::Colours::white);
    g.setFont(juce::Font(14.0f));
    g.drawText(text, area, juce::Justification::centredLeft, true);
}
} // namespace

juce::Image renderControlsSheet(BaseTheme& theme)
{
    const auto& controls = galleryControls();
    // Example: two controls of heights 30 and 40 give 24 + 8 + 38 + 48 = 118 pixels.
    int height = headerHeight + margin;
    for (const auto& control : controls)
        height += control.height + margin;
    // 150 + 170 × 6 = 1170 pixels wide.
    const int width = labelWidth + cellWidth * (int)std::size(states);

    juce::Image sheet(juce::Image::ARGB, width, height, true);
    juce::Graphics g(sheet);
    theme.paintBackground(g, width, height);

    for (size_t s = 0; s < std::size(states); ++s)
        drawLabel(g, stateNames[s], {labelWidth + (int)s * cellWidth, 0, cellWidth, headerHeight});

    int y = headerHeight + margin;
    for (const auto& control : controls)
    {
        drawLabel(g, control.name, {margin, y, labelWidth - margin, control.height});
        for (size_t s = 0; s < std::size(states); ++s)
        {
            const auto cell = renderCell(theme, control, states[s]);
            if (cell.isValid())
                g.drawImageAt(cell, labelWidth + (int)s * cellWidth, y);
        }
        y += control.height + margin;
    }
    return sheet;
}

juce::Image renderBackgroundSheet(BaseTheme& theme)
{
    constexpr int wide = 640, narrow = 260, bodyHeight = 200, headerBarHeight = 40;
    // Wide header and body on top, then a gap and a second header strip: 40 + 200 + 8 + 40 = 288
    // pixels tall.
    juce::Image sheet(juce::Image::ARGB, wide, headerBarHeight + bodyHeight + margin + headerBarHeight, true);
    juce::Graphics g(sheet);

    theme.paintBackground(g, wide, headerBarHeight + bodyHeight);
    theme.paintHeaderBackground(g, wide, headerBarHeight, "Korvel");

    // A narrow header whose long title has to end in an ellipsis.
    juce::Graphics::ScopedSaveState saved(g);
    g.setOrigin(0, headerBarHeight + bodyHeight + margin);
    // Clipping to 260 pixels keeps the narrow header from painting past its width.
    g.reduceClipRegion(0, 0, narrow, headerBarHeight);
    theme.paintHeaderBackground(g, narrow, headerBarHeight, "Korvel with a much longer title");
    return sheet;
}

juce::Image renderIconSheet()
{
    constexpr int columns = 6, cell = 150, rowHeight = 26;
    const int count = (int)std::size(FontAwesomeIcons::allIcons);
    // Rounds up, so 13 icons in 6 columns need 3 rows.
    const int rows = (count + columns - 1) / columns;
    juce::Image sheet(juce::Image::ARGB, columns * cell, rows * rowHeight, true);
    juce::Graphics g(sheet);
    g.fillAll(juce::Colours::white);

    for (int i = 0; i < count; ++i)
    {
        const auto& icon = FontAwesomeIcons::allIcons[i];
        // Icon 7 lands in column 1, row 1, at x = 150, y = 26.
        const int x = (i % columns) * cell, y = (i / columns) * rowHeight;
        g.setColour(juce::Colours::black);
        g.setFont(makeIconFont(18.0f));
        g.drawText(juce::String(icon.text), x + 4, y, 24, rowHeight, juce::Justification::centred, false);
        g.setFont(juce::Font(11.0f));
        g.drawText(juce::String(icon.name).toLowerCase(), x + 30, y, cell - 32, rowHeight,
                   juce::Justification::centredLeft, true);
    }
    return sheet;
}
