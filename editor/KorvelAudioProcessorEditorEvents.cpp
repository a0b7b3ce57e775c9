// The product editor's reactions: parameter changes, slider and button events, handle drags,
// host highlights and the timer that refreshes the controls and the histogram curves.
#include "editor/KorvelAudioProcessorEditor.h"

#include "engine/Signals/MathEx.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace
{
using vesk::audio::Korvelper;

// Line thickness passed to both histogram curves.
constexpr float curveThickness = 1.5f;
// Histogram bins at or below this share sit on the bottom of the display, five decades down.
constexpr float lowestShownDensity = 1.0e-5f;

// Maps a histogram bin onto the display: 1 at the top, lowestShownDensity or less at the bottom.
float displayLevel(float density)
{
    // Example: density 0.01 gives log10 -2, then -0.4 + 1 = 0.6. Density 1e-7, zero or a negative
    // value is clamped to 1e-5 and gives 0.
    return std::log10(std::max(lowestShownDensity, density)) / 5.0f + 1.0f;
}

bool hasSamples(const vesk::audio::Signal32& signal)
{
    // A signal counts only with a buffer, at least one channel and at least one sample.
    return signal.data != nullptr && signal.numChannels > 0 && signal.numSamples > 0;
}

float firstChannelMaximum(const vesk::audio::Signal32& signal)
{
    const auto levels = signal.getMaxLevels();
    // Only channel 0's maximum is used, and 0 when there are no levels.
    return levels.empty() ? 0.0f : levels.front();
}
} // namespace

float KorvelAudioProcessorEditor::handleXForThreshold(int handleId, double thresholdDb) const
{
    const float amplitude = vesk::MathEx::fromDecibel(static_cast<float>(thresholdDb));
    // The threshold's amplitude is mirrored around the centre. For example, an amplitude of 0.5
    // puts the upper handle at 0.75 and the lower at 0.25, and an amplitude of 1 puts them at the
    // edges 1 and 0.
    return handleId == lowerHandleId ? 0.5f - 0.5f * amplitude : 0.5f + 0.5f * amplitude;
}

void KorvelAudioProcessorEditor::placeHandle(int handleId, const juce::Slider& slider)
{
    auto handle = histogramCurveEditor->getHandle(handleId);
    handle.x = handleXForThreshold(handleId, slider.getValue());
    histogramCurveEditor->setHandle(handleId, handle);
}

void KorvelAudioProcessorEditor::updateParameterControls()
{
    // Binding needs both engine and processor; the handles follow the sliders in either case.
    if (engine != nullptr && plugInProcessor != nullptr)
    {
        upperThresholdSlider->attachParameter(plugInProcessor, engine, Korvelper::upperThresholdId, true);
        lowerThresholdSlider->attachParameter(plugInProcessor, engine, Korvelper::lowerThresholdId, true);
        inputGainSlider->attachParameter(plugInProcessor, engine, Korvelper::inputGainId, true);
        outputGainSlider->attachParameter(plugInProcessor, engine, Korvelper::outputGainId, true);
        qualitySlider->attachParameter(plugInProcessor, engine, Korvelper::qualityFactorId, true);
        // The link flag is stored as a float, where above 0.5 counts as on. dontSendNotification
        // keeps buttonClicked from running, so no undo state is recorded and nothing is written
        // back.
        linkToggle->setToggleState(engine->getParameterValue(Korvelper::linkThresholdsId) > 0.5f,
                                   juce::dontSendNotification);
    }
    placeHandle(upperHandleId, *upperThresholdSlider);
    placeHandle(lowerHandleId, *lowerThresholdSlider);
    histogramCurveEditor->repaint();
    header->updatePresetName();
}

void KorvelAudioProcessorEditor::parameterChanged(int)
{
    // The flag is atomic, so the audio thread may set it. Several changes before a tick collapse
    // into one refresh.
    parametersDirty = true;
}

void KorvelAudioProcessorEditor::sliderDragStarted(juce::Slider*)
{
    if (plugInProcessor != nullptr)
        plugInProcessor->addUndoState();
}

