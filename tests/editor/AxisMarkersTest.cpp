/*
 * Checks the marker lists that Axis builds in its automatic, decibel and custom modes, reading
 * each marker back as text and a 0..1 position through getMarkers and getCurrentMarkerPositions.
 * Most cases go through VerticalAxis, which applies mode, size and value range in that order. The
 * minimum spacing is therefore 24 / height of the axis length. Fixed examples pin exact texts and
 * positions, while property checks over random and degenerate ranges require ordered, spaced,
 * finite markers whose texts name the value at their position. getLocalStepSize is also called
 * directly to pin the step search.
 */
#include "editor/Axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
// Plain copy of one marker, with its text as std::string so that gtest can compare and print it.
struct ExpectedMarker
{
    std::string text;
    float position;
};

// Keeps the markers in the axis's own order with no sorting, so tests that check order see what
// the axis stored.
std::vector<ExpectedMarker> markersOf(const Axis& axis)
{
    std::vector<ExpectedMarker> result;
    for (const auto& marker : axis.getMarkers())
        result.push_back({marker.text.toStdString(), marker.position});
    return result;
}

// The size check is an ASSERT, so a length mismatch ends the test before actual[i] could be read
// past its end. The default tolerance of 1e-6 suits positions that are exact tenths, and decibel
// cases pass a looser one.
void expectMarkers(const Axis& axis, const std::vector<ExpectedMarker>& expected, float tolerance = 1.0e-6f)
{
    const auto actual = markersOf(axis);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // Tags each failure with the index of the marker that failed.
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].text, expected[i].text);
        EXPECT_NEAR(actual[i].position, expected[i].position, tolerance);
    }
}

// A vertical axis keeps 24 / height between markers with the default text height.
struct VerticalAxis
{
    VerticalAxis(AxisMode mode, double start, double end, int height)
    {
        axis.setMode(mode);
        axis.setSize(40, height);
        axis.setValueRange({start, end});
    }
    Axis axis;
};

// Text expected for the marker at zero amplitude, whose level has no finite value. It is built
// through CharPointer_UTF8 so that the comparison does not depend on the source file's encoding.
const std::string minusInfinity = juce::String(juce::CharPointer_UTF8("-\xe2\x88\x9e")).toStdString();
} // namespace

TEST(AxisMarkers, ANewAxisHasNoneUntilItIsSizedOrConfigured)
{
    // A default-constructed axis holds no markers; only a resize lays out its default range.
    Axis axis;
    EXPECT_TRUE(axis.getCurrentMarkerPositions().empty());
    axis.setSize(40, 300); // resized prepares the default 0..100 range
    EXPECT_FALSE(axis.getCurrentMarkerPositions().empty());
}

TEST(AxisMarkers, AutomaticStepsOfHalfAUnitOverMinusFiveToZero)
{
    // Span 5 at spacing 0.08 needs a step of at least 0.4, so the search passes 0.1 and 0.2 and
    // stops at 0.5. The eleven markers -5.0, -4.5, ..., 0.0 then lie 0.1 apart in position.
    VerticalAxis fixture(AxisMode::automatic, -5.0, 0.0, 300); // spacing 0.08
    std::vector<ExpectedMarker> expected;
    for (int i = 0; i <= 10; ++i)
        expected.push_back({juce::String(-5.0 + 0.5 * i, 1).toStdString(), 0.1f * static_cast<float>(i)});
    expected.back().text = "0.0";
    expectMarkers(fixture.axis, expected);
    EXPECT_EQ(markersOf(fixture.axis).front().text, "-5.0");
}

TEST(AxisMarkers, AutomaticStepsOfTwoTenthsOverMinusOneToOne)
{
    // Span 2 needs a step of at least 0.071 × 2 ≈ 0.142, so the step is 0.2. Eleven markers run
    // from -1.0 to 1.0, the second at 0.2 / 2 = 0.1.
    VerticalAxis fixture(AxisMode::automatic, -1.0, 1.0, 338); // spacing about 0.071
    const auto markers = markersOf(fixture.axis);
    ASSERT_EQ(markers.size(), 11u);
    EXPECT_EQ(markers.front().text, "-1.0");
    EXPECT_EQ(markers[5].text, "0.0");
    EXPECT_EQ(markers.back().text, "1.0");
    EXPECT_NEAR(markers[1].position, 0.1f, 1.0e-6f);
}

