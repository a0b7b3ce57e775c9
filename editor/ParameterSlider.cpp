#include "editor/ParameterSlider.h"

#include <exception>

namespace
{
// Fine mode takes at most one step per interval, so that steps stay countable at any mouse speed.
constexpr double fineStepIntervalMs = 50.0;
// Fraction of a step that one pixel of fine dragging moves.
constexpr double fineDragStepsPerPixel = 0.25;
} // namespace

ParameterSlider::ParameterSlider(const juce::String& name) : juce::Slider(name) {}

void ParameterSlider::attachParameter(BasePlugInProcessor* processor, vesk::audio::BaseAudioProcessor* engine,
                                      int id, bool notifyEngine)
{
    plugInProcessor = processor;
    baseProcessor = engine;
    parameterId = id;
    notify = notifyEngine;

    if (processor == nullptr)
    {
        publicParameterIndex = -1;
        return;
    }
    publicParameterIndex = processor->findPublicParameterIndex(id);
    const auto* description = processor->findPublicParameter(id);
    if (description == nullptr || engine == nullptr)
        return;

    try
    {
        float minimum = 0.0f, maximum = 0.0f;
        engine->getParameterRange(id, minimum, maximum);
        const float value = engine->getParameterValue(id);
        // The framework's slider needs a non-empty range and a non-negative interval.
        if (!(maximum > minimum) || !(description->step >= 0.0f))
            return;
        setRange(minimum, maximum, description->step);
        setValue(value, juce::dontSendNotification);
        // No single-click modifier: Alt and Command belong to fine mode.
        setDoubleClickReturnValue(true, description->defaultValue, juce::ModifierKeys());
        fineStep = description->step;
    }
    catch (const std::exception&)
    {
        // An engine that does not know the id leaves the slider as it was.
    }
}

void ParameterSlider::valueChanged()
{
    if (plugInProcessor == nullptr || baseProcessor == nullptr)
        return;
    try
    {
        baseProcessor->setParameterValue(parameterId, static_cast<float>(getValue()), notify);
    }
    catch (const std::exception&)
    {
        return; // an id the engine does not know: nothing was written, nothing to tell
    }
    plugInProcessor->notifyInternalParameterChange(parameterId);
}

void ParameterSlider::startedDragging()
{
    if (plugInProcessor == nullptr)
        return;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    plugInProcessor->beginParameterChangeGesture(publicParameterIndex);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void ParameterSlider::stoppedDragging()
{
    if (plugInProcessor == nullptr)
        return;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    plugInProcessor->endParameterChangeGesture(publicParameterIndex);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void ParameterSlider::mouseDown(const juce::MouseEvent& e)
{
    juce::Slider::mouseDown(e);
    lastMousePosition = e.getPosition();
    lastFineStepTime = getCurrentTimeMs();
}

void ParameterSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (!isFineMode(e.mods))
    {
        juce::Slider::mouseDrag(e);
        return;
    }
    // Like the framework's own handling, a disabled slider does not move.
    if (!isEnabled())
        return;
    // Events within the interval are dropped whole; the next accepted one measures from the last
    // accepted position, so no movement is lost.
    if (!isFineStepDue())
        return;

    const bool alongX = getSliderStyle() == juce::Slider::RotaryHorizontalDrag || isHorizontal();
    const float distance = alongX ? e.position.x - static_cast<float>(lastMousePosition.x)
                                  : static_cast<float>(lastMousePosition.y) - e.position.y;
    const double change = static_cast<double>(distance * fineStep) * fineDragStepsPerPixel;
    setValue(getValue() + change, juce::sendNotificationSync);

    lastMousePosition = e.getPosition();
    lastFineStepTime = getCurrentTimeMs();
}

void ParameterSlider::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!isFineMode(e.mods))
    {
        // Momentum that follows a fine movement must not turn into coarse steps once the key is
        // let go.
        if (wheel.isInertial && fineWheelActive)
            return;
        if (!wheel.isInertial)
            fineWheelActive = false;
        juce::Slider::mouseWheelMove(e, wheel);
        return;
    }

    fineWheelActive = true;
    if (!isEnabled() || !isFineStepDue())
        return;
    if (!wheel.isInertial)
    {
        const float direction = wheel.deltaY >= 0.0f ? 1.0f : -1.0f;
        const float reversal = wheel.isReversed ? -1.0f : 1.0f;
        setValue(getValue() + static_cast<double>(fineStep * direction * reversal),
                 juce::sendNotificationSync);
    }
    lastFineStepTime = getCurrentTimeMs();
}

double ParameterSlider::getCurrentTimeMs() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

bool ParameterSlider::isFineMode(const juce::ModifierKeys& modifiers)
{
    return modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown();
}

bool ParameterSlider::isFineStepDue() const
{
    return getCurrentTimeMs() - lastFineStepTime > fineStepIntervalMs;
}
