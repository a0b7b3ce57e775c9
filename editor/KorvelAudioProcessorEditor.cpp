/*
 * Builds the plug-in window and sets it up in a fixed order. createControls makes every child,
 * adds it visible and registers the editor as listener to the sliders, the link toggle and the
 * detect button. configureDisplay then sets up both axes, attaches them to the curve display and
 * places one handle per threshold. The constructor restores the stored window size, finds the
 * engine behind the processor, binds the controls and starts the timer; the destructor stores the
 * size and unregisters before the children are released. resized lays out the left panel on fixed
 * coordinates, while the axes, display and grip follow the window size.
 */
#include "editor/KorvelAudioProcessorEditor.h"

#include "engine/Types/Range.h"

#include <algorithm>

// The destructor writes the last window size under these keys, and the constructor reads it back
// through storedSide.
const char* const KorvelAudioProcessorEditor::lastWidthKey = "Korvel-LastWindowWidth";
const char* const KorvelAudioProcessorEditor::lastHeightKey = "Korvel-LastWindowHeight";

namespace
{
// A stored size beyond this is taken for a damaged settings file.
constexpr int largestStoredSide = 16384;

// The 0 to 200 range in steps of 1 lasts only until attachParameter binds the slider, which
// replaces it with the engine's range and the parameter's step when both are valid.
std::unique_ptr<ParameterSlider> makeThresholdSlider(const juce::String& name, const juce::String& tooltip)
{
    auto slider = std::make_unique<ParameterSlider>(name);
    slider->setTooltip(juce::translate(tooltip));
    slider->setSliderStyle(juce::Slider::LinearHorizontal);
    slider->setTextBoxStyle(juce::Slider::TextBoxRight, false, 60, 20);
    slider->setRange(0.0, 200.0, 1.0);
    return slider;
}

// The maximum differs per control (200 for the gains, 100 for quality), and binding may replace it
// as it does for the threshold sliders.
std::unique_ptr<ParameterSlider> makeRotarySlider(const juce::String& name, const juce::String& tooltip,
                                                  double maximum)
{
    auto slider = std::make_unique<ParameterSlider>(name);
    slider->setTooltip(juce::translate(tooltip));
    slider->setSliderStyle(juce::Slider::RotaryVerticalDrag);
    slider->setTextBoxStyle(juce::Slider::TextBoxBelow, false, 60, 20);
    slider->setRange(0.0, maximum, 1.0);
    return slider;
}

// Labels are display-only: setEditable with all false turns off editing on a single click and on a
// double click.
std::unique_ptr<juce::Label> makeLabel(const juce::String& name, const juce::String& text,
                                       const juce::Font& font, juce::Justification justification)
{
    auto label = std::make_unique<juce::Label>(name, text);
    label->setFont(font);
    label->setJustificationType(justification);
    label->setEditable(false, false, false);
    // The text colour comes from the theme: fixed black would all but vanish on the dark theme's
    // grey group face. The steel theme's label colour is black anyway.
    label->setColour(juce::Label::backgroundColourId, juce::Colour(0x00000000));
    return label;
}

// A stored side, or the fallback when the stored one cannot be a window's.
int storedSide(juce::PropertiesFile* settings, const char* key, int fallback)
{
    // Without a settings file the fallback is returned unchanged.
    if (settings == nullptr)
        return fallback;
    const int side = settings->getIntValue(key, fallback);
    // Zero, negative or oversized sides fall back. For example, 20000 read from the file gives
    // back the caller's fallback, which is 800 right after the first setSize.
    return side > 0 && side <= largestStoredSide ? side : fallback;
}
} // namespace

