/*
 * Tests how CurveEditor turns synthetic mouse events into handle focus, drags, clicks and double
 * clicks. Every notification goes into one shared log as a string: the display's own hooks log as
 * "own", and the two listeners log under their names. Comparing whole logs checks both which
 * notifications arrive and their order. The fixture helpers forward a pixel position, click count
 * and modifier bits to mouseDown, mouseDrag, mouseUp or mouseDoubleClick. Handle positions appear
 * in the log as normalised values printed with two decimals.
 */
#include "editor/CurveEditor.h"
#include "tests/editor/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using synthetic_mouse::event;
using synthetic_mouse::pressed;

namespace
{
using Log = std::vector<std::string>;

// Prints two decimals so logs compare as strings; for example (0.3f, 0.3f) becomes "0.30,0.30",
// which hides float rounding from the pixel-to-value mapping.
std::string point(const juce::Point<float>& p)
{
    return juce::String(p.x, 2).toStdString() + "," + juce::String(p.y, 2).toStdString();
}

std::string at(const CurveEditor::Handle& h)
{
    return point({h.x, h.y});
}

// Writes every notification into a shared log, as "<who> <event> <id> [<x,y>]".
class RecordingListener : public CurveEditor::Listener
{
public:
    RecordingListener(std::string listenerName, Log& sharedLog)
        : name(std::move(listenerName)), log(sharedLog)
    {
    }

    // Handles arrive by non-const reference, so anything a listener writes reaches later listeners
    // and the stored handle, as the snapping test checks.
    void handleDragStarted(CurveEditor*, int id, CurveEditor::Handle& h) override
    {
        log.push_back(name + " dragStarted " + std::to_string(id) + " " + at(h));
    }
    void handleDragEnded(CurveEditor*, int id, CurveEditor::Handle& h) override
    {
        log.push_back(name + " dragEnded " + std::to_string(id) + " " + at(h));
    }
    void handlePositionChanged(CurveEditor*, int id, CurveEditor::Handle& h) override
    {
        log.push_back(name + " position " + std::to_string(id) + " " + at(h));
        // The entry is logged before onPosition runs, so a listener's own line shows the handle as
        // it was received.
        if (onPosition)
            onPosition(h);
    }
    void handleFocusChanged(CurveEditor*, int id) override
    {
        log.push_back(name + " focus " + std::to_string(id));
    }
    void handleDoubleClick(CurveEditor*, int id, CurveEditor::Handle& h) override
    {
        log.push_back(name + " doubleClick " + std::to_string(id) + " " + at(h));
    }
    void backGroundDoubleClick(CurveEditor*, const juce::Point<float>& p) override
    {
        log.push_back(name + " backgroundDoubleClick " + point(p));
    }
    void backGroundClick(CurveEditor*, const juce::Point<float>& p, const juce::ModifierKeys& mods) override
    {
        log.push_back(name + " backgroundClick " + point(p) + (mods.isShiftDown() ? " shift" : ""));
    }

    // Optional hook run on every position notification; while it is empty, position notifications
    // are only logged.
    std::function<void(CurveEditor::Handle&)> onPosition;

private:
    std::string name;
    Log& log;
};

// The display's own hooks, logged as "own ...".
class RecordingDisplay : public CurveEditor
{
public:
    explicit RecordingDisplay(Log& sharedLog) : log(sharedLog) {}

