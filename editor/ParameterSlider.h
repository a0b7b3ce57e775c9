#pragma once

#include "engine/Processor/BaseAudioProcessor.h"
#include "processor/BasePluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A slider bound to one engine parameter. It takes range, step, value and double-click default
// from the parameter, writes every change straight to the engine and tells the host, and brackets
// mouse drags with the host's change gestures. Fine mode: while Ctrl, Alt or Command is held,
// dragging moves the value by a quarter step per pixel and each wheel notch by exactly one step,
// at most once every 50 ms.
//
// Unbound (before attachParameter) it writes nothing and starts no gestures. It keeps plain
// pointers: its owner never outlives the processor and the engine.
//
// Thread contract: message thread only.
class ParameterSlider : public juce::Slider
{
public:
    explicit ParameterSlider(const juce::String& name);

    // Binds the slider to the engine parameter and reads its range, step, default and current
    // value without writing anything back. An id without a public parameter keeps the slider's
    // range and value but still writes to the engine. notify is handed to the engine's writes.
    void attachParameter(BasePlugInProcessor* processor, vesk::audio::BaseAudioProcessor* engine,
                         int parameterId, bool notify);

    // Public index of the bound parameter; -1 when it has none.
    int getPublicParameterIndex() const { return publicParameterIndex; }

    void valueChanged() override;
    void startedDragging() override;
    void stoppedDragging() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

protected:
    // Time source of the fine-step pacing, in milliseconds; overridable so that the pacing can be
    // checked without waiting.
    virtual double getCurrentTimeMs() const;

private:
    static bool isFineMode(const juce::ModifierKeys& modifiers);
    // Whether more than the fine-step interval has passed since the last step; never true twice
    // within 50 ms.
    bool isFineStepDue() const;

    BasePlugInProcessor* plugInProcessor = nullptr;
    vesk::audio::BaseAudioProcessor* baseProcessor = nullptr;
    int publicParameterIndex = -1;
    int parameterId = -1;
    bool notify = true;
    float fineStep = 1.0f;
    juce::Point<int> lastMousePosition;
    double lastFineStepTime = 0.0; // milliseconds of the high-resolution counter
    bool fineWheelActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParameterSlider)
};
