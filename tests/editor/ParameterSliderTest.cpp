/*
 * Tests ParameterSlider's binding to an engine parameter and its reports to the host and to the
 * engine's own listeners. It also tests fine adjustment, where Alt, Ctrl or Command make a drag or
 * wheel notch move a small fixed step, paced to at most one step in any 50 ms. HostRecorder logs
 * the gestures and normalised values the processor passes to its listeners, and EngineRecorder
 * logs which engine ids notified. PacedSlider replaces the slider's clock with a value the test
 * advances by hand, so pacing is fully controlled. The fixture feeds synthetic mouse events
 * straight to the slider's handlers, without any window.
 */
#include "editor/ParameterSlider.h"
#include "processor/KorvelAudioProcessor.h"
#include "tests/editor/SyntheticMouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using synthetic_mouse::event;

namespace
{
// Engine parameter ids used by the tests. Their public indices, as the host log shows, are the
// same numbers.
constexpr int upperThresholdId = 0;
constexpr int inputGainId = 3;
constexpr int qualityFactorId = 5;

using Log = std::vector<std::string>;

// What the host hears: gestures and normalised values.
class HostRecorder : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float value) override
    {
        // Values are printed with four decimals. For example, −6 dB on the −48 to 0 range logs as
        // "change 0 0.8750".
        log.push_back("change " + std::to_string(index) + " " + juce::String(value, 4).toStdString());
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override
    {
        log.push_back("begin " + std::to_string(index));
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override
    {
        log.push_back("end " + std::to_string(index));
    }

    Log log;
};

// What the engine's own listeners hear; only writes made with notify set reach them.
class EngineRecorder : public vesk::audio::BaseAudioProcessor::Listener
{
public:
    void parameterValueChanged(int id, float) override { ids.push_back(id); }
    void stateLoaded() override {}
    void formatChanged(const vesk::audio::AudioFormat&, const vesk::audio::AudioFormat&) override {}

    std::vector<int> ids;
};

// A slider whose pacing clock the test moves by hand.
class PacedSlider : public ParameterSlider
{
public:
    using ParameterSlider::ParameterSlider;
    // Starts well above zero; tests add to it before each fine event that must fall outside the 50
    // ms pacing window.
    double now = 10000.0;

protected:
    double getCurrentTimeMs() const override { return now; }
};

// isSmooth is false, so each call acts as one discrete notch. Only the sign and the reversed flag
// decide the direction, as the wheel cases show.
juce::MouseWheelDetails wheel(float deltaY, bool reversed = false, bool inertial = false)
{
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = reversed;
    details.isSmooth = false;
    details.isInertial = inertial;
    return details;
}

struct ParameterSliderTest : ::testing::Test
{
    ParameterSliderTest()
    {
        // The recorder is registered before any binding, so every report is logged. The destructor
        // removes it before the members are destroyed.
        processor.addListener(&host);
        slider.setSliderStyle(juce::Slider::LinearHorizontal);
        // With no text box, the whole 200-pixel width is slider track, so press positions map
        // straight onto the range.
        slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
        slider.setBounds(0, 0, 200, 20);
    }
    ~ParameterSliderTest() override { processor.removeListener(&host); }

    // notify is passed on to every engine write and decides whether the engine's listeners hear
    // it.
    void bind(int id, bool notify = false) { slider.attachParameter(&processor, &engine, id, notify); }

    void press(juce::Point<float> p, int keys = 0)
    {
        // Press and drag carry a pressed mouse button with the modifiers; release carries only the
        // modifiers.
        slider.mouseDown(event(slider, p, synthetic_mouse::pressed(keys)));
    }
    void drag(juce::Point<float> p, int keys = 0)
    {
        slider.mouseDrag(event(slider, p, synthetic_mouse::pressed(keys)));
    }
    void release(juce::Point<float> p, int keys = 0)
    {
        slider.mouseUp(event(slider, p, juce::ModifierKeys(keys)));
    }
    void scroll(const juce::MouseWheelDetails& details, int keys = 0)
    {
        wheelTime += juce::RelativeTime::milliseconds(1); // the framework drops repeated event times
        slider.mouseWheelMove(event(slider, {100.0f, 10.0f}, juce::ModifierKeys(keys), 0, wheelTime),
                              details);
    }

    KorvelAudioProcessor processor;
    // A reference into the processor, valid only while the processor member lives; it is declared
    // after the processor so it can be initialised from it.
    vesk::audio::BaseAudioProcessor& engine = *processor.getBaseProcessor();
    HostRecorder host;
    PacedSlider slider{"upperThresholdSlider"};
    juce::Time wheelTime = juce::Time::getCurrentTime();
};

constexpr int alt = juce::ModifierKeys::altModifier;
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int command = juce::ModifierKeys::commandModifier;
} // namespace

