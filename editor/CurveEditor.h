#pragma once

#include "editor/Axis.h"
#include "editor/Curve.h"
#include "themes/BaseTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

// A display of curves and draggable handles over the grid of two attached axes. Everything it
// shows is in normalised coordinates: x from 0 (left) to 1 (right), y from 0 (bottom) to 1 (top).
// Curves and handles are kept by integer id; the owner replaces them at will (there is no
// removal). Pressing a handle focuses it, dragging moves it (Alt keeps x, Shift+Alt keeps y);
// observers hear of presses, drags, releases and double-clicks, and may change the handle they
// are given, which the display then stores.
//
// Pixel mapping, w and h being the size in pixels: X(nx) = clamp(nx, -2, 2) * (w - 1) + 1 and
// Y(ny) = (1 - clamp(ny, -2, 2)) * (h - 1) + 1, so 0 and 1 map to the first and last pixel rows and
// columns, and a mouse position maps back to the normalised point limited to [0, 1]. NaN is drawn
// and hit-tested as 0; a handle of infinite or NaN size is neither drawn nor hit.
//
// Thread contract: setCurve may be called from any thread (curves are guarded by a lock held while
// painting); everything else, including the listeners' calls, is on the message thread.
class CurveEditor : public juce::Component
{
public:
    enum ColourIds
    {
        backgroundColourId = BaseTheme::curveBackgroundColourId,
        outlineColourId = BaseTheme::curveOutlineColourId,
        gridColourId = BaseTheme::curveGridColourId,
        handleTextColourId = BaseTheme::curveHandleTextColourId
    };

    // Handle shape codes; any other code draws nothing (the handle can still be hit).
    enum HandleShape
    {
        noShape = 0,
        circle = 1,
        square = 2,
        triangle = 3, // points downwards before rotation
        tee = 4
    };

    // Guide-line bits of Handle::flags; other bits are ignored.
    enum HandleFlags
    {
        drawHorizontalLine = 0x1, // a full-width line through the handle
        drawVerticalLine = 0x10   // a full-height line through the handle
    };

    enum class MouseMode
    {
        idle = 0,
        draggingHandle = 1
    };

    struct Handle
    {
        float x = 0.0f;
        float y = 0.0f;
        // The unit shape is scaled by this many pixels; the hit box reaches size pixels from the
        // centre each way (twice the drawn radius).
        float size = 0.0f;
        int shape = circle;
        int rotation = 2;                           // quarter turns
        juce::Colour colour = juce::Colours::black; // fill and guide lines
        int flags = 0;
        juce::String label;    // drawn centred on the handle
        bool selected = false; // drawn with a white outline
        bool selectable = false;

        // The unit shape (centre at the origin, y downwards) rotated by `rotation` quarter turns.
        juce::Path getPath() const;
    };

    // Observer of the user's actions. Called on the message thread, most recently added first;
    // every operation has an empty default.
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // A handle has been pressed.
        virtual void handleDragStarted(CurveEditor*, int /*handleId*/, Handle&) {}
        // The button has been released after a press on a handle.
        virtual void handleDragEnded(CurveEditor*, int /*handleId*/, Handle&) {}
        // A handle is being moved; what the listeners leave in the handle is stored.
        virtual void handlePositionChanged(CurveEditor*, int /*handleId*/, Handle&) {}
        // The focused handle changed; -1 means none.
        virtual void handleFocusChanged(CurveEditor*, int /*handleId*/) {}
        virtual void handleDoubleClick(CurveEditor*, int /*handleId*/, Handle&) {}
        // Empty area double-clicked, at a normalised point.
        virtual void backGroundDoubleClick(CurveEditor*, const juce::Point<float>&) {}
        // A press on empty area has been released, at a normalised point.
        virtual void backGroundClick(CurveEditor*, const juce::Point<float>&, const juce::ModifierKeys&) {}
        // A text describing a normalised point; empty by default.
        virtual void getCursorInfoFromPoint(CurveEditor*, const juce::Point<float>&, juce::String& info)
        {
            info = {};
        }
    };

    // An empty display of 320 x 200 pixels.
    CurveEditor();
    ~CurveEditor() override;

    // Stores a copy, replacing any curve with that id. Any thread; does not repaint.
    void setCurve(int id, const Curve& curve);
    // Stores a copy, replacing any handle with that id. Message thread; does not repaint.
    void setHandle(int id, const Handle& handle);
    // A copy of the stored handle, or a default handle when the id was never set.
    Handle getHandle(int id) const;

    // The axes whose marker positions give the grid lines. Not owned: an attached axis must live
    // as long as the display can paint.
    void attachHorizontalAxis(Axis* axis);
    void attachVerticalAxis(Axis* axis);

    // Ignores null and a listener already registered. There is no removal: a listener must
    // outlive the display.
    void addListener(Listener* listener);

    // The handle whose hit box holds the point (pixels), nearest centre first; -1 for none.
    int getHandleFromPoint(const juce::Point<int>& p) const;

    void paint(juce::Graphics& g) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void modifierKeysChanged(const juce::ModifierKeys& modifiers) override;
    void focusGained(FocusChangeType cause) override;
    void focusLost(FocusChangeType cause) override;

    // Hooks for a subclass, called before the listeners with the same arguments (without the
    // display); all do nothing by default.
    virtual void handleDragStarted(int handleId, Handle& handle);
    virtual void handleDragEnded(int handleId, Handle& handle);
    virtual void handlePositionChanged(int handleId, Handle& handle);
    virtual void handleFocusChanged(int handleId);
    virtual void handleDoubleClick(int handleId, Handle& handle);
    virtual void backGroundDoubleClick(const juce::Point<float>& point);
    virtual void backGroundClick(const juce::Point<float>& point, const juce::ModifierKeys& modifiers);
    virtual void getCursorInfoFromPoint(const juce::Point<float>& point, juce::String& info);

private:
    float toPixelX(float nx) const;
    float toPixelY(float ny) const;
    juce::Point<float> toNormalised(juce::Point<int> position) const;
    // Calls every listener, the most recently added first.
    void callListeners(const std::function<void(Listener&)>& callback);

    void paintGrid(juce::Graphics& g) const;
    void paintGuideLines(juce::Graphics& g) const;
    void paintCurves(juce::Graphics& g);
    void paintHandles(juce::Graphics& g) const;
    void paintShadow(juce::Graphics& g);

    juce::ListenerList<Listener> listeners;
    // Optional only because the map needs default-constructible values; every stored entry holds
    // a curve.
    juce::HashMap<int, std::optional<Curve>> curves;
    juce::CriticalSection curvesLock;
    juce::HashMap<int, Handle> handles;
    int focusedHandleId = -1;
    int hoverHandleId = -1;
    MouseMode mouseMode = MouseMode::idle;
    Axis* horizontalAxis = nullptr;
    Axis* verticalAxis = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CurveEditor)
};