void KorvelAudioProcessorEditor::sliderValueChanged(juce::Slider* slider)
{
    if (slider == upperThresholdSlider.get())
    {
        if (linkToggle->getToggleState())
            lowerThresholdSlider->setValue(upperThresholdSlider->getValue(), juce::sendNotificationAsync);
        placeHandle(upperHandleId, *upperThresholdSlider);
        histogramCurveEditor->repaint();
    }
    else if (slider == lowerThresholdSlider.get())
    {
        if (linkToggle->getToggleState())
            upperThresholdSlider->setValue(lowerThresholdSlider->getValue(), juce::sendNotificationAsync);
        placeHandle(lowerHandleId, *lowerThresholdSlider);
        histogramCurveEditor->repaint();
    }
    // The other sliders write their engine parameters themselves.
}

void KorvelAudioProcessorEditor::buttonClicked(juce::Button* button)
{
    // Every button press records the undo state before any change.
    if (plugInProcessor != nullptr)
        plugInProcessor->addUndoState();

    if (button == linkToggle.get())
    {
        const bool linked = linkToggle->getToggleState();
        if (engine != nullptr)
            engine->setParameterValue(Korvelper::linkThresholdsId, linked ? 1.0f : 0.0f, true);
        // The processor is told separately so the host hears of the change; linking then copies
        // the upper threshold onto the lower.
        if (plugInProcessor != nullptr)
            plugInProcessor->notifyInternalParameterChange(Korvelper::linkThresholdsId);
        if (linked)
            lowerThresholdSlider->setValue(upperThresholdSlider->getValue(), juce::sendNotificationAsync);
    }
    else if (button == detectButton.get())
    {
        // The detected values reach the sliders without notification: the host is not told.
        if (engine != nullptr)
        {
            try
            {
                engine->detectThresholds();
            }
            catch (const std::exception&)
            {
                // A failed detection leaves the thresholds as they were.
            }
        }
        // Rebinding pulls the engine's thresholds into the sliders without notification, whether
        // detection worked or not.
        updateParameterControls();
    }
}

void KorvelAudioProcessorEditor::handleDragStarted(CurveEditor*, int, CurveEditor::Handle&)
{
    if (plugInProcessor != nullptr)
        plugInProcessor->addUndoState();
}

void KorvelAudioProcessorEditor::handlePositionChanged(CurveEditor*, int id, CurveEditor::Handle& handle)
{
    const bool upper = id == upperHandleId;
    // The handle stays pinned to the top however it is dragged.
    handle.y = 1.0f;
    // Each handle stays on its own half; NaN fails both tests and lands in the centre too.
    if (upper ? !(handle.x > 0.5f) : !(handle.x < 0.5f))
        handle.x = 0.5f;

    // Without an engine these defaults apply. upperMinimum is the floor for toDecibel, so a handle
    // at the centre, amplitude 0, gives that minimum instead of an unbounded value before clamping
    // to the handle's own range.
    float minimum = -48.0f;
    float maximum = 0.0f;
    float upperMinimum = minimum;
    if (engine != nullptr)
    {
        float upperMaximum = 0.0f;
        engine->getParameterRange(Korvelper::upperThresholdId, upperMinimum, upperMaximum);
        engine->getParameterRange(upper ? Korvelper::upperThresholdId : Korvelper::lowerThresholdId, minimum,
                                  maximum);
    }
    const float threshold = juce::jlimit(
        minimum, maximum, vesk::MathEx::toDecibel(std::abs(2.0f * handle.x - 1.0f), upperMinimum));
    // The handle snaps back to where the clamped threshold lies, so it never rests beyond the
    // parameter's range.
    handle.x = handleXForThreshold(upper ? upperHandleId : lowerHandleId, threshold);

    const bool linked = linkToggle->getToggleState();
    // When linked, a drag of either handle moves both sliders to the same threshold.
    if (upper || linked)
        upperThresholdSlider->setValue(threshold, juce::sendNotificationAsync);
    if (!upper || linked)
        lowerThresholdSlider->setValue(threshold, juce::sendNotificationAsync);
}

void KorvelAudioProcessorEditor::handleDoubleClick(CurveEditor*, int id, CurveEditor::Handle&)
{
    // The controls follow when the processor next reports the change.
    if (plugInProcessor == nullptr)
        return;
    if (id == upperHandleId)
        plugInProcessor->resetParameter(Korvelper::upperThresholdId, true);
    else if (id == lowerHandleId)
        plugInProcessor->resetParameter(Korvelper::lowerThresholdId, true);
}