TEST_F(ParameterSliderTest, TakesRangeStepAndValueFromTheEngineWithoutWritingBack)
{
    // The false keeps this setup write from notifying the engine's listeners.
    engine.setParameterValue(upperThresholdId, -12.3f, false);
    bind(upperThresholdId);
    EXPECT_EQ(slider.getName(), "upperThresholdSlider");
    EXPECT_EQ(slider.getPublicParameterIndex(), 0);
    EXPECT_DOUBLE_EQ(slider.getMinimum(), -48.0);
    EXPECT_DOUBLE_EQ(slider.getMaximum(), 0.0);
    // The interval is the engine's float step widened to double, which is not exactly 0.1.
    EXPECT_DOUBLE_EQ(slider.getInterval(), static_cast<double>(0.1f));
    EXPECT_NEAR(slider.getValue(), -12.3, 1.0e-5);
    // Binding only reads from the engine, so nothing reaches the host.
    EXPECT_TRUE(host.log.empty());
}

TEST_F(ParameterSliderTest, DoubleClickReturnsToTheDefaultAndTellsTheHostInOneGesture)
{
    engine.setParameterValue(upperThresholdId, -20.0f, false);
    bind(upperThresholdId);
    // A click count of 2 makes this a double click. The value returns to the −6 default and the
    // host sees one begin, change and end sequence: (−6 + 48) / 48 = 0.875.
    slider.mouseDoubleClick(event(slider, juce::Point<float>{50.0f, 10.0f}, juce::ModifierKeys(), 2));
    EXPECT_FLOAT_EQ(engine.getParameterValue(upperThresholdId), -6.0f);
    EXPECT_EQ(host.log, (Log{"begin 0", "change 0 0.8750", "end 0"}));
}

TEST_F(ParameterSliderTest, ADragWritesTheEngineAndIsOneHostGesture)
{
    bind(upperThresholdId, true);
    EngineRecorder engineListener;
    engine.addListener(&engineListener);
    press({50.0f, 10.0f});
    drag({150.0f, 10.0f});
    release({150.0f, 10.0f});
    engine.removeListener(&engineListener);

    ASSERT_GE(host.log.size(), 3u);
    EXPECT_EQ(host.log.front(), "begin 0");
    EXPECT_EQ(host.log.back(), "end 0");
    // Every entry between the first begin and the last end must be a change for index 0.
    for (size_t i = 1; i + 1 < host.log.size(); ++i)
        EXPECT_EQ(host.log[i].rfind("change 0 ", 0), 0u) << host.log[i];
    EXPECT_FLOAT_EQ(engine.getParameterValue(upperThresholdId), static_cast<float>(slider.getValue()));
    EXPECT_GT(slider.getValue(), -24.0);
    // Bound with notify set: every write reaches the engine's listeners.
    EXPECT_EQ(engineListener.ids.size(), host.log.size() - 2);
}