KorvelAudioProcessorEditor::KorvelAudioProcessorEditor(BasePlugInProcessor* processorToEdit)
    : BasePluginEditor(processorToEdit)
{
    // The controls must exist before the first setSize, because resizing lays out every child
    // through resized.
    createControls();
    // The controls were made before they joined the window, under the process's default
    // look-and-feel, and a slider's text box copies its colours when it is made: give them the
    // theme now.
    sendLookAndFeelChange();

    // Setting the default size first gives storedSide its fallback through getWidth and getHeight,
    // and fixes the grip's minimum at 800 by 372.
    setSize(defaultWidth, defaultHeight);
    constrainer.setMinimumSize(defaultWidth, defaultHeight);
    // The stored size is taken as it is: only the grip keeps to the minimum.
    setSize(storedSide(settings(), lastWidthKey, getWidth()),
            storedSide(settings(), lastHeightKey, getHeight()));

    // engine is set only when the processor's base processor is a Korvelper. Otherwise it stays
    // null, and slider binding, the link state and the histogram refresh are all skipped.
    if (processorToEdit != nullptr)
        engine = dynamic_cast<vesk::audio::Korvelper*>(processorToEdit->getBaseProcessor().get());

    // Handles are placed from the sliders' provisional values here; updateParameterControls then
    // binds the sliders and moves the handles to the engine's values.
    configureDisplay();
    updateParameterControls();
    header->attach(this, processorToEdit);
    if (processorToEdit != nullptr)
        processorToEdit->addListener(this);
    // The controls were just bound to current values, so a change reported during setup need not
    // trigger another refresh on the first tick.
    parametersDirty = false;
    // Every 40 ms tick both applies deferred parameter changes and redraws the histogram curves.
    startTimer(timerIntervalMs);
}

KorvelAudioProcessorEditor::~KorvelAudioProcessorEditor()
{
    // The size is saved while the window still holds it.
    if (auto* file = settings())
    {
        file->setValue(lastWidthKey, getWidth());
        file->setValue(lastHeightKey, getHeight());
    }
    // Unregistering and stopping the timer first means no parameter callback or tick can reach a
    // child that the following resets destroy.
    if (plugInProcessor != nullptr)
        plugInProcessor->removeListener(this);
    stopTimer();

    thresholdGroup.reset();
    upperThresholdSlider.reset();
    horizontalAxis.reset();
    header.reset();
    upperThresholdLabel.reset();
    lowerThresholdSlider.reset();
    lowerThresholdLabel.reset();
    inputGainSlider.reset();
    inputGainLabel.reset();
    linkToggle.reset();
    histogramLabel.reset();
    verticalAxis.reset();
    histogramCurveEditor.reset();
    detectButton.reset();
    outputGainSlider.reset();
    outputGainLabel.reset();
    qualitySlider.reset();
    qualityLabel.reset();
}

