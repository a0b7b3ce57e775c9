/*
 * Tests the Korvel editor through EditorFixture, which opens an editor on a processor, records
 * host notifications in host.changes and reads engine values with engineValue. The tests cover
 * controls under fixed names, the layout at default and resized sizes, and slider bindings
 * together with the normalised values reported to the host. They also cover linked thresholds,
 * histogram handle dragging, undo states, histogram curves, threshold detection, host highlights,
 * size persistence and listener removal on close. Engine and host changes reach the controls only
 * when the editor's timer fires, so the tests call timerCallback directly instead of waiting.
 * Asynchronous slider notifications are flushed with deliverPendingMessages before any check.
 */
#include "tests/editor/EditorTestSupport.h"

#include "engine/Korvelper/Korvelper.h"
#include "engine/Signals/MathEx.h"
#include "tests/support/RenderSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

using namespace editor_test;
using vesk::audio::Korvelper;

namespace
{
constexpr double pi = 3.14159265358979323846;

// A sine of amplitude 0.9 flattened at +-limit, as a clipping converter leaves it.
std::function<float(int)> clippedSine(float limit)
{
    // At 441 Hz and 44100 samples per second, one period is exactly 100 samples. The 0.9 peaks are
    // clamped to ±limit, so every sample above the limit piles up at the clip level.
    return [limit](int n)
    {
        const auto s = static_cast<float>(0.9 * std::sin(2.0 * pi * 441.0 * n / 44100.0));
        return juce::jlimit(-limit, limit, s);
    };
}

// Colours count as matching when render_support::near accepts them within the given tolerance, so
// anti-aliased curve edges still count.
int countPixels(const juce::Image& image, juce::Colour colour, int tolerance = 24)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (render_support::near(image.getPixelAt(x, y), colour, tolerance))
                ++count;
    return count;
}

// The upper handle starts from the display's centre, 0.5, and moves right by half the linear level
// that fromDecibel gives for the threshold. The lower handle mirrors this as 1 minus that value,
// so both handles meet at the centre at the lowest thresholds.
float expectedUpperHandleX(float thresholdDb)
{
    return 0.5f + 0.5f * vesk::MathEx::fromDecibel(thresholdDb);
}
} // namespace

using KorvelEditor = EditorFixture;

TEST_F(KorvelEditor, CreatesEveryControlUnderItsFixedName)
{
    // Every control is looked up by the exact component name the editor assigns, spelling
    // included, since tests and translations key on these names.
    for (const char* name : {"upperThresholdSlider", "lowerThresholdSlider", "inputGainSlider",
                             "outputGainSlider", "qualitySlider"})
        EXPECT_NE(findChild<ParameterSlider>(*editor, name), nullptr) << name;
    for (const char* name : {"clickUpperThreshold", "lowerThresholdLabal", "inputGainLabel", "histogramLabel",
                             "outputGainLabel", "qualityLabel"})
        EXPECT_NE(findChild<juce::Label>(*editor, name), nullptr) << name;
    EXPECT_NE(findChild<juce::GroupComponent>(*editor, "new group"), nullptr);
    EXPECT_NE(findChild<juce::ToggleButton>(*editor, "linkToggle"), nullptr);
    EXPECT_NE(findChild<juce::TextButton>(*editor, "detectButton"), nullptr);
    EXPECT_NE(findChild<CurveEditor>(*editor, "histogramCurveEditor"), nullptr);
    EXPECT_NE(findChild<Axis>(*editor, "horizontalAxis"), nullptr);
    EXPECT_NE(findChild<Axis>(*editor, "verticalAxis"), nullptr);
    // The header is the only child checked under an empty name.
    EXPECT_NE(findChild<PlugInEditorHeader>(*editor, ""), nullptr);
}