TEST_F(ParameterSliderTest, EngineWritesCarryTheNotifyFlagGivenAtBinding)
{
    EngineRecorder engineListener;
    engine.addListener(&engineListener);
    bind(inputGainId, false);
    slider.setValue(-3.0, juce::sendNotificationSync);
    EXPECT_TRUE(engineListener.ids.empty());
    // Binding again to the same id replaces the notify flag, so only the second write notifies.
    bind(inputGainId, true);
    slider.setValue(-4.0, juce::sendNotificationSync);
    EXPECT_EQ(engineListener.ids, std::vector<int>{inputGainId});
    engine.removeListener(&engineListener);
    EXPECT_FLOAT_EQ(engine.getParameterValue(inputGainId), -4.0f);
}

TEST_F(ParameterSliderTest, FineDragMovesAQuarterStepPerPixelAlongTheSlider)
{
    struct Case
    {
        juce::Slider::SliderStyle style;
        int width, height;
        juce::Point<float> from, to;
        int keys;
        double change;
    };
    // Four pixels make one 0.1 step, so 8 pixels give 0.2. Vertical sliders count upward movement
    // as positive. The vertical case moves 20 px sideways and 4 px down, and only the y distance
    // counts, giving −0.1. A horizontal-drag rotary slider counts x (+4 → +0.1); a vertical-drag
    // rotary slider counts upward y (4 up → +0.1).
    const Case cases[] = {
        {juce::Slider::LinearHorizontal, 200, 20, {100, 10}, {108, 10}, command, 0.2},
        {juce::Slider::LinearHorizontal, 200, 20, {100, 10}, {92, 13}, ctrl, -0.2},
        {juce::Slider::LinearVertical, 20, 200, {10, 100}, {10, 92}, alt, 0.2},   // upward is positive
        {juce::Slider::LinearVertical, 20, 200, {10, 100}, {30, 104}, alt, -0.1}, // only y counts
        {juce::Slider::RotaryHorizontalDrag, 60, 60, {30, 30}, {34, 10}, alt, 0.1},
        {juce::Slider::RotaryVerticalDrag, 60, 60, {30, 30}, {50, 26}, alt, 0.1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.style));
        slider.setSliderStyle(c.style);
        slider.setSize(c.width, c.height);
        bind(inputGainId);
        press(c.from, c.keys);
        const double pressed = slider.getValue();
        // Moving the clock 60 ms puts the drag past the 50 ms pacing window, so it is accepted.
        slider.now += 60.0;
        drag(c.to, c.keys);
        EXPECT_NEAR(slider.getValue() - pressed, c.change, 1.0e-4);
        release(c.to);
        // After release, the engine holds what the slider shows.
        EXPECT_NEAR(engine.getParameterValue(inputGainId), slider.getValue(), 1.0e-5);
    }
}

TEST_F(ParameterSliderTest, FineDragTakesOneStepPer50MillisecondsAndLosesNoMovement)
{
    bind(inputGainId);
    press({100.0f, 10.0f}, alt);
    const double start = slider.getValue();

    slider.now += 60.0;
    drag({104.0f, 10.0f}, alt); // accepted: +1 pixel step of 0.1
    EXPECT_NEAR(slider.getValue() - start, 0.1, 1.0e-4);
    slider.now += 20.0;
    drag({108.0f, 10.0f}, alt); // too soon: ignored
    slider.now += 30.0;
    drag({112.0f, 10.0f}, alt); // exactly 50 ms since the last step: still ignored
    EXPECT_NEAR(slider.getValue() - start, 0.1, 1.0e-4);
    slider.now += 0.5;
    drag({116.0f, 10.0f}, alt); // measured from the last accepted position
    // The last drag is 12 px from the last accepted position, 104. That is 3 steps of 0.1, so the
    // total reaches 0.4.
    EXPECT_NEAR(slider.getValue() - start, 0.4, 1.0e-4);
}