// Each control joins the window in turn. Each parameter slider writes its own engine parameter
// once bound; the editor only adds linking, handle updates and undo states.
void KorvelAudioProcessorEditor::createControls()
{
    using juce::translate;
    const juce::Font labelFont(15.0f, juce::Font::plain);
    const juce::Font rotaryLabelFont(13.0f, juce::Font::plain);

    thresholdGroup = std::make_unique<juce::GroupComponent>("new group", translate("Threshold settings"));
    addAndMakeVisible(*thresholdGroup);

    upperThresholdSlider = makeThresholdSlider(
        "upperThresholdSlider",
        "The positive threshold value in dBFS. Signals above this value are interpolated.");
    addAndMakeVisible(*upperThresholdSlider);

    horizontalAxis = std::make_unique<Axis>();
    horizontalAxis->setName("horizontalAxis");
    addAndMakeVisible(*horizontalAxis);

    header = std::make_unique<PlugInEditorHeader>();
    addAndMakeVisible(*header);

    upperThresholdLabel = makeLabel("clickUpperThreshold", translate("Positive threshold (dBFS)"), labelFont,
                                    juce::Justification::centredLeft);
    addAndMakeVisible(*upperThresholdLabel);

    lowerThresholdSlider = makeThresholdSlider(
        "lowerThresholdSlider",
        "The negative threshold value in dBFS. Signals below this value are interpolated.");
    addAndMakeVisible(*lowerThresholdSlider);

    lowerThresholdLabel = makeLabel("lowerThresholdLabal", translate("Negative threshold (dBFS)"), labelFont,
                                    juce::Justification::centredLeft);
    addAndMakeVisible(*lowerThresholdLabel);

    inputGainSlider = makeRotarySlider(
        "inputGainSlider", "The input gain in dB controls the signal level prior to the korvelping process.",
        200.0);
    addAndMakeVisible(*inputGainSlider);

    inputGainLabel = makeLabel("inputGainLabel", translate("Input") + "\n" + translate("gain (dB)"),
                               rotaryLabelFont, juce::Justification::centred);
    addAndMakeVisible(*inputGainLabel);

    linkToggle = std::make_unique<juce::ToggleButton>(translate("Link threshold values"));
    linkToggle->setName("linkToggle");
    linkToggle->setTooltip(
        translate("Enable this option if the upper and lower threshold values are always identical"));
    addAndMakeVisible(*linkToggle);

    histogramLabel = makeLabel("histogramLabel", translate("Histogram"), juce::Font(14.0f, juce::Font::bold),
                               juce::Justification::centredLeft);
    addAndMakeVisible(*histogramLabel);

    verticalAxis = std::make_unique<Axis>();
    verticalAxis->setName("verticalAxis");
    addAndMakeVisible(*verticalAxis);

    histogramCurveEditor = std::make_unique<CurveEditor>();
    histogramCurveEditor->setName("histogramCurveEditor");
    addAndMakeVisible(*histogramCurveEditor);

    detectButton = std::make_unique<juce::TextButton>("detectButton");
    detectButton->setButtonText(translate("Detect"));
    detectButton->setTooltip(
        translate("Click this button to let Korvel detect the threshold values automatically "
                  "(requires audio input)"));
    addAndMakeVisible(*detectButton);

    outputGainSlider =
        makeRotarySlider("outputGainSlider",
                         "The output gain in dB allows you to make up for changes in the signel level "
                         "caused by the korvelping process.",
                         200.0);
    addAndMakeVisible(*outputGainSlider);

    outputGainLabel = makeLabel("outputGainLabel", translate("Output") + "\n" + translate("gain (dB)"),
                                rotaryLabelFont, juce::Justification::centred);
    addAndMakeVisible(*outputGainLabel);

    qualitySlider = makeRotarySlider(
        "qualitySlider", "Adjusts the quality of the algorithm. Increased quality causes higher CPU usage.",
        100.0);
    addAndMakeVisible(*qualitySlider);

    qualityLabel =
        makeLabel("qualityLabel", translate("Quality (%)"), rotaryLabelFont, juce::Justification::centred);
    addAndMakeVisible(*qualityLabel);

    // All five sliders are registered, so that starting a drag on any of them records an undo
    // state through sliderDragStarted, even though sliderValueChanged acts only on the two
    // thresholds.
    for (auto* slider : {upperThresholdSlider.get(), lowerThresholdSlider.get(), inputGainSlider.get(),
                         outputGainSlider.get(), qualitySlider.get()})
        slider->addListener(this);
    linkToggle->addListener(this);
    detectButton->addListener(this);

    // The grip enforces the constrainer's minimum set in the constructor. Added last, it sits
    // above every other child.
    resizer = std::make_unique<juce::ResizableCornerComponent>(this, &constrainer);
    addAndMakeVisible(*resizer);
}

void KorvelAudioProcessorEditor::configureDisplay()
{
    // Values run from -1 to 1 in amplitude, shown in dB, matching the handles' 0 to 1 positions
    // with silence at the centre 0.5 and full scale at either edge.
    horizontalAxis->setMode(AxisMode::decibel);
    horizontalAxis->setPlacement(AxisPlacement::bottom);
    horizontalAxis->setValueRange(vesk::types::Range<double>(-1.0, 1.0));
    horizontalAxis->setLabelText(juce::translate("Signal level (dB)"));

    // The range -5 to 0 labels the five decades of log10 density that displayLevel maps onto 0 to
    // 1.
    verticalAxis->setValueRange(vesk::types::Range<double>(-5.0, 0.0));
    verticalAxis->setLabelText(juce::translate("Log10 density"));

    histogramCurveEditor->attachHorizontalAxis(horizontalAxis.get());
    histogramCurveEditor->attachVerticalAxis(verticalAxis.get());

    // Each handle is a triangle pinned to the top (y 1) with a vertical line. It is not
    // selectable, and its x comes from the slider's current threshold.
    const auto makeHandle = [this](int id, juce::Colour colour, const juce::Slider& slider)
    {
        CurveEditor::Handle handle;
        handle.x = handleXForThreshold(id, slider.getValue());
        handle.y = 1.0f;
        handle.size = 25.0f;
        handle.shape = CurveEditor::triangle;
        handle.rotation = 0;
        handle.colour = colour;
        handle.flags = CurveEditor::drawVerticalLine;
        handle.label = juce::String();
        handle.selected = false;
        handle.selectable = false;
        histogramCurveEditor->setHandle(id, handle);
    };
    // The ids decide the side: handleXForThreshold puts the lower handle left of centre and the
    // upper one right of it.
    makeHandle(lowerHandleId, juce::Colours::darkred, *lowerThresholdSlider);
    makeHandle(upperHandleId, juce::Colours::darkgreen, *upperThresholdSlider);

    histogramCurveEditor->addListener(this);
}

