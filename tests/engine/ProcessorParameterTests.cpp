/*
 * Tests TypedProcessorParameter for float and bool values, and BoolProcessorParameter. Float
 * parameters are checked for clamping to their range, ignoring NaN, reporting their range and
 * default, fixed-point text or a custom text function, and copies that take every field. Bool
 * parameters are checked for rounding, clamping, NaN handling and their "0"/"1" or "Off"/"On"
 * text. makeGain builds a -48 to 12 dB gain parameter that starts at 0.
 */
#include "engine/Processor/BoolProcessorParameter.h"
#include "engine/Processor/TypedProcessorParameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using vesk::audio::BoolProcessorParameter;
using vesk::audio::TypedProcessorParameter;

namespace
{
using FloatParameter = TypedProcessorParameter<float, void>;
using BoolParameter = TypedProcessorParameter<bool, void>;

// A float parameter with a range of -48 to 12 dB, a default of 0 and one decimal place, which most
// tests start from.
FloatParameter makeGain()
{
    FloatParameter p;
    p.name = "InputGain";
    p.unit = "dB";
    p.minimum = -48.0f;
    p.maximum = 12.0f;
    p.defaultValue = 0.0f;
    p.value = 0.0f;
    p.numDecimalPlaces = 1;
    return p;
}

constexpr float inf = std::numeric_limits<float>::infinity();
} // namespace

TEST(FloatParameter, StoresValuesClampedToItsRange)
{
    const struct
    {
        float written, stored;
    } cases[] = {{20.0f, 12.0f},   {-60.0f, -48.0f}, {5.5f, 5.5f},  {12.0f, 12.0f},
                 {-48.0f, -48.0f}, {inf, 12.0f},     {-inf, -48.0f}};
    for (const auto& c : cases)
    {
        FloatParameter p = makeGain();
        p.setFromFloatValue(c.written);
        EXPECT_EQ(p.getAsFloatValue(), c.stored) << "written " << c.written;
    }
}

TEST(FloatParameter, IgnoresNotANumberAndKeepsItsValue)
{
    FloatParameter p = makeGain();
    p.setFromFloatValue(3.0f);
    // A NaN write is ignored, so the earlier 3.0 stays.
    p.setFromFloatValue(std::nanf(""));
    EXPECT_EQ(p.getAsFloatValue(), 3.0f);
}

TEST(FloatParameter, ReportsRangeAndDefault)
{
    const FloatParameter p = makeGain();
    float lowest = 0, highest = 0;
    p.getFloatParameterRange(lowest, highest);
    EXPECT_EQ(lowest, -48.0f);
    EXPECT_EQ(highest, 12.0f);
    EXPECT_EQ(p.getDefaultValueAsFloat(), 0.0f);
    EXPECT_EQ(p.getNumOfDecimalPlaces(), 1);
}

TEST(FloatParameter, TextIsFixedPointWithItsDecimalPlaces)
{
    const struct
    {
        float value;
        int places;
        const char* text;
    } cases[] = {{-6.0f, 1, "-6.0"}, {0.0f, 1, "0.0"}, {50.0f, 1, "50.0"},        {100.0f, 1, "100.0"},
                 {-6.25f, 0, "-6"},  {2.5f, 0, "2"},   {1.0f / 3.0f, 3, "0.333"}, {12345.0f, 1, "12345.0"}};
    for (const auto& c : cases)
    {
        FloatParameter p = makeGain();
        // The range is widened so values such as 12345 are not clamped before formatting.
        p.minimum = -1e6f;
        p.maximum = 1e6f;
        p.numDecimalPlaces = c.places;
        p.setFromFloatValue(c.value);
        EXPECT_EQ(p.getValueText(), c.text);
    }
}

TEST(FloatParameter, TextUsesItsTextFunctionWhenSet)
{
    FloatParameter p = makeGain();
    // A set valueToText replaces the fixed-point formatting.
    p.valueToText = [](float v) { return "gain " + std::to_string(static_cast<int>(v)); };
    p.setFromFloatValue(-7.0f);
    EXPECT_EQ(p.getValueText(), "gain -7");
}

