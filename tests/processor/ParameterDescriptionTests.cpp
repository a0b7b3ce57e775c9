/*
 * Checks how ParameterDescription maps a normalised 0..1 value onto an engine parameter and back,
 * using a FakeEngine shared through each fixture. Linear points run as a value-parameterised suite
 * over the gain range. The other tests cover clamping and rounding left to the engine, the
 * logarithmic midpoint, the default captured at construction, and the errors thrown while
 * constructing.
 */
#include "tests/processor/FakeEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
constexpr int gainId = 0;      // -48 .. 12 dB, default 0
constexpr int switchId = 1;    // on/off, default on
constexpr int frequencyId = 2; // 20 .. 20000 Hz, default 1000

struct ParameterDescriptionTest : ::testing::Test
{
    std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();

    // Builds a description of the given parameter on the fixture's engine; callers vary only the
    // id and the mapping mode.
    ParameterDescription make(int id, ParameterDescription::ParameterMappingMode mode)
    {
        return ParameterDescription(engine, id, "Name", "unit", 0.1f, mode);
    }
};

// One point of the linear gain mapping: the normalised input and the engine value it must produce.
struct LinearCase
{
    float normalized;
    float engineValue;
};

class LinearMappingOverGainRange : public ParameterDescriptionTest,
                                   public ::testing::WithParamInterface<LinearCase>
{
};

TEST_P(LinearMappingOverGainRange, WritesTheEngineValueAndReadsItBack)
{
    ParameterDescription description(engine, gainId, "Gain", "dB", 0.1f, ParameterDescription::linearMapping);
    description.setNormalizedParameterValue(GetParam().normalized, false);
    EXPECT_FLOAT_EQ(engine->getParameterValue(gainId), GetParam().engineValue);
    EXPECT_FLOAT_EQ(description.getNormalizedParameterValue(), GetParam().normalized);
}

// Each point is -48 + n * 60 dB across the 60 dB span, so 0.5 gives -48 + 30 = -18 and 0.8 gives
// -48 + 48 = 0.
INSTANTIATE_TEST_SUITE_P(Points, LinearMappingOverGainRange,
                         ::testing::Values(LinearCase{0.0f, -48.0f}, LinearCase{0.5f, -18.0f},
                                           LinearCase{0.8f, 0.0f}, LinearCase{1.0f, 12.0f}));

TEST_F(ParameterDescriptionTest, NormalisedValuesOutsideTheUnitRangeAreClampedByTheEngine)
{
    ParameterDescription description(engine, gainId, "Gain", "dB", 0.1f, ParameterDescription::linearMapping);
    // 1.5 maps past 12 dB and the engine stores the top of its range; -3.0 likewise lands on -48.
    description.setNormalizedParameterValue(1.5f, false);
    EXPECT_FLOAT_EQ(engine->getParameterValue(gainId), 12.0f);
    description.setNormalizedParameterValue(-3.0f, false);
    EXPECT_FLOAT_EQ(engine->getParameterValue(gainId), -48.0f);
}

TEST_F(ParameterDescriptionTest, LinearMappingOverAnOnOffParameterLetsTheEngineRound)
{
    ParameterDescription description(engine, switchId, "Switch", "", 1.0f,
                                     ParameterDescription::linearMapping);
    // Over a 0..1 range the engine receives 0.4 and 0.6 and rounds them to 0 and 1.
    description.setNormalizedParameterValue(0.4f, false);
    EXPECT_EQ(engine->getParameterValue(switchId), 0.0f);
    description.setNormalizedParameterValue(0.6f, false);
    EXPECT_EQ(engine->getParameterValue(switchId), 1.0f);
}

TEST_F(ParameterDescriptionTest, LogarithmicMappingMeetsTheGeometricMeanHalfWay)
{
    auto description = make(frequencyId, ParameterDescription::logarithmicMapping);
    description.setNormalizedParameterValue(0.5f, false);
    // The logarithmic mapping interpolates the logarithm, so halfway is sqrt(20 * 20000), about
    // 632.46 Hz.
    EXPECT_NEAR(engine->getParameterValue(frequencyId), std::sqrt(20.0 * 20000.0), 1e-3);

    engine->setParameterValue(frequencyId, 20000.0f, false);
    EXPECT_FLOAT_EQ(description.getNormalizedParameterValue(), 1.0f);
    engine->setParameterValue(frequencyId, 20.0f, false);
    EXPECT_FLOAT_EQ(description.getNormalizedParameterValue(), 0.0f);
}

TEST_F(ParameterDescriptionTest, DefaultIsTheEngineValueAtConstructionAndNeverChanges)
{
    engine->setParameterValue(gainId, -6.0f, false);
    auto description = make(gainId, ParameterDescription::linearMapping);
    engine->setParameterValue(gainId, 12.0f, false);
    description.setNormalizedParameterValue(0.0f, false);

    EXPECT_FLOAT_EQ(description.defaultValue, -6.0f);
    // The engine held -6 dB at construction, so the normalised default is (-6 + 48) / 60 = 0.7;
    // the later writes of 12 and -48 change neither field.
    EXPECT_FLOAT_EQ(description.defaultNormalizedValue, 0.7f);
}

TEST_F(ParameterDescriptionTest, AnUnknownMappingModeIsReportedAtConstruction)
{
    // The default is normalised while the description is built, so the mode is checked then.
    try
    {
        make(gainId, static_cast<ParameterDescription::ParameterMappingMode>(7));
        FAIL() << "expected an error";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Unknown mapping mode");
    }
    // The failed construction wrote nothing, so the gain stays at its 0 dB default.
    EXPECT_FLOAT_EQ(engine->getParameterValue(gainId), 0.0f);
}

TEST_F(ParameterDescriptionTest, AnIdTheEngineDoesNotHaveIsRefusedAtConstruction)
{
    // Id 3 lies past the three parameters named at the top of this file, and the constructor
    // throws std::out_of_range for it.
    EXPECT_THROW(make(3, ParameterDescription::linearMapping), std::out_of_range);
}
} // namespace