TEST_F(ParameterSliderTest, AOnePixelFineDragOnAWholeStepSliderChangesNothing)
{
    PacedSlider unbound("plain");
    unbound.setSliderStyle(juce::Slider::LinearHorizontal);
    unbound.setBounds(0, 0, 200, 20);
    unbound.setRange(0.0, 10.0, 1.0); // the fine step stays 1 while unbound
    unbound.mouseDown(event(unbound, juce::Point<float>{100.0f, 10.0f}, synthetic_mouse::pressed(alt)));
    const double pressed = unbound.getValue();
    unbound.now += 60.0;
    unbound.mouseDrag(event(unbound, juce::Point<float>{101.0f, 10.0f}, synthetic_mouse::pressed(alt)));
    // One pixel is a quarter of the whole step 1. It rounds to no change.
    EXPECT_EQ(unbound.getValue(), pressed);
    unbound.now += 60.0;
    unbound.mouseDrag(event(unbound, juce::Point<float>{105.0f, 10.0f}, synthetic_mouse::pressed(alt)));
    // The drag, now 5 px from the press, moves exactly one whole step.
    EXPECT_EQ(unbound.getValue(), pressed + 1.0);
}

TEST_F(ParameterSliderTest, ADisabledSliderIgnoresFineDragsAndWheels)
{
    bind(inputGainId);
    press({100.0f, 10.0f}, alt);
    const double pressed = slider.getValue();
    const float written = engine.getParameterValue(inputGainId);
    // Disabling after the press checks that an already started fine gesture stops too, for both
    // drag and wheel.
    slider.setEnabled(false);
    slider.now += 60.0;
    drag({140.0f, 10.0f}, alt);
    slider.now += 60.0;
    scroll(wheel(0.5f), alt);
    EXPECT_EQ(slider.getValue(), pressed);
    EXPECT_EQ(engine.getParameterValue(inputGainId), written);
}

TEST_F(ParameterSliderTest, AnAltPressDoesNotResetToTheDefault)
{
    slider.setSliderStyle(juce::Slider::RotaryVerticalDrag); // a press does not move a rotary slider
    engine.setParameterValue(inputGainId, -10.0f, false);
    bind(inputGainId);
    // Alt is the fine modifier here, so a press with it must keep −10 instead of returning to the
    // default.
    press({100.0f, 10.0f}, alt);
    release({100.0f, 10.0f}, alt);
    EXPECT_NEAR(slider.getValue(), -10.0, 1.0e-5);
}

TEST_F(ParameterSliderTest, FineWheelStepsExactlyOneStepPerAcceptedNotch)
{
    struct Case
    {
        float deltaY;
        bool reversed;
        double change;
    };
    const Case cases[] = {
        {0.5f, false, 0.1}, {-0.01f, false, -0.1}, {0.5f, true, -0.1}, {-2.0f, true, 0.1}, {0.0f, false, 0.1},
    };
    bind(inputGainId);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.deltaY);
        const double before = slider.getValue();
        // Each notch comes 60 ms after the last, so every one is accepted.
        slider.now += 60.0;
        scroll(wheel(c.deltaY, c.reversed), alt);
        EXPECT_NEAR(slider.getValue() - before, c.change, 1.0e-4);
    }
}

TEST_F(ParameterSliderTest, TenFineNotchesWithin40MillisecondsStepOnce)
{
    bind(inputGainId);
    const double before = slider.getValue();
    for (int notch = 0; notch < 10; ++notch)
    {
        scroll(wheel(0.2f), ctrl);
        // The ten notches span 36 ms, all inside the 50 ms window that follows the first, so only
        // the first moves the value.
        slider.now += 4.0;
    }
    EXPECT_NEAR(slider.getValue() - before, 0.1, 1.0e-4);
}

TEST_F(ParameterSliderTest, MomentumAfterAFineWheelMovementIsIgnoredUntilANormalWheelEvent)
{
    bind(inputGainId);
    scroll(wheel(0.2f), alt);
    const double afterFine = slider.getValue();
    for (int i = 0; i < 3; ++i)
        scroll(wheel(0.5f, false, true)); // Alt let go, momentum continues
    EXPECT_EQ(slider.getValue(), afterFine);

    // A plain wheel event ends the fine mode and takes the slider's ordinary wheel handling, which
    // moves more than a fine step.
    scroll(wheel(0.5f)); // a real movement: the framework's coarse wheel handling
    const double afterNormal = slider.getValue();
    EXPECT_GT(afterNormal - afterFine, 0.15);
    scroll(wheel(0.5f, false, true)); // momentum after a normal movement is the framework's
    EXPECT_GT(slider.getValue(), afterNormal);
}