TEST_F(KorvelEditor, OpensAtItsDefaultSizeWithTheDisplayFillingTheRightSide)
{
    EXPECT_EQ(editor->getWidth(), 800);
    EXPECT_EQ(editor->getHeight(), 372);
    // Margins at 800x372: the right margin is 800 − 344 − 432 = 24 and the bottom margin is 372 −
    // 80 − 252 = 40. The horizontal axis fills that 40-pixel bottom strip from y = 332.
    EXPECT_EQ(child<CurveEditor>("histogramCurveEditor").getBounds(),
              juce::Rectangle<int>(344, 80, 432, 252));
    EXPECT_EQ(child<Axis>("horizontalAxis").getBounds(), juce::Rectangle<int>(328, 332, 464, 40));
    // The density axis ends at the display's left edge and is at least 40 wide, wider where its
    // texts need it (one pixel in Roboto, more in the steel theme's face).
    for (const auto theme : {BasePluginEditor::simplisticDark, BasePluginEditor::brushedSteel})
    {
        editor->setTheme(theme);
        const auto& axis = child<Axis>("verticalAxis");
        // Width is the larger of 40 and what the axis needs for its texts. The bounds then end at
        // x = 344, the display's left edge, and span y 64 to 348.
        const int width = std::max(40, axis.getRequiredThickness());
        EXPECT_EQ(axis.getBounds(), juce::Rectangle<int>(344 - width, 64, width, 284)) << theme;
    }
    // The loop leaves the steel theme active, so this checks that the steel face widens the axis
    // beyond the dark theme's 41.
    EXPECT_GT(child<Axis>("verticalAxis").getWidth(), 41);

    editor->setSize(1000, 500);
    // Only the display grows with the window, keeping the same 24 and 40 margins: 1000 − 344 − 24
    // = 632 and 500 − 80 − 40 = 380.
    EXPECT_EQ(child<CurveEditor>("histogramCurveEditor").getBounds(),
              juce::Rectangle<int>(344, 80, 632, 380));
}

TEST_F(KorvelEditor, SliderTextBoxesTakeTheThemesColoursFromTheStart)
{
    auto& theme = *editor->getCurrentTheme();
    for (const char* name : {"upperThresholdSlider", "lowerThresholdSlider", "inputGainSlider",
                             "outputGainSlider", "qualitySlider"})
    {
        auto& slider = child<ParameterSlider>(name);
        // The last Label child found is taken as the slider's text box.
        juce::Label* textBox = nullptr;
        for (auto* c : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(c))
                textBox = label;
        ASSERT_NE(textBox, nullptr) << name;
        EXPECT_EQ(textBox->findColour(juce::Label::backgroundColourId),
                  theme.findColour(juce::Slider::textBoxBackgroundColourId))
            << name;
        EXPECT_EQ(textBox->findColour(juce::Label::textColourId),
                  theme.findColour(juce::Slider::textBoxTextColourId))
            << name;
    }
}

TEST_F(KorvelEditor, BindsTheSlidersToTheEngineParameters)
{
    // The id is both the engine parameter id and the public index the slider reports.
    struct Binding
    {
        const char* slider;
        int id;
        double minimum, maximum, interval;
    };
    for (const auto& b :
         {Binding{"upperThresholdSlider", 0, -48, 0, 0.1}, Binding{"lowerThresholdSlider", 1, -48, 0, 0.1},
          Binding{"inputGainSlider", 3, -48, 12, 0.1}, Binding{"outputGainSlider", 4, -48, 12, 0.1},
          Binding{"qualitySlider", 5, 0, 100, 1}})
    {
        auto& slider = child<ParameterSlider>(b.slider);
        EXPECT_EQ(slider.getPublicParameterIndex(), b.id) << b.slider;
        EXPECT_DOUBLE_EQ(slider.getMinimum(), b.minimum) << b.slider;
        EXPECT_DOUBLE_EQ(slider.getMaximum(), b.maximum) << b.slider;
        EXPECT_NEAR(slider.getInterval(), b.interval, 1e-6) << b.slider;
        EXPECT_NEAR(slider.getValue(), engineValue(b.id), 1e-4) << b.slider;
        EXPECT_EQ(editor->getControlParameterIndex(slider), b.id);
    }
    EXPECT_TRUE(child<juce::ToggleButton>("linkToggle").getToggleState());
    // The link toggle writes the engine through host index 2, as a later test shows, yet the
    // editor maps it to no control parameter, so it gives −1.
    EXPECT_EQ(editor->getControlParameterIndex(child<juce::ToggleButton>("linkToggle")), -1);
}