TEST(AxisMarkers, AutomaticMarkersStartAtTheFirstMultipleInsideTheRange)
{
    // Spacing 24 / 240 = 0.1 on a span of 1.9 needs a step of at least 0.19, giving 0.2. The first
    // multiple of 0.2 not below -0.95 is -0.8, at position 0.15 / 1.9 ≈ 0.079, and the nine
    // markers -0.8 to 0.8 follow.
    VerticalAxis fixture(AxisMode::automatic, -0.95, 0.95, 240); // spacing 0.1
    const auto markers = markersOf(fixture.axis);
    ASSERT_FALSE(markers.empty());
    EXPECT_EQ(markers.front().text, "-0.8");
    EXPECT_EQ(markers.back().text, "0.8");
    EXPECT_EQ(markers.size(), 9u);
}

TEST(AxisMarkers, DecibelMarkersSpreadOutwardFromTheZeroPoint)
{
    // Amplitude -1..1 puts zero at position 0.5, and that marker comes first. The rest run away
    // from it, first down to 0 dB at position 0 and then up to 0 dB at 1. For example -15 dB is an
    // amplitude of 10^(-15/20) ≈ 0.178, so its position is (1 - 0.178) / 2 ≈ 0.411.
    VerticalAxis fixture(AxisMode::decibel, -1.0, 1.0, 300); // spacing 0.08
    expectMarkers(fixture.axis,
                  {{minusInfinity, 0.5f},
                   {"-15", 0.4111f},
                   {"-9", 0.3226f},
                   {"-5", 0.2188f},
                   {"-2", 0.1028f},
                   {"0", 0.0f},
                   {"-15", 0.5889f},
                   {"-9", 0.6774f},
                   {"-5", 0.7812f},
                   {"-2", 0.8972f},
                   {"0", 1.0f}},
                  1.0e-3f);
}

TEST(AxisMarkers, DecibelMarkersOfARangeAwayFromZeroLeaveOutTheEndLevel)
{
    // The range covers -40 dB (0.01) to 0 dB (1.0). Every marker must name a negative level below
    // position 1, so the 0 dB end gets none, and the amplitude at each position must give back its
    // text.
    VerticalAxis fixture(AxisMode::decibel, 0.01, 1.0, 300);
    const auto markers = markersOf(fixture.axis);
    ASSERT_FALSE(markers.empty());
    for (const auto& marker : markers)
    {
        SCOPED_TRACE(marker.text);
        EXPECT_LT(std::stod(marker.text), 0.0);
        EXPECT_GE(marker.position, 0.0f);
        EXPECT_LT(marker.position, 1.0f);
        // Each text names the level at its position.
        const double amplitude = 0.01 + marker.position * 0.99;
        EXPECT_NEAR(20.0 * std::log10(amplitude), std::stod(marker.text), 1.0e-3);
    }
    for (size_t i = 1; i < markers.size(); ++i)
        EXPECT_GT(markers[i].position - markers[i - 1].position, 0.08f);
}

TEST(AxisMarkers, DecibelMarkersOfANegativeRangeRunFromTheStartLevelTowardsTheEnd)
{
    // Amplitude -0.01 is -40 dB and -1 is 0 dB, so the markers start with 0 dB at position 0 and
    // stay above -40. The level is taken of the magnitude because the amplitudes here are
    // negative.
    VerticalAxis fixture(AxisMode::decibel, -1.0, -0.01, 300);
    const auto markers = markersOf(fixture.axis);
    ASSERT_FALSE(markers.empty());
    EXPECT_EQ(markers.front().text, "0"); // whole decibels: the step is 1 dB
    EXPECT_EQ(markers.front().position, 0.0f);
    for (const auto& marker : markers)
    {
        SCOPED_TRACE(marker.text);
        EXPECT_GT(std::stod(marker.text), -40.0);
        const double amplitude = -1.0 + marker.position * 0.99;
        EXPECT_NEAR(20.0 * std::log10(-amplitude), std::stod(marker.text), 1.0e-3);
    }
}

