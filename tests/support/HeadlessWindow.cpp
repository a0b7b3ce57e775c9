/*
 * Gives HeadlessWindow a window peer that keeps its bounds in memory, draws nothing and always
 * reports itself focused, so the framework's desktop machinery can run without a display. The
 * first call to focus, hover, press or release puts the window on the desktop, which is when
 * createNewPeer supplies a HeadlessPeer. Later calls reuse that peer. focus works through the
 * component's own keyboard-focus calls, and the mouse actions go through sendMouse, which feeds
 * events to the peer with rising timestamps. press and release share the stored mouse position, so
 * release lets go wherever the last hover or press left the pointer.
 */
#include "tests/support/HeadlessWindow.h"

namespace
{
// A window peer that is always focused, never minimised and paints nothing.
class HeadlessPeer : public juce::ComponentPeer
{
public:
    HeadlessPeer(juce::Component& owner, int flags) : juce::ComponentPeer(owner, flags) {}

    void* getNativeHandle() const override { return nullptr; }
    void setVisible(bool) override {}
    void setTitle(const juce::String&) override {}
    void setBounds(const juce::Rectangle<int>& newBounds, bool) override { bounds = newBounds; }
    juce::Rectangle<int> getBounds() const override { return bounds; }
    // The bounds' position is the peer's origin on the desktop, so local-to-global adds it and
    // global-to-local subtracts it. With bounds at (0, 0), both leave a point unchanged.
    juce::Point<float> localToGlobal(juce::Point<float> p) override
    {
        return p + bounds.getPosition().toFloat();
    }
    juce::Point<float> globalToLocal(juce::Point<float> p) override
    {
        return p - bounds.getPosition().toFloat();
    }
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;
    void setMinimised(bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen(bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon(const juce::Image&) override {}
    // Hit-testing uses peer-local coordinates, hence the bounds moved to the origin. A 100 x 24
    // peer contains (99, 23) but not (100, 0).
    bool contains(juce::Point<int> p, bool) const override { return bounds.withZeroOrigin().contains(p); }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop(bool) override { return true; }
    void toFront(bool) override {}
    void toBehind(juce::ComponentPeer*) override {}
    // Reporting focus always lets a child's grabKeyboardFocus in focus() succeed, though no real
    // window ever gets focus.
    bool isFocused() const override { return true; }
    void grabFocus() override {}
    void repaint(const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha(float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {"Software Renderer"}; }
    void textInputRequired(juce::Point<int>, juce::TextInputTarget&) override {}

private:
    juce::Rectangle<int> bounds;
};
} // namespace

HeadlessWindow::HeadlessWindow() = default;

HeadlessWindow::~HeadlessWindow()
{
    // Only a window that focus or a mouse call has put on the desktop has a peer to remove.
    if (isOnDesktop())
        removeFromDesktop();
}

// Called by addToDesktop. The style flags pass on to the peer, and the native-window argument is
// ignored.
juce::ComponentPeer* HeadlessWindow::createNewPeer(int styleFlags, void*)
{
    return new HeadlessPeer(*this, styleFlags);
}

bool HeadlessWindow::focus(juce::Component& child)
{
    // The first call creates the peer through createNewPeer; later calls find the window already
    // on the desktop.
    if (!isOnDesktop())
        addToDesktop(0);
    setVisible(true);
    // The child is made to want focus before grabbing it. The answer asks about the child itself,
    // not its descendants (false).
    child.setWantsKeyboardFocus(true);
    child.grabKeyboardFocus();
    return child.hasKeyboardFocus(false);
}

void HeadlessWindow::sendMouse(juce::Point<float> position, juce::ModifierKeys modifiers)
{
    if (!isOnDesktop())
        addToDesktop(0);
    setVisible(true);
    // Stored so that press and release act at the last position moved to.
    mousePosition = position;
    // eventTime += 100 yields the new value, so the first event carries 100 and the second 200,
    // and event times strictly increase.
    if (auto* peer = getPeer())
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, modifiers,
                               juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, eventTime += 100);
}

void HeadlessWindow::hover(juce::Component* child)
{
    // The child's centre in window coordinates: a 24 x 24 child at (76, 0) gives (88, 12). With
    // nullptr the pointer goes to (-10, -10), outside the window, so no child is under it.
    const auto position = child != nullptr
                              ? getLocalPoint(child, child->getLocalBounds().getCentre()).toFloat()
                              : juce::Point<float>(-10.0f, -10.0f);
    sendMouse(position, juce::ModifierKeys());
}

void HeadlessWindow::press(juce::Component& child)
{
    hover(&child);
    // The move from hover goes out before the button-down at the same point, as with a real mouse.
    sendMouse(mousePosition, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
}

void HeadlessWindow::release()
{
    // No modifiers means no button held, so the peer sees the button come up at the last position.
    sendMouse(mousePosition, juce::ModifierKeys());
}
