#pragma once

#include "editor/Axis.h"
#include "editor/BasePluginEditor.h"
#include "editor/CurveEditor.h"
#include "editor/ParameterSlider.h"
#include "editor/PlugInEditorHeader.h"
#include "engine/Korvelper/Korvelper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

// The plug-in's window: the header bar; a group with the two threshold sliders, the link toggle
// and the detect button; three rotary sliders for the gains and the quality; and the histogram
// display, which draws the engine's input and output level histograms as curves on a level axis
// and carries one draggable handle per threshold.
//
// Controls write engine parameters themselves and the host is told; presses and drags record an
// undo state first. Changes from elsewhere (host, presets, undo, A/B) arrive through
// parameterChanged, which may come on the audio thread: it only raises a flag that the 40 ms timer
// consumes on the message thread. The processor and its engine outlive the editor.
class KorvelAudioProcessorEditor : public BasePluginEditor,
                                   public juce::Timer,
                                   public CurveEditor::Listener,
                                   public BasePlugInProcessor::Listener,
                                   public juce::Slider::Listener,
                                   public juce::Button::Listener
{
public:
    // Colours of the histogram curves, filled by every theme.
    enum ColourIds
    {
        inputCurveColourId = BaseTheme::inputCurveColourId,
        outputCurveColourId = BaseTheme::outputCurveColourId
    };

    static constexpr int defaultWidth = 800;
    static constexpr int defaultHeight = 372;
    static constexpr int timerIntervalMs = 40;
    // Settings-file keys of the last window size.
    static const char* const lastWidthKey;
    static const char* const lastHeightKey;

    explicit KorvelAudioProcessorEditor(BasePlugInProcessor* processorToEdit);
    ~KorvelAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    // A new theme brings its own curve colours and text widths.
    void lookAndFeelChanged() override;
    void setControlHighlight(ParameterControlHighlightInfo info) override;

    // Rebinds every slider to its engine parameter, sets the link toggle and the handles from the
    // engine and shows the current preset name.
    void updateParameterControls() override;

    // Any thread: only marks the controls for a refresh at the next timer tick.
    void parameterChanged(int index) override;

    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragStarted(juce::Slider* slider) override;
    void buttonClicked(juce::Button* button) override;

    void handleDragStarted(CurveEditor* display, int id, CurveEditor::Handle& handle) override;
    // Keeps a handle on its half of the display and turns its position into a threshold.
    void handlePositionChanged(CurveEditor* display, int id, CurveEditor::Handle& handle) override;
    void handleDoubleClick(CurveEditor* display, int id, CurveEditor::Handle& handle) override;
    void backGroundDoubleClick(CurveEditor* display, const juce::Point<float>& point) override;

    // One timer tick: refreshes the controls when a change was signalled and redraws the curves.
    void timerCallback() override;

    static constexpr int inputCurveId = 0;
    static constexpr int outputCurveId = 1;
    static constexpr int lowerHandleId = 1;
    static constexpr int upperHandleId = 2;

private:
    void createControls();
    void configureDisplay();
    float handleXForThreshold(int handleId, double thresholdDb) const;
    void placeHandle(int handleId, const juce::Slider& slider);
    // Redraws both curves from the engine's histograms when they hold data.
    void updateHistogramCurves(int numInputChannels);
    // Sets both curves from the levels last read, in the current theme's colours.
    void showHistogramCurves();
    // The density axis grows leftwards from the display when its texts need more than the
    // standard width.
    void placeDensityAxis();
    juce::Component* controlForParameter(int id, int& colourId) const;
    juce::PropertiesFile* settings() const { return getSettingsFile(); }

    vesk::audio::Korvelper* engine = nullptr;
    std::atomic<bool> parametersDirty{false};
    // The histograms last shown, as display levels.
    juce::Array<float> inputLevels;
    juce::Array<float> outputLevels;
    std::unique_ptr<juce::ResizableCornerComponent> resizer;
    juce::ComponentBoundsConstrainer constrainer;

    std::unique_ptr<juce::GroupComponent> thresholdGroup;
    std::unique_ptr<ParameterSlider> upperThresholdSlider;
    std::unique_ptr<Axis> horizontalAxis;
    std::unique_ptr<PlugInEditorHeader> header;
    std::unique_ptr<juce::Label> upperThresholdLabel;
    std::unique_ptr<ParameterSlider> lowerThresholdSlider;
    std::unique_ptr<juce::Label> lowerThresholdLabel;
    std::unique_ptr<ParameterSlider> inputGainSlider;
    std::unique_ptr<juce::Label> inputGainLabel;
    std::unique_ptr<juce::ToggleButton> linkToggle;
    std::unique_ptr<juce::Label> histogramLabel;
    std::unique_ptr<Axis> verticalAxis;
    std::unique_ptr<CurveEditor> histogramCurveEditor;
    std::unique_ptr<juce::TextButton> detectButton;
    std::unique_ptr<ParameterSlider> outputGainSlider;
    std::unique_ptr<juce::Label> outputGainLabel;
    std::unique_ptr<ParameterSlider> qualitySlider;
    std::unique_ptr<juce::Label> qualityLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KorvelAudioProcessorEditor)
};