    void handleDragStarted(int id, Handle& h) override
    {
        log.push_back("own dragStarted " + std::to_string(id) + " " + at(h));
    }
    void handleDragEnded(int id, Handle& h) override
    {
        log.push_back("own dragEnded " + std::to_string(id) + " " + at(h));
    }
    void handlePositionChanged(int id, Handle& h) override
    {
        log.push_back("own position " + std::to_string(id) + " " + at(h));
    }
    void handleFocusChanged(int id) override { log.push_back("own focus " + std::to_string(id)); }
    void handleDoubleClick(int id, Handle& h) override
    {
        log.push_back("own doubleClick " + std::to_string(id) + " " + at(h));
    }
    void backGroundDoubleClick(const juce::Point<float>& p) override
    {
        log.push_back("own backgroundDoubleClick " + point(p));
    }
    // Modifiers are not logged here, so in expectations the " shift" suffix appears only on the
    // listener lines.
    void backGroundClick(const juce::Point<float>& p, const juce::ModifierKeys&) override
    {
        log.push_back("own backgroundClick " + point(p));
    }

private:
    Log& log;
};

// A 101 x 51 display (x = 100 nx + 1, y = 50 (1 - ny) + 1) with handle 1 at (0.5, 0.5), centre
// pixel (51, 26), and handle 2 at (0.2, 0.8), centre (21, 11), and two listeners: "first" added
// before "second".
struct CurveEditorMouse : ::testing::Test
{
    CurveEditorMouse()
    {
        display.setSize(101, 51);
        CurveEditor::Handle handle;
        // The same Handle value is reused, so handle 2 also has size 6; in a later test, (52,27),
        // one pixel off centre, still hits handle 1.
        handle.size = 6.0f;
        handle.x = 0.5f;
        handle.y = 0.5f;
        display.setHandle(1, handle);
        handle.x = 0.2f;
        handle.y = 0.8f;
        display.setHandle(2, handle);
        // Listeners are added first then second, yet every expected log shows second notified
        // before first.
        display.addListener(&first);
        display.addListener(&second);
    }

    // Press and drag wrap the keys with pressed(), while release passes the raw modifier bits;
    // clicks sets the event's click count.
    void press(juce::Point<int> p, int clicks = 1, int keys = 0)
    {
        display.mouseDown(event(display, p, pressed(keys), clicks));
    }
    void drag(juce::Point<int> p, int keys = 0) { display.mouseDrag(event(display, p, pressed(keys))); }
    void release(juce::Point<int> p, int clicks = 1, int keys = 0)
    {
        display.mouseUp(event(display, p, juce::ModifierKeys(keys), clicks));
    }
    void doubleClick(juce::Point<int> p, int clicks = 2)
    {
        display.mouseDoubleClick(event(display, p, juce::ModifierKeys(), clicks));
    }

    Log log;
    RecordingDisplay display{log};
    // The log is declared before display and the listeners because both bind a reference to it
    // while being constructed.
    RecordingListener first{"first", log}, second{"second", log};
};

// By the fixture's mapping, empty (80,40) reads as nx = 79/100 = 0.79 and ny = 1 - 39/50 = 0.22.
const juce::Point<int> onHandle1{51, 26}, onHandle2{21, 11}, empty{80, 40};
} // namespace

TEST_F(CurveEditorMouse, APressOnAHandleFocusesItAndStartsADragLatestListenerFirst)
{
    press(onHandle1);
    // On a press the display's own hooks receive only the focus change; drag start and position go
    // to the listeners alone.
    EXPECT_EQ(log, (Log{"own focus 1", "second focus 1", "first focus 1", "second dragStarted 1 0.50,0.50",
                        "first dragStarted 1 0.50,0.50", "second position 1 0.50,0.50",
                        "first position 1 0.50,0.50"}));
}

TEST_F(CurveEditorMouse, APressOnTheFocusedHandleSendsNoFocusChange)
{
    press(onHandle1);
    release(onHandle1);
    log.clear();
    press({52, 27}); // the same handle, off centre: it does not move yet
    EXPECT_EQ(log, (Log{"second dragStarted 1 0.50,0.50", "first dragStarted 1 0.50,0.50",
                        "second position 1 0.50,0.50", "first position 1 0.50,0.50"}));
}