TEST(FloatParameter, CopyAndAssignmentTakeEveryField)
{
    FloatParameter source = makeGain();
    source.valueToText = [](float) { return std::string("text"); };
    source.setFromFloatValue(-3.0f);

    const FloatParameter copy(source);
    FloatParameter assigned;
    // Both copy construction and assignment are checked, including the text function and the value
    // read through load().
    assigned = source;
    for (const FloatParameter* p : std::initializer_list<const FloatParameter*>{&copy, &assigned})
    {
        EXPECT_EQ(p->value.load(), -3.0f);
        EXPECT_EQ(p->defaultValue, 0.0f);
        EXPECT_EQ(p->minimum, -48.0f);
        EXPECT_EQ(p->maximum, 12.0f);
        EXPECT_EQ(p->name, "InputGain");
        EXPECT_EQ(p->unit, "dB");
        EXPECT_EQ(p->numDecimalPlaces, 1);
        EXPECT_EQ(p->getValueText(), "text");
    }
    assigned.setFromFloatValue(4.0f);
    // Writing to the assigned copy must not change the source.
    EXPECT_EQ(source.getAsFloatValue(), -3.0f) << "a copy is independent of its source";
}

TEST(BoolParameter, RoundsToNearestWithTiesToEvenThenTakesNonzeroAsTrue)
{
    const struct
    {
        float written;
        bool stored;
    } cases[] = {{0.4f, false},  {0.5f, false}, {0.6f, true},   {1.5f, true}, {-1.0f, true},
                 {-0.5f, false}, {2.5f, true},  {-0.4f, false}, {1.0f, true}, {inf, true}};
    for (const auto& c : cases)
    {
        BoolParameter p;
        p.maximum = true;
        // Starting from the opposite of the expected value makes a write that changes nothing fail
        // the test.
        p.value = !c.stored;
        p.setFromFloatValue(c.written);
        EXPECT_EQ(p.value.load(), c.stored) << "written " << c.written;
        EXPECT_EQ(p.getAsFloatValue(), c.stored ? 1.0f : 0.0f);
    }
}

TEST(BoolParameter, ClampsInTheOrderFalseBeforeTrue)
{
    BoolParameter onlyFalse; // minimum and maximum false
    // With both bounds false, writing 1 still stores false.
    onlyFalse.setFromFloatValue(1.0f);
    EXPECT_FALSE(onlyFalse.value.load());

    BoolParameter onlyTrue;
    onlyTrue.minimum = true;
    onlyTrue.maximum = true;
    // With both bounds true, writing 0 still stores true, and the range is then reported as 1 to
    // 1.
    onlyTrue.setFromFloatValue(0.0f);
    EXPECT_TRUE(onlyTrue.value.load());

    float lowest = -1, highest = -1;
    onlyTrue.getFloatParameterRange(lowest, highest);
    EXPECT_EQ(lowest, 1.0f);
    EXPECT_EQ(highest, 1.0f);
}

TEST(BoolParameter, IgnoresNotANumber)
{
    BoolParameter p;
    p.maximum = true;
    p.setFromFloatValue(std::nanf(""));
    // NaN is ignored, so the default false stays.
    EXPECT_FALSE(p.value.load());
}

TEST(BoolParameter, PlainTextIsOneOrZeroAndOnOffParameterSaysOnOrOff)
{
    BoolParameter plain;
    plain.maximum = true;
    // A plain bool parameter shows "0" or "1"; BoolProcessorParameter shows "Off" or "On" and
    // starts off.
    EXPECT_EQ(plain.getValueText(), "0");
    plain.setFromFloatValue(1.0f);
    EXPECT_EQ(plain.getValueText(), "1");

    BoolProcessorParameter onOff;
    onOff.maximum = true;
    EXPECT_FALSE(onOff.value.load()) << "starts off";
    EXPECT_EQ(onOff.getValueText(), "Off");
    onOff.setFromFloatValue(1.0f);
    EXPECT_EQ(onOff.getValueText(), "On");
}
