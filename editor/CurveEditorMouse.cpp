#include "editor/CurveEditor.h"

// How the display answers the mouse. Own hooks are called before the listeners; receivers of one
// handle copy see the changes made by those before them.

void CurveEditor::callListeners(const std::function<void(Listener&)>& callback)
{
    // GCC mistakes the list's iterator registration for a dangling pointer; it is removed before
    // call returns.
    // clang-format off
#if defined(__GNUC__) && !defined(__clang__)
    _Pragma("GCC diagnostic push")
    _Pragma("GCC diagnostic ignored \"-Wdangling-pointer\"")
#endif
    listeners.call(callback);
#if defined(__GNUC__) && !defined(__clang__)
    _Pragma("GCC diagnostic pop")
#endif
    // clang-format on
}

void CurveEditor::mouseDown(const juce::MouseEvent& e)
{
    const int hit = getHandleFromPoint(e.getPosition());
    if (hit != focusedHandleId)
    {
        focusedHandleId = hit;
        handleFocusChanged(hit);
        callListeners([this, hit](Listener& l) { l.handleFocusChanged(this, hit); });
    }
    if (hit < 0)
        return;

    mouseMode = MouseMode::draggingHandle;
    Handle handle = getHandle(hit);
    handle.selected = false;
    callListeners([this, hit, &handle](Listener& l) { l.handleDragStarted(this, hit, handle); });
    callListeners([this, hit, &handle](Listener& l) { l.handlePositionChanged(this, hit, handle); });
    setHandle(hit, handle);
    setMouseCursor(juce::MouseCursor::NormalCursor);
    repaint();
}

void CurveEditor::mouseDrag(const juce::MouseEvent& e)
{
    if (focusedHandleId < 0 || mouseMode != MouseMode::draggingHandle)
        return;

    const int id = focusedHandleId;
    Handle handle = getHandle(id);
    const juce::Point<float> point = toNormalised(e.getPosition());
    // Alt keeps x, Shift+Alt keeps y.
    const bool alt = e.mods.isAltDown(), shift = e.mods.isShiftDown();
    if (!(alt && !shift))
        handle.x = point.x;
    if (!(alt && shift))
        handle.y = point.y;

    handlePositionChanged(id, handle);
    callListeners([this, id, &handle](Listener& l) { l.handlePositionChanged(this, id, handle); });
    setHandle(id, handle);
    repaint();
}

void CurveEditor::mouseUp(const juce::MouseEvent& e)
{
    if (focusedHandleId >= 0)
    {
        const int id = focusedHandleId;
        Handle handle = getHandle(id);
        callListeners([this, id, &handle](Listener& l) { l.handleDragEnded(this, id, handle); });
        repaint();
    }
    else
    {
        const juce::Point<float> point = toNormalised(e.getPosition());
        const juce::ModifierKeys modifiers = e.mods;
        backGroundClick(point, modifiers);
        callListeners([this, &point, &modifiers](Listener& l) { l.backGroundClick(this, point, modifiers); });
    }

    if (mouseMode != MouseMode::idle)
    {
        mouseMode = MouseMode::idle;
        repaint();
    }
}

void CurveEditor::mouseDoubleClick(const juce::MouseEvent& e)
{
    // The third click of a triple click is not a second double-click.
    if (e.getNumberOfClicks() > 2)
        return;

    // The second press has already focused whatever lies under the pointer.
    if (focusedHandleId >= 0)
    {
        const int id = focusedHandleId;
        Handle handle = getHandle(id);
        handleDoubleClick(id, handle);
        callListeners([this, id, &handle](Listener& l) { l.handleDoubleClick(this, id, handle); });
    }
    else
    {
        const juce::Point<float> point = toNormalised(e.getPosition());
        backGroundDoubleClick(point);
        callListeners([this, &point](Listener& l) { l.backGroundDoubleClick(this, point); });
    }
}

void CurveEditor::mouseMove(const juce::MouseEvent& e)
{
    if (mouseMode != MouseMode::idle)
        return;
    const int hit = getHandleFromPoint(e.getPosition());
    if (hit != hoverHandleId)
    {
        hoverHandleId = hit;
        repaint();
    }
    setMouseCursor(juce::MouseCursor::NormalCursor);
    repaint();
}

void CurveEditor::mouseEnter(const juce::MouseEvent&) {}

void CurveEditor::mouseExit(const juce::MouseEvent&)
{
    // The handle last under the pointer stays brightened until the pointer comes back.
    mouseMode = MouseMode::idle;
    repaint();
}

void CurveEditor::modifierKeysChanged(const juce::ModifierKeys&)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
    repaint();
}

void CurveEditor::focusGained(FocusChangeType) {}
void CurveEditor::focusLost(FocusChangeType) {}