TEST_F(CurveEditorMouse, APressOnEmptyAreaUnfocusesAndItsReleaseIsABackgroundClick)
{
    press(onHandle1);
    release(onHandle1);
    log.clear();
    press(empty);
    release(empty, 1, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(log, (Log{"own focus -1", "second focus -1", "first focus -1", "own backgroundClick 0.79,0.22",
                        "second backgroundClick 0.79,0.22 shift", "first backgroundClick 0.79,0.22 shift"}));
}

TEST_F(CurveEditorMouse, WhatAListenerDoesToTheHandleIsSeenByTheNextAndStored)
{
    // The most recently added listener is called first and snaps the handle.
    second.onPosition = [](CurveEditor::Handle& h) { h.y = 0.25f; };
    press(onHandle1);
    // Second sets y to 0.25 before first is called, so first logs 0.50,0.25.
    EXPECT_EQ(log.back(), "first position 1 0.50,0.25");
    EXPECT_EQ(display.getHandle(1).y, 0.25f);
}

TEST_F(CurveEditorMouse, DraggingMovesTheHandleToThePointerWithinTheDisplay)
{
    press(onHandle1);
    log.clear();
    // (31,36) maps to nx = 30/100 = 0.3 and ny = 1 - 35/50 = 0.3; unlike a press, a drag also
    // calls the display's own position hook.
    drag({31, 36});
    EXPECT_EQ(log,
              (Log{"own position 1 0.30,0.30", "second position 1 0.30,0.30", "first position 1 0.30,0.30"}));
    EXPECT_FLOAT_EQ(display.getHandle(1).x, 0.3f);
    EXPECT_FLOAT_EQ(display.getHandle(1).y, 0.3f);

    drag({-40, 500}); // far outside: held at the edges
    // (-40,500) gives nx = -0.41 and ny = 1 - 499/50, and both are held at 0.
    EXPECT_EQ(display.getHandle(1).x, 0.0f);
    EXPECT_EQ(display.getHandle(1).y, 0.0f);
    // (400,-30) lies past 1 on both axes, so both coordinates are held at 1.
    drag({400, -30});
    EXPECT_EQ(display.getHandle(1).x, 1.0f);
    EXPECT_EQ(display.getHandle(1).y, 1.0f);

    log.clear();
    release({400, -30}); // outside, but the pressed component gets the release
    // The end of the drag reaches the listeners only, with the clamped final position.
    EXPECT_EQ(log, (Log{"second dragEnded 1 1.00,1.00", "first dragEnded 1 1.00,1.00"}));
}

TEST_F(CurveEditorMouse, AltAndShiftAltLockOneCoordinateWhileDragging)
{
    struct Case
    {
        int keys;
        float x, y;
    };
    // Alt keeps x at 0.5 and moves only y, shift plus alt keeps y and moves only x, and shift or
    // ctrl alone moves both.
    const Case cases[] = {
        {0, 0.3f, 0.3f},
        {juce::ModifierKeys::shiftModifier, 0.3f, 0.3f},
        {juce::ModifierKeys::altModifier, 0.5f, 0.3f},
        {juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier, 0.3f, 0.5f},
        {juce::ModifierKeys::ctrlModifier, 0.3f, 0.3f},
    };
    for (const auto& c : cases)
    {
        // Failures name the modifier bits of the case that failed.
        SCOPED_TRACE(c.keys);
        // Resets the handle to the centre, because the previous case's drag moved it.
        auto handle = display.getHandle(1);
        handle.x = 0.5f;
        handle.y = 0.5f;
        display.setHandle(1, handle);
        press(onHandle1);
        drag({31, 36}, c.keys);
        release({31, 36});
        EXPECT_FLOAT_EQ(display.getHandle(1).x, c.x);
        EXPECT_FLOAT_EQ(display.getHandle(1).y, c.y);
    }
}

TEST_F(CurveEditorMouse, DraggingWithoutAPressedHandleDoesNothing)
{
    // The press on empty area grabs no handle, so the drag that follows finds nothing to move.
    press(empty);
    log.clear();
    drag(onHandle1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(display.getHandle(1).x, 0.5f);

    // After the pointer left the display the drag is over, even with the button still down.
    press(onHandle1);
    // Leaving at (200,20), outside the 101-pixel width, ends the drag that has been held since the
    // press.
    display.mouseExit(event(display, juce::Point<int>{200, 20}));
    log.clear();
    drag({31, 36});
    EXPECT_TRUE(log.empty());
}

TEST_F(CurveEditorMouse, PressingClearsTheSelectedFlag)
{
    auto handle = display.getHandle(2);
    handle.selected = true;
    display.setHandle(2, handle);
    press(onHandle2);
    EXPECT_FALSE(display.getHandle(2).selected);
}

TEST_F(CurveEditorMouse, ADoubleClickOnAHandleReportsBothClicksThenTheDoubleClick)
{
    // Each click is a full press and release; the second press, with clicks 2, repeats drag start
    // and end without another focus change. The double-click notification then reaches all three
    // recorders.
    press(onHandle2);
    release(onHandle2);
    press(onHandle2, 2);
    release(onHandle2, 2);
    doubleClick(onHandle2);
    EXPECT_EQ(
        log,
        (Log{"own focus 2", "second focus 2", "first focus 2", "second dragStarted 2 0.20,0.80",
             "first dragStarted 2 0.20,0.80", "second position 2 0.20,0.80", "first position 2 0.20,0.80",
             "second dragEnded 2 0.20,0.80", "first dragEnded 2 0.20,0.80", "second dragStarted 2 0.20,0.80",
             "first dragStarted 2 0.20,0.80", "second position 2 0.20,0.80", "first position 2 0.20,0.80",
             "second dragEnded 2 0.20,0.80", "first dragEnded 2 0.20,0.80", "own doubleClick 2 0.20,0.80",
             "second doubleClick 2 0.20,0.80", "first doubleClick 2 0.20,0.80"}));
}

TEST_F(CurveEditorMouse, TheSecondPressDecidesWhatWasDoubleClicked)
{
    press(onHandle1);
    release(onHandle1);
    // The second press lands on empty area and takes focus away from handle 1. The reported
    // 0.50,0.50 still comes from the double-click event at (51,26).
    press(empty, 2);
    release(empty, 2);
    log.clear();
    doubleClick(onHandle1); // the event's position does not count, the focus does
    EXPECT_EQ(log, (Log{"own backgroundDoubleClick 0.50,0.50", "second backgroundDoubleClick 0.50,0.50",
                        "first backgroundDoubleClick 0.50,0.50"}));
}

TEST_F(CurveEditorMouse, TheThirdClickOfATripleClickIsNoSecondDoubleClick)
{
    press(onHandle1);
    release(onHandle1);
    press(onHandle1, 2);
    release(onHandle1, 2);
    // The first double click goes through; only the later one with clicks 3 must stay silent.
    doubleClick(onHandle1);
    press(onHandle1, 3);
    release(onHandle1, 3);
    log.clear();
    doubleClick(onHandle1, 3);
    EXPECT_TRUE(log.empty());
}

TEST_F(CurveEditorMouse, HoverChangesOnlyWhileNoHandleIsDragged)
{
    // Observed through painting: the hovered handle is drawn brightened.
    auto colourAt = [this](juce::Point<int> p)
    { return display.createComponentSnapshot(display.getLocalBounds()).getPixelAt(p.x, p.y); };
    // colourAt takes a fresh snapshot on every call, so every reading reflects the current hover
    // state.
    auto handle = display.getHandle(1);
    handle.colour = juce::Colour(0xff404040);
    handle.rotation = 0;
    display.setHandle(1, handle);
    const auto normal = colourAt(onHandle1);

    // Handle 2 is held pressed, so moving over handle 1 must not brighten it.
    press(onHandle2);
    display.mouseMove(event(display, onHandle1));
    EXPECT_EQ(colourAt(onHandle1), normal);
    release(onHandle2);
    // After the release, the same move brightens handle 1.
    display.mouseMove(event(display, onHandle1));
    EXPECT_NE(colourAt(onHandle1), normal);
}

TEST_F(CurveEditorMouse, ListenersAreRegisteredOnce)
{
    // Adding first a second time and adding a null pointer change nothing: each listener hears the
    // focus change once.
    display.addListener(&first);
    display.addListener(nullptr);
    press(onHandle1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "first focus 1"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "second focus 1"), 1);
}