void KorvelAudioProcessorEditor::backGroundDoubleClick(CurveEditor*, const juce::Point<float>&)
{
    if (plugInProcessor == nullptr)
        return;
    plugInProcessor->resetParameter(Korvelper::upperThresholdId, true);
    plugInProcessor->resetParameter(Korvelper::lowerThresholdId, true);
}

juce::Component* KorvelAudioProcessorEditor::controlForParameter(int id, int& colourId) const
{
    // Output gain and quality map to no control, so a highlight for them is ignored.
    switch (id)
    {
    case Korvelper::upperThresholdId:
        colourId = juce::Slider::rotarySliderFillColourId;
        return upperThresholdSlider.get();
    case Korvelper::lowerThresholdId:
        colourId = juce::Slider::rotarySliderFillColourId;
        return lowerThresholdSlider.get();
    case Korvelper::linkThresholdsId:
        colourId = juce::ToggleButton::textColourId;
        return linkToggle.get();
    case Korvelper::inputGainId:
        colourId = juce::Slider::rotarySliderFillColourId;
        return inputGainSlider.get();
    default:
        return nullptr;
    }
}

void KorvelAudioProcessorEditor::setControlHighlight(ParameterControlHighlightInfo info)
{
    if (plugInProcessor == nullptr)
        return;
    int colourId = 0;
    auto* control =
        controlForParameter(plugInProcessor->getInternalParameterId(info.parameterIndex), colourId);
    if (control == nullptr || currentTheme == nullptr)
        return;
    // When the highlight ends, the theme's own colour is restored.
    control->setColour(colourId,
                       info.isHighlighted ? info.suggestedColour : currentTheme->findColour(colourId));
}

void KorvelAudioProcessorEditor::timerCallback()
{
    const int numInputChannels = plugInProcessor != nullptr ? plugInProcessor->getTotalNumInputChannels() : 0;
    // exchange clears the flag in the same step it reads it, so a change signalled during the
    // refresh raises it again for the next tick.
    if (parametersDirty.exchange(false))
        updateParameterControls();
    if (engine == nullptr)
        return;
    // Nothing may escape into the host's message loop: a tick that fails keeps the curves shown.
    try
    {
        updateHistogramCurves(numInputChannels);
    }
    catch (const std::exception&)
    {
    }
}

void KorvelAudioProcessorEditor::updateHistogramCurves(int numInputChannels)
{

    vesk::audio::Signal32 input;
    vesk::audio::Signal32 output;
    engine->getHistograms(input, output);
    // With no data, no input channels or silent histograms, the curves shown last stay on the
    // display.
    if (!hasSamples(input) || !hasSamples(output) || numInputChannels <= 0)
        return;
    if (std::max(firstChannelMaximum(input), firstChannelMaximum(output)) <= 0.0f)
        return;

    // Both histograms have the same length from this engine; should they ever differ, only the
    // bins both hold are shown, never one beyond the shorter.
    const int n = std::min(input.numSamples, output.numSamples);
    // Only channel 0 of each histogram is drawn.
    const float* in = input.getReadChannelPtr(0);
    const float* out = output.getReadChannelPtr(0);
    inputLevels.resize(n);
    outputLevels.resize(n);
    for (int i = 0; i < n; ++i)
    {
        inputLevels.set(i, displayLevel(in[i]));
        outputLevels.set(i, displayLevel(out[i]));
    }
    showHistogramCurves();
}

void KorvelAudioProcessorEditor::showHistogramCurves()
{
    // Nothing is drawn until levels have been read at least once.
    if (inputLevels.isEmpty())
        return;
    // The output curve is painted over the input curve (ascending ids).
    histogramCurveEditor->setCurve(inputCurveId, Curve(inputLevels, findColour(inputCurveColourId),
                                                       juce::Colours::transparentBlack, curveThickness));
    histogramCurveEditor->setCurve(outputCurveId, Curve(outputLevels, findColour(outputCurveColourId),
                                                        juce::Colours::transparentBlack, curveThickness));
    histogramCurveEditor->repaint();
}