TEST_F(ParameterSliderTest, InertialFineWheelEventsOnlyRestartThePacing)
{
    bind(inputGainId);
    const double before = slider.getValue();
    // An inertial fine event moves nothing but starts a new pacing window, so a real notch 30 ms
    // later is still too soon.
    scroll(wheel(0.2f, false, true), alt);
    EXPECT_EQ(slider.getValue(), before);
    slider.now += 30.0;
    scroll(wheel(0.2f), alt); // within 50 ms of the inertial event
    EXPECT_EQ(slider.getValue(), before);
}

TEST(ParameterSliderClock, TheFirstFineWheelStepIsAcceptedAtOnce)
{
    // This slider uses the real clock and is unbound. Its fine step is 1 rather than the 0.5
    // interval, so one notch moves the value from 0 to 1.
    ParameterSlider slider("fresh");
    slider.setRange(0.0, 10.0, 0.5);
    juce::MouseWheelDetails details{};
    details.deltaY = 1.0f;
    slider.mouseWheelMove(event(slider, juce::Point<float>{5.0f, 5.0f}, juce::ModifierKeys(alt), 0), details);
    EXPECT_EQ(slider.getValue(), 1.0);
}

TEST_F(ParameterSliderTest, AnUnboundSliderWritesNothingAndStartsNoGesture)
{
    const float before = engine.getParameterValue(upperThresholdId);
    // The slider has no binding, so dragging and setting values change neither the engine nor the
    // host log.
    EXPECT_EQ(slider.getPublicParameterIndex(), -1);
    slider.setRange(-48.0, 0.0, 0.1);
    press({20.0f, 10.0f});
    drag({180.0f, 10.0f});
    release({180.0f, 10.0f});
    slider.setValue(-1.0, juce::sendNotificationSync);
    EXPECT_EQ(engine.getParameterValue(upperThresholdId), before);
    EXPECT_TRUE(host.log.empty());
}

TEST_F(ParameterSliderTest, AnIdWithoutAPublicParameterKeepsTheRangeAndTellsTheHostNothing)
{
    slider.setRange(0.0, 5.0, 0.5);
    slider.setValue(2.0, juce::dontSendNotification);
    // Neither 99 nor −1 names a public parameter, so binding keeps the slider's own range and
    // value and reports index −1.
    for (const int id : {99, -1})
    {
        SCOPED_TRACE(id);
        bind(id);
        EXPECT_EQ(slider.getPublicParameterIndex(), -1);
        EXPECT_EQ(slider.getMaximum(), 5.0);
        EXPECT_EQ(slider.getValue(), 2.0);
        slider.setValue(3.0, juce::sendNotificationSync); // the engine refuses the id; nothing escapes
        slider.setValue(2.0, juce::sendNotificationSync);
    }
    EXPECT_TRUE(host.log.empty());
}

TEST_F(ParameterSliderTest, BindingToNothingLeavesTheSliderInert)
{
    // With no processor and no engine, nothing is bound. Giving only the processor makes the
    // slider report index 5, but with no engine to write, the host still hears nothing.
    slider.attachParameter(nullptr, nullptr, qualityFactorId, true);
    EXPECT_EQ(slider.getPublicParameterIndex(), -1);
    slider.setValue(0.5, juce::sendNotificationSync);
    slider.attachParameter(&processor, nullptr, qualityFactorId, true);
    EXPECT_EQ(slider.getPublicParameterIndex(), qualityFactorId);
    slider.setValue(0.7, juce::sendNotificationSync);
    EXPECT_TRUE(host.log.empty());
}