TEST_F(KorvelEditor, SliderChangesWriteTheEngineAndTellTheHost)
{
    // A synchronous notification writes the engine at once. The host receives the normalised value
    // for the −48 to 12 range: (−12 + 48) / 60 = 0.6.
    child<ParameterSlider>("inputGainSlider").setValue(-12.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(engineValue(Korvelper::inputGainId), -12.0f);
    ASSERT_FALSE(host.changes.empty());
    EXPECT_EQ(host.changes.back().index, 3);
    EXPECT_NEAR(host.changes.back().value, 0.6f, 1e-5f);
}

TEST_F(KorvelEditor, LinkedThresholdSlidersFollowEachOtherAndMoveBothHandles)
{
    auto& upper = child<ParameterSlider>("upperThresholdSlider");
    auto& lower = child<ParameterSlider>("lowerThresholdSlider");
    auto& display = child<CurveEditor>("histogramCurveEditor");

    // Linking starts switched on, so flushing the asynchronous change copies the upper value into
    // the lower slider and the engine, and places both handles.
    upper.setValue(-12.0, juce::sendNotificationAsync);
    deliverPendingMessages();
    EXPECT_NEAR(lower.getValue(), -12.0, 1e-4);
    EXPECT_FLOAT_EQ(engineValue(Korvelper::lowerThresholdId), -12.0f);
    EXPECT_NEAR(display.getHandle(KorvelAudioProcessorEditor::upperHandleId).x, expectedUpperHandleX(-12.0f),
                1e-6);
    EXPECT_NEAR(display.getHandle(KorvelAudioProcessorEditor::lowerHandleId).x,
                1.0f - expectedUpperHandleX(-12.0f), 1e-6);
}

TEST_F(KorvelEditor, UnlinkedThresholdSlidersMoveOnlyTheirOwnHandle)
{
    auto& toggle = child<juce::ToggleButton>("linkToggle");
    // Unlinking writes 0 to the engine's link parameter and reports it to the host as index 2.
    toggle.setToggleState(false, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(engineValue(Korvelper::linkThresholdsId), 0.0f);
    ASSERT_FALSE(host.changes.empty());
    EXPECT_EQ(host.changes.back().index, 2);
    EXPECT_FLOAT_EQ(host.changes.back().value, 0.0f);

    auto& display = child<CurveEditor>("histogramCurveEditor");
    child<ParameterSlider>("lowerThresholdSlider").setValue(-20.0, juce::sendNotificationAsync);
    deliverPendingMessages();
    // The upper slider keeps its starting −6 dB while the lower moves alone.
    EXPECT_NEAR(child<ParameterSlider>("upperThresholdSlider").getValue(), -6.0, 1e-4);
    EXPECT_NEAR(display.getHandle(KorvelAudioProcessorEditor::lowerHandleId).x,
                1.0f - expectedUpperHandleX(-20.0f), 1e-6);
    EXPECT_NEAR(display.getHandle(KorvelAudioProcessorEditor::upperHandleId).x, expectedUpperHandleX(-6.0f),
                1e-6);
}

TEST_F(KorvelEditor, TurningTheLinkOnCopiesTheUpperThresholdToTheLowerOne)
{
    auto& toggle = child<juce::ToggleButton>("linkToggle");
    toggle.setToggleState(false, juce::sendNotificationSync);
    child<ParameterSlider>("upperThresholdSlider").setValue(-3.0, juce::sendNotificationSync);
    // Turning the link back on copies the upper threshold, −3, into the lower one.
    toggle.setToggleState(true, juce::sendNotificationSync);
    deliverPendingMessages();
    EXPECT_FLOAT_EQ(engineValue(Korvelper::linkThresholdsId), 1.0f);
    EXPECT_FLOAT_EQ(engineValue(Korvelper::lowerThresholdId), -3.0f);
}

TEST_F(KorvelEditor, DraggingAHandleSetsItsThresholdAndKeepsItOnItsHalf)
{
    child<juce::ToggleButton>("linkToggle").setToggleState(false, juce::sendNotificationSync);
    struct Case
    {
        int id;
        float x;
        float expectedDb;
    };
    const float atMinusTwelve = expectedUpperHandleX(-12.0f);
    // Each handle is limited to its own half of the display. The upper handle pulled left of
    // centre, or given NaN, stops at −48 dB, the minimum, which sits at the centre. The lower
    // handle at 0.8 is on the upper's half and likewise gives −48.
    for (const auto& c : {Case{KorvelAudioProcessorEditor::upperHandleId, atMinusTwelve, -12.0f},
                          Case{KorvelAudioProcessorEditor::upperHandleId, 1.0f, 0.0f},
                          // Left of the centre: stops at the centre, the parameter's minimum.
                          Case{KorvelAudioProcessorEditor::upperHandleId, 0.2f, -48.0f},
                          Case{KorvelAudioProcessorEditor::upperHandleId, std::nanf(""), -48.0f},
                          Case{KorvelAudioProcessorEditor::lowerHandleId, 1.0f - atMinusTwelve, -12.0f},
                          Case{KorvelAudioProcessorEditor::lowerHandleId, 0.8f, -48.0f}})
    {
        CurveEditor::Handle handle;
        handle.x = c.x;
        handle.y = 0.3f;
        // The handle is passed by reference and changed by the editor: its y is pinned to 1 and
        // its x is moved to the position of the threshold actually stored.
        editor->handlePositionChanged(&child<CurveEditor>("histogramCurveEditor"), c.id, handle);
        deliverPendingMessages();
        const bool upper = c.id == KorvelAudioProcessorEditor::upperHandleId;
        const float placed =
            upper ? expectedUpperHandleX(c.expectedDb) : 1.0f - expectedUpperHandleX(c.expectedDb);
        EXPECT_EQ(handle.y, 1.0f);
        EXPECT_NEAR(handle.x, placed, 1e-5f) << c.x;
        // A tolerance of 0.05 dB is half of the sliders' 0.1 dB step, leaving room for the engine
        // value to be rounded to that step.
        EXPECT_NEAR(engineValue(upper ? Korvelper::upperThresholdId : Korvelper::lowerThresholdId),
                    c.expectedDb, 0.05f)
            << c.x;
    }
}

TEST_F(KorvelEditor, DraggingOneHandleWhileLinkedMovesBothThresholds)
{
    CurveEditor::Handle handle;
    // Linking is still on from the fixture, so moving the upper handle alone sets both thresholds
    // to −9 dB.
    handle.x = expectedUpperHandleX(-9.0f);
    editor->handlePositionChanged(&child<CurveEditor>("histogramCurveEditor"),
                                  KorvelAudioProcessorEditor::upperHandleId, handle);
    deliverPendingMessages();
    EXPECT_NEAR(engineValue(Korvelper::upperThresholdId), -9.0f, 0.05f);
    EXPECT_NEAR(engineValue(Korvelper::lowerThresholdId), -9.0f, 0.05f);
}

TEST_F(KorvelEditor, DoubleClicksResetThresholdsAndTheControlsFollowAtTheNextTick)
{
    child<juce::ToggleButton>("linkToggle").setToggleState(false, juce::sendNotificationSync);
    auto& upper = child<ParameterSlider>("upperThresholdSlider");
    auto& lower = child<ParameterSlider>("lowerThresholdSlider");
    upper.setValue(-20.0, juce::sendNotificationSync);
    lower.setValue(-30.0, juce::sendNotificationSync);
    auto& display = child<CurveEditor>("histogramCurveEditor");

    CurveEditor::Handle handle;
    // A double click on the lower handle resets only the lower threshold to its −6 dB default; the
    // upper keeps −20.
    editor->handleDoubleClick(&display, KorvelAudioProcessorEditor::lowerHandleId, handle);
    EXPECT_FLOAT_EQ(engineValue(Korvelper::lowerThresholdId), -6.0f);
    EXPECT_FLOAT_EQ(engineValue(Korvelper::upperThresholdId), -20.0f);

    // A double click on the background resets the upper threshold too. The last host report is for
    // index 1, the lower threshold.
    editor->backGroundDoubleClick(&display, {0.5f, 0.5f});
    EXPECT_FLOAT_EQ(engineValue(Korvelper::upperThresholdId), -6.0f);
    ASSERT_FALSE(host.changes.empty());
    EXPECT_EQ(host.changes.back().index, 1);

    // The editor does not move its sliders itself: they follow a reported change.
    EXPECT_NEAR(upper.getValue(), -20.0, 1e-4);
    // An index of −1 is passed here. The sliders pick up the engine's values only when the next
    // timer tick runs.
    editor->parameterChanged(-1);
    editor->timerCallback();
    EXPECT_NEAR(upper.getValue(), -6.0, 1e-4);
    EXPECT_NEAR(lower.getValue(), -6.0, 1e-4);
}

TEST_F(KorvelEditor, HostChangesFromTheAudioThreadReachTheControlsAtTheNextTick)
{
    auto& quality = child<ParameterSlider>("qualitySlider");
    // The editor polls every 40 ms.
    EXPECT_TRUE(editor->isTimerRunning());
    EXPECT_EQ(editor->getTimerInterval(), 40);

    std::thread audioThread(
        [this]
        {
            JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
            processor->setParameter(5, 0.9f);
            JUCE_END_IGNORE_WARNINGS_GCC_LIKE
        });
    audioThread.join();
    EXPECT_NEAR(quality.getValue(), 50.0, 1e-4);
    editor->timerCallback();
    EXPECT_NEAR(quality.getValue(), 90.0, 1e-4);
}

TEST_F(KorvelEditor, PressesAndDragStartsRecordAnUndoState)
{
    auto& upper = child<ParameterSlider>("upperThresholdSlider");
    // The drag start records an undo state before the value changes, so undo brings the upper
    // threshold back to −6.
    editor->sliderDragStarted(&upper);
    upper.setValue(-20.0, juce::sendNotificationAsync);
    deliverPendingMessages();
    processor->undo();
    EXPECT_FLOAT_EQ(engineValue(Korvelper::upperThresholdId), -6.0f);

    CurveEditor::Handle handle;
    // A handle drag start records the whole state too. Undo then also reverts an input gain change
    // made after it, back to 0.
    editor->handleDragStarted(&child<CurveEditor>("histogramCurveEditor"),
                              KorvelAudioProcessorEditor::upperHandleId, handle);
    child<ParameterSlider>("inputGainSlider").setValue(6.0, juce::sendNotificationSync);
    processor->undo();
    EXPECT_FLOAT_EQ(engineValue(Korvelper::inputGainId), 0.0f);

    // A toggle click records its own undo state, so undo brings the link back on.
    child<juce::ToggleButton>("linkToggle").setToggleState(false, juce::sendNotificationSync);
    processor->undo();
    EXPECT_FLOAT_EQ(engineValue(Korvelper::linkThresholdsId), 1.0f);
}

TEST_F(KorvelEditor, HistogramCurvesAppearOnlyOnceAudioHasBeenProcessed)
{
    auto& display = child<CurveEditor>("histogramCurveEditor");
    const juce::Colour outputCurve(0xffeeac18);

    editor->timerCallback();
    // No curve is drawn before any audio has been processed.
    EXPECT_EQ(countPixels(display.createComponentSnapshot(display.getLocalBounds()), outputCurve), 0);

    // Clipping at 0.5 gives histogram data, so after the next tick the output curve covers more
    // than 100 pixels.
    process(clippedSine(0.5f), 40);
    editor->timerCallback();
    EXPECT_GT(countPixels(display.createComponentSnapshot(display.getLocalBounds()), outputCurve), 100);

    // A reset empties the engine's histograms; the curves already shown stay.
    processor->getBaseProcessor()->reset();
    editor->timerCallback();
    EXPECT_GT(countPixels(display.createComponentSnapshot(display.getLocalBounds()), outputCurve), 100);
}

TEST_F(KorvelEditor, DetectShowsTheDetectedThresholdsWithoutTellingTheHost)
{
    // A sine clipped at 0.25 lets detection move the upper threshold off its −6 dB default. The
    // host log is cleared first, so the final check sees only what detection reports.
    process(clippedSine(0.25f), 200);
    host.changes.clear();
    child<juce::TextButton>("detectButton").triggerClick();
    deliverPendingMessages();

    EXPECT_NE(engineValue(Korvelper::upperThresholdId), -6.0f);
    // The sliders show the detected values rounded to their 0.1 dB step.
    EXPECT_NEAR(child<ParameterSlider>("upperThresholdSlider").getValue(),
                engineValue(Korvelper::upperThresholdId), 0.051);
    EXPECT_NEAR(child<ParameterSlider>("lowerThresholdSlider").getValue(),
                engineValue(Korvelper::lowerThresholdId), 0.051);
    EXPECT_NEAR(
        child<CurveEditor>("histogramCurveEditor").getHandle(KorvelAudioProcessorEditor::upperHandleId).x,
        expectedUpperHandleX(static_cast<float>(child<ParameterSlider>("upperThresholdSlider").getValue())),
        1e-5f);
    EXPECT_TRUE(host.changes.empty());
}

TEST_F(KorvelEditor, HostHighlightColoursTheControlAndTheThemeColourReturnsAfterwards)
{
    auto& input = child<ParameterSlider>("inputGainSlider");
    // Index 3, the input gain, takes the highlight colour; switching the highlight off restores
    // the theme's fill colour.
    editor->setControlHighlight({3, true, juce::Colours::hotpink});
    EXPECT_EQ(input.findColour(juce::Slider::rotarySliderFillColourId), juce::Colours::hotpink);
    editor->setControlHighlight({3, false, juce::Colours::hotpink});
    EXPECT_EQ(input.findColour(juce::Slider::rotarySliderFillColourId),
              editor->getCurrentTheme()->findColour(juce::Slider::rotarySliderFillColourId));

    // Output gain and quality are not highlighted; a bad index changes nothing.
    auto& output = child<ParameterSlider>("outputGainSlider");
    const auto before = output.findColour(juce::Slider::rotarySliderFillColourId);
    // Index 4 is a control without highlighting; indices 99 and −1 match no control. All three
    // must leave the output slider's colour as it was.
    editor->setControlHighlight({4, true, juce::Colours::hotpink});
    editor->setControlHighlight({99, true, juce::Colours::hotpink});
    editor->setControlHighlight({-1, true, juce::Colours::hotpink});
    EXPECT_EQ(output.findColour(juce::Slider::rotarySliderFillColourId), before);
}

TEST_F(KorvelEditor, RestoresItsSizeFromTheSettingsFileAndStoresItOnClosing)
{
    // Closing the editor stores its size in the processor's settings.
    editor->setSize(900, 450);
    closeEditor();
    EXPECT_EQ(processor->settings().getIntValue(KorvelAudioProcessorEditor::lastWidthKey), 900);
    EXPECT_EQ(processor->settings().getIntValue(KorvelAudioProcessorEditor::lastHeightKey), 450);

    // Through the file, as the next instance would read it.
    ASSERT_TRUE(processor->settings().save());
    // Switching to the settings file makes the reopened editor read the size back from what was
    // saved.
    processor->useSettingsFile();
    openEditor();
    EXPECT_EQ(editor->getWidth(), 900);
    EXPECT_EQ(editor->getHeight(), 450);
}

TEST_F(KorvelEditor, TakesAStoredSizeBelowTheMinimumAsItIsButIgnoresImpossibleOnes)
{
    struct Case
    {
        const char* width;
        const char* height;
        int expectedWidth, expectedHeight;
    };
    for (const auto& c :
         {Case{"600", "300", 600, 300}, Case{"0", "-5", 800, 372}, Case{"abc", "99999999", 800, 372}})
    {
        closeEditor();
        processor->settings().setValue(KorvelAudioProcessorEditor::lastWidthKey, c.width);
        processor->settings().setValue(KorvelAudioProcessorEditor::lastHeightKey, c.height);
        openEditor();
        EXPECT_EQ(editor->getWidth(), c.expectedWidth) << c.width;
        EXPECT_EQ(editor->getHeight(), c.expectedHeight) << c.height;
    }
}

TEST_F(KorvelEditor, LeavesTheProcessorsListenersWhenClosed)
{
    // The test passes if the parameter change and the undo after closing run without touching the
    // destroyed editor.
    closeEditor();
    // A change reported after closing must not reach the deleted editor.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    processor->setParameter(0, 0.5f);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    processor->undo();
    SUCCEED();
}