// An end beyond the largest float has no finite level; the levels that a float amplitude can reach
// still get their markers, and the outward walk ends.
TEST(AxisMarkers, DecibelMarkersOfARangeBeyondTheFloatLevelsStopAtTheLoudestFloatLevel)
{
    // 1e39 exceeds the largest float, about 3.4e38, so the end level would be 780 dB while a float
    // reaches only about 770.6 dB. The first marker sits at amplitude 0.
    constexpr double end = 1.0e39;
    VerticalAxis fixture(AxisMode::decibel, 0.0, end, 300);
    const auto markers = markersOf(fixture.axis);
    ASSERT_GT(markers.size(), 1u);
    EXPECT_EQ(markers.front().text, minusInfinity);
    for (size_t i = 1; i < markers.size(); ++i)
    {
        SCOPED_TRACE(markers[i].text);
        // Start is 0, so position × end is the amplitude at each marker.
        EXPECT_NEAR(20.0 * std::log10(markers[i].position * end), std::stod(markers[i].text), 1.0e-3);
    }
    EXPECT_LE(std::stod(markers.back().text), 20.0 * std::log10(std::numeric_limits<float>::max()));
}

TEST(AxisMarkers, AReversedRangeMakesNoAutomaticMarkers)
{
    // An end below the start gives no automatic markers.
    VerticalAxis fixture(AxisMode::automatic, 2.0, 1.0, 300);
    EXPECT_TRUE(fixture.axis.getCurrentMarkerPositions().empty());
}

TEST(AxisMarkers, SettingTheTitleLeavesTheMarkers)
{
    VerticalAxis fixture(AxisMode::automatic, -5.0, 0.0, 300);
    // The custom markers are stored while automatic mode is active. Changing the label text must
    // then leave the position list exactly as it was.
    fixture.axis.setCustomMarkers({{"x", 0.5f}}); // not the current mode: nothing changes
    const auto before = fixture.axis.getCurrentMarkerPositions();
    fixture.axis.setLabelText("Density");
    EXPECT_EQ(fixture.axis.getCurrentMarkerPositions(), before);
}

TEST(AxisMarkers, NoMarkersWithoutRoomOrSpan)
{
    // For every mode, a zero width empties the list and a width of 40 restores it. Only automatic
    // and decibel modes are also checked with an empty span.
    for (const AxisMode mode : {AxisMode::automatic, AxisMode::decibel, AxisMode::custom})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        Axis axis;
        // Set before the mode, so that custom mode has a marker to show once it has room.
        axis.setCustomMarkers({{"a", 0.25f}});
        axis.setMode(mode);
        axis.setSize(0, 300);
        axis.setValueRange({-1.0, 1.0});
        EXPECT_TRUE(axis.getCurrentMarkerPositions().empty());
        axis.setSize(40, 300);
        EXPECT_FALSE(axis.getCurrentMarkerPositions().empty());
        if (mode != AxisMode::custom)
        {
            axis.setValueRange({0.5, 0.5});
            EXPECT_TRUE(axis.getCurrentMarkerPositions().empty());
        }
    }
}

TEST(AxisMarkers, CustomMarkersKeepTheirOrderAndDropCrowdedOnes)
{
    Axis axis;
    // Default placement at height 300 gives spacing 0.08. "crowded" at 0.05 lies within 0.08 of
    // "low" and is dropped. "outside" at 1.5 is kept although it is beyond 1, being 1.0 from
    // "mid".
    axis.setSize(40, 300); // spacing 0.08
    axis.setMode(AxisMode::custom);
    axis.setCustomMarkers({{"low", 0.0f}, {"crowded", 0.05f}, {"mid", 0.5f}, {"outside", 1.5f}});
    expectMarkers(axis, {{"low", 0.0f}, {"mid", 0.5f}, {"outside", 1.5f}});
}

TEST(AxisMarkers, HorizontalSpacingFollowsTheWidestEndText)
{
    Axis axis;
    axis.setPlacement(AxisPlacement::bottom);
    axis.setSize(600, 30);
    axis.setValueRange({-100.0, 100.0});
    const auto markers = markersOf(axis);
    ASSERT_GE(markers.size(), 3u);
    const juce::Font font(12.0f, juce::Font::plain);
    // Two and a half widths of the end text "-100" in a 12-point plain font, as a fraction of the
    // 600-pixel width.
    const double spacing = 2.5 * font.getStringWidthFloat("-100") / 600.0;
    for (size_t i = 1; i < markers.size(); ++i)
        EXPECT_GE(markers[i].position - markers[i - 1].position, spacing - 1.0e-6);
    // The vertical rule (24 / 30 pixels) would allow at most two markers.
    EXPECT_GT(markers.size(), 2u);
}