void KorvelAudioProcessorEditor::paint(juce::Graphics& g)
{
    if (currentTheme != nullptr)
        currentTheme->paintBackground(g, getWidth(), getHeight());

    // Colour keys of the two threshold handles, beside their labels.
    const juce::Rectangle<int> upperKey(35, 90, 12, 12);
    // The keys line up with the threshold labels from resized. For example, the upper label spans
    // y 84 to 108 and its key spans y 90 to 102.
    const juce::Rectangle<int> lowerKey(35, 138, 12, 12);
    g.setColour(juce::Colours::green);
    g.fillRect(upperKey);
    g.setColour(juce::Colour(0xffa00000));
    g.fillRect(lowerKey);
    g.setColour(juce::Colour(0x80ffffff));
    g.drawRect(upperKey, 1);
    g.drawRect(lowerKey, 1);
}

// Only the header width, both axes, the display and the grip follow the window size. At 800 by 372
// the display is 432 by 252 at (344, 80), and the level axis is 464 wide at y 332.
void KorvelAudioProcessorEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    thresholdGroup->setBounds(16, 56, 272, 196);
    upperThresholdSlider->setBounds(40, 104, 224, 24);
    horizontalAxis->setBounds(328, h - 40, w - 336, 40);
    header->setBounds(0, 0, w, 56);
    upperThresholdLabel->setBounds(48, 84, 224, 24);
    lowerThresholdSlider->setBounds(40, 152, 224, 24);
    lowerThresholdLabel->setBounds(48, 132, 224, 24);
    inputGainSlider->setBounds(8, 288, 88, 72);
    inputGainLabel->setBounds(8, 256, 88, 32);
    linkToggle->setBounds(32, 184, 248, 20);
    histogramLabel->setBounds(344, 56, 360, 24);
    // The density axis depends only on the window height, so it can be placed before the display.
    placeDensityAxis();
    histogramCurveEditor->setBounds(344, 80, w - 368, h - 120);
    detectButton->setBounds(32, 212, 104, 24);
    outputGainSlider->setBounds(104, 288, 88, 72);
    outputGainLabel->setBounds(104, 256, 88, 32);
    qualitySlider->setBounds(200, 288, 88, 72);
    qualityLabel->setBounds(200, 256, 88, 32);
    resizer->setBounds(w - 16, h - 16, 16, 16);
}

void KorvelAudioProcessorEditor::placeDensityAxis()
{
    constexpr int displayLeft = 344, standardWidth = 40;
    // Its markers depend on its height alone, so the width it needs is known once it has that.
    verticalAxis->setBounds(displayLeft - standardWidth, 64, standardWidth, getHeight() - 88);
    const int width = std::max(standardWidth, verticalAxis->getRequiredThickness());
    verticalAxis->setBounds(displayLeft - width, 64, width, getHeight() - 88);
}

void KorvelAudioProcessorEditor::lookAndFeelChanged()
{
    BasePluginEditor::lookAndFeelChanged();
    // A look-and-feel change may arrive before createControls has made the children; nothing is
    // placed then.
    if (verticalAxis == nullptr)
        return;
    placeDensityAxis();
    // Resetting the curves gives them the new theme's colours; before any levels are read this
    // does nothing.
    showHistogramCurves();
}