TEST(AxisLocalStep, StartsFromTheRoundedSpanAndGrowsByOneTwoFive)
{
    struct Case
    {
        double start, end, spacing, expected;
    };
    // With spacing 0 the result is the starting step, which these cases fit as 10^(round(log10
    // span) - 2): span 2 gives 0.01, span 5 gives 0.1 and span 100 gives 1. Otherwise the step
    // climbs 1, 2, 5 times a power of ten until it covers spacing × span. For example, span 100 at
    // spacing 0.3 needs 30, so it passes 1, 2, 5, 10 and 20 and stops at 50.
    const Case cases[] = {
        {-1.0, 1.0, 0.0, 0.01}, {0.0, 5.0, 0.0, 0.1},    {0.0, 100.0, 0.0, 1.0},
        {-5.0, 0.0, 0.08, 0.5}, {-1.0, 1.0, 0.071, 0.2}, {0.0, 100.0, 0.3, 50.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.end - c.start);
        Axis axis;
        EXPECT_NEAR(axis.getLocalStepSize(c.start, c.spacing, {c.start, c.end}), c.expected,
                    c.expected * 1.0e-9);
    }
}

// Whatever the range and size, automatic markers are increasing, inside 0..1, apart by at least
// the minimum spacing, and each text names the value at its position.
TEST(AxisMarkers, AutomaticMarkersAreOrderedSpacedAndTruthfulForRandomRanges)
{
    // A fixed seed, so every run checks the same 200 ranges.
    std::mt19937 random(20261212);
    std::uniform_real_distribution<double> logSpan(-3.0, 5.0), offset(-2.0, 2.0);
    std::uniform_int_distribution<int> height(30, 900);
    for (int trial = 0; trial < 200; ++trial)
    {
        // Span from 0.001 to 100000, start from -2 to 2 spans away from zero, height from 30 to
        // 900 pixels.
        const double span = std::pow(10.0, logSpan(random));
        const double start = offset(random) * span;
        const int h = height(random);
        SCOPED_TRACE(juce::String(start) + " span " + juce::String(span) + " height " + juce::String(h));
        VerticalAxis fixture(AxisMode::automatic, start, start + span, h);
        const auto markers = markersOf(fixture.axis);
        ASSERT_FALSE(markers.empty());
        const double spacing = 24.0 / h;
        // At most one marker per spacing plus one end. For example, height 300 gives 1 / 0.08 +
        // 1.5 = 14.
        EXPECT_LE(markers.size(), static_cast<size_t>(1.0 / spacing + 1.5));
        for (size_t i = 0; i < markers.size(); ++i)
        {
            EXPECT_GE(markers[i].position, 0.0f);
            EXPECT_LE(markers[i].position, 1.0f);
            const double value = start + markers[i].position * span;
            EXPECT_NEAR(std::stod(markers[i].text), value, span * 1.0e-5);
            if (i > 0)
            {
                // The 0.999 factor allows for float rounding of the positions.
                EXPECT_GE(markers[i].position - markers[i - 1].position, spacing * 0.999);
            }
        }
    }
}

// Ranges that are not finite or that lie below the resolution of their values must end the marker
// search rather than loop or divide by zero.
TEST(AxisMarkers, DegenerateRangesEndWithAFewMarkersOrNone)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN and infinite ends, a span of only a few units in the last place at 1e10, spans near the
    // bottom of the double range, a span of 2e308 that overflows to infinity, and levels down to
    // -1000 dB for 1e-50 in decibel mode.
    const vesk::types::Range<double> ranges[] = {
        {nan, 1.0},
        {0.0, nan},
        {-inf, 0.0},
        {0.0, inf},
        {1.0e10, 1.0e10 + 1.0e-5},
        {1.0, 1.0 + 1.0e-12},
        {1.0e-300, 2.0e-300},
        {-1.0e308, 1.0e308},
        {1.0e-50, 1.0},
    };
    for (const AxisMode mode : {AxisMode::automatic, AxisMode::decibel})
        for (const auto& range : ranges)
        {
            SCOPED_TRACE(juce::String(range.start) + " .. " + juce::String(range.end));
            VerticalAxis fixture(mode, range.start, range.end, 300);
            const auto positions = fixture.axis.getCurrentMarkerPositions();
            // Thirty is an upper bound on the marker count, not an expected count.
            EXPECT_LE(positions.size(), 30u);
            for (const float p : positions)
                EXPECT_TRUE(std::isfinite(p));
        }
}
