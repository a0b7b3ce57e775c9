/*
 * Tests a multichannel sample container whose copies share storage until one of them is written,
 * which then copies once. It covers when reshape keeps or replaces storage, how empty and
 * degenerate shapes answer level queries, the shape rules of arithmetic, and complex spectra built
 * from magnitude and phase. The ramp helper numbers samples so each result shows where its values
 * came from.
 */
#include "engine/Signals/Signal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using vesk::audio::ComplexSignal32;
using vesk::audio::Signal32;

namespace
{

// Channel c, sample i holds 100c + i, e.g. ramp(2, 4) gives 0..3 and 100..103.
Signal32 ramp(int numChannels, int numSamples)
{
    Signal32 signal(numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            signal.getWriteChannelPtr(c)[i] = float(c * 100 + i);
    return signal;
}

} // namespace

TEST(Signal, CopySharesStorageUntilWrittenAndCopiesOnlyOnce)
{
    Signal32 original(1, 4, 0.25f);
    Signal32 copy = original;
    EXPECT_EQ(copy.data, original.data);

    // The first write through shared storage gives the copy its own storage with every sample
    // copied, leaving the original's 0.25 alone.
    copy.getWriteChannelPtr(0)[0] = 1.0f;
    EXPECT_NE(copy.data, original.data);
    EXPECT_EQ(original.getReadChannelPtr(0)[0], 0.25f);
    EXPECT_EQ(copy.getReadChannelPtr(0)[1], 0.25f);

    const auto* afterFirstWrite = copy.data.get();
    // Now held alone, so a second write goes to the same storage without copying again.
    copy.getWriteChannelPtr(0)[1] = 2.0f;
    EXPECT_EQ(copy.data.get(), afterFirstWrite);
}

TEST(Signal, StorageHeldAloneIsWrittenInPlace)
{
    Signal32 signal(2, 3, 0.0f);
    const auto storage = signal.data.get();
    const float* channel = signal.getReadChannelPtr(1);
    EXPECT_EQ(signal.getWriteChannelPtr(1), channel);
    EXPECT_EQ(signal.data.get(), storage);
}

TEST(Signal, ShapesOfStorageAndSignalAgree)
{
    const Signal32 signal(3, 5);
    ASSERT_NE(signal.data, nullptr);
    EXPECT_EQ(signal.data->numChannels, 3);
    EXPECT_EQ(signal.data->numSamples, 5);
    EXPECT_EQ(signal.data->allocatedSamples, 5);
    EXPECT_EQ(signal.data->channelPointers, signal.data->buffers);
}

struct ReshapeCase
{
    const char* name;
    int numChannels;
    int numSamples;
    // Whether a copy holds the storage when reshape is called.
    bool sharedFirst;
    // Whether reshape is expected to keep the same storage object.
    bool keepsStorage;
};

class SignalReshape : public ::testing::TestWithParam<ReshapeCase>
{
};

TEST_P(SignalReshape, KeepsStorageHeldAloneWithRoomAndNeverTouchesACopy)
{
    const ReshapeCase& shape = GetParam();
    Signal32 signal = ramp(2, 8);
    const auto* storage = signal.data.get();
    const Signal32 copy = shape.sharedFirst ? signal : Signal32();

    // Storage is kept only when held alone, with the same channel count and no more samples than
    // it has room for; OtherChannelCount is smaller in both and still gets new storage.
    signal.reshape(shape.numChannels, shape.numSamples);
    EXPECT_EQ(signal.numChannels, shape.numChannels);
    EXPECT_EQ(signal.numSamples, shape.numSamples);
    EXPECT_EQ(signal.data->numChannels, shape.numChannels);
    EXPECT_EQ(signal.data->numSamples, shape.numSamples);
    EXPECT_EQ(signal.data.get() == storage, shape.keepsStorage);
    EXPECT_EQ(signal.data.use_count(), 1);

    // Writing every sample after reshape checks that the copy, where there is one, still has its
    // 8-sample ramp, e.g. 100, 101, 102 in channel 1.
    for (int c = 0; c < signal.numChannels; ++c)
        std::fill_n(signal.getWriteChannelPtr(c), signal.numSamples, -1.0f);
    if (shape.sharedFirst)
    {
        EXPECT_EQ(copy.numSamples, 8);
        EXPECT_THAT(std::vector<float>(copy.getReadChannelPtr(1), copy.getReadChannelPtr(1) + 3),
                    ElementsAre(100.0f, 101.0f, 102.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SignalReshape,
                         ::testing::Values(ReshapeCase{"Shorter", 2, 3, false, true},
                                           ReshapeCase{"Same", 2, 8, false, true},
                                           ReshapeCase{"NoSamples", 2, 0, false, true},
                                           ReshapeCase{"Longer", 2, 9, false, false},
                                           ReshapeCase{"OtherChannelCount", 1, 3, false, false},
                                           ReshapeCase{"SharedWithACopy", 2, 3, true, false}),
                         [](const auto& shapeCase) { return std::string(shapeCase.param.name); });

TEST(Signal, ReshapedStorageGrowsBackToItsRoomAndCopiesOnlyTheSamplesInUse)
{
    Signal32 signal = ramp(1, 6);
    const auto* storage = signal.data.get();
    signal.reshape(1, 2);
    const Signal32 copy = signal;
    signal.getWriteChannelPtr(0)[0] = 7.0f; // copy-on-write of the two samples in use
    EXPECT_EQ(copy.data.get(), storage);
    // The copy-on-write storage gets room for only the 2 samples in use, not the 6 of the shared
    // storage.
    EXPECT_EQ(signal.data->allocatedSamples, 2);
    EXPECT_EQ(copy.getReadChannelPtr(0)[0], 0.0f);

    Signal32 alone = ramp(1, 6);
    const auto* aloneStorage = alone.data.get();
    alone.reshape(1, 2);
    // Shrinking kept the room for 6, so growing back to 6 reuses the same storage.
    alone.reshape(1, 6);
    EXPECT_EQ(alone.data.get(), aloneStorage);
    EXPECT_EQ(alone.data->allocatedSamples, 6);
}

TEST(Signal, ValueConstructorFillsEveryChannel)
{
    const Signal32 signal(2, 3, 0.5f);
    for (int c = 0; c < 2; ++c)
        EXPECT_THAT(std::vector<float>(signal.getReadChannelPtr(c), signal.getReadChannelPtr(c) + 3),
                    ElementsAre(0.5f, 0.5f, 0.5f));
}

TEST(Signal, SignalWithChannelsButNoSamples)
{
    const Signal32 signal(2, 0);
    ASSERT_NE(signal.data, nullptr);
    EXPECT_EQ(signal.getReadChannelPtr(0), nullptr);
    EXPECT_EQ(signal.getReadChannelPtr(1), nullptr);
    EXPECT_THAT(signal.getSums(), ElementsAre(0.0f, 0.0f));
    // Per-channel sums are zeros, the RMS level is NaN with no samples, and the max levels throw
    // rather than answer.
    EXPECT_TRUE(std::isnan(signal.getRmsLevel()));
    EXPECT_THROW(signal.getMaxLevels(), std::runtime_error);
}

TEST(Signal, SignalWithSamplesButNoChannels)
{
    const Signal32 signal(0, 5);
    ASSERT_NE(signal.data, nullptr);
    EXPECT_TRUE(signal.getSums().empty());
    EXPECT_TRUE(signal.getMaxLevels().empty());
    // With no channels the RMS level is 0, unlike the NaN of channels with no samples.
    EXPECT_EQ(signal.getRmsLevel(), 0.0f);
}

TEST(Signal, EmptySignalHasNoStorageAndAnswersSafely)
{
    // Both a default-constructed signal and the static empty have no storage and answer queries
    // with empty lists, NaN or null.
    for (const Signal32& empty : {Signal32(), Signal32::empty})
    {
        EXPECT_EQ(empty.data, nullptr);
        EXPECT_EQ(empty.numChannels, 0);
        EXPECT_EQ(empty.numSamples, 0);
        EXPECT_TRUE(empty.getSums().empty());
        EXPECT_TRUE(empty.getMaxLevels().empty());
        EXPECT_TRUE(std::isnan(empty.getRmsLevel()));
        EXPECT_EQ(empty.getReadChannelPtr(0), nullptr);
    }
    Signal32 writable;
    EXPECT_EQ(writable.getWriteChannelPtr(0), nullptr);
    EXPECT_EQ(ComplexSignal32::empty.data, nullptr);
    EXPECT_EQ(vesk::audio::Signal64::empty.numChannels, 0);
    EXPECT_EQ(vesk::audio::ComplexSignal64::empty.data, nullptr);
}

TEST(Signal, MissingChannelsGiveNullPointers)
{
    Signal32 signal(2, 4, 0.0f);
    // Indexes past the last channel, or negative ones, give null instead of a pointer outside the
    // storage.
    EXPECT_EQ(signal.getReadChannelPtr(2), nullptr);
    EXPECT_EQ(signal.getReadChannelPtr(-1), nullptr);
    EXPECT_EQ(signal.getWriteChannelPtr(2), nullptr);
}

TEST(Signal, NegativeCountsAreTreatedAsZero)
{
    const Signal32 signal(-2, -3);
    EXPECT_EQ(signal.numChannels, 0);
    EXPECT_EQ(signal.numSamples, 0);
}

TEST(Signal, RmsLevelMultipliesByTheChannelCount)
{
    Signal32 stereo(2, 8, 0.0f);
    vesk::vo::setToValue(0.5f, stereo.getWriteChannelPtr(0), 8);
    // Channel 0 holds 0.5 and channel 1 zeros: the level is the root of the per-channel mean
    // squares summed, √(0.25 + 0) ≈ 0.707, where a mean over all 16 samples would give ≈ 0.354.
    EXPECT_NEAR(stereo.getRmsLevel(), std::sqrt(2.0f * 0.25f), 1e-6f);
    EXPECT_NEAR(Signal32(1, 8, 0.5f).getRmsLevel(), 0.5f, 1e-6f);
}

TEST(Signal, MaxLevelsAreSignedPerChannel)
{
    Signal32 signal(2, 3, -2.0f);
    signal.getWriteChannelPtr(0)[1] = -0.25f;
    signal.getWriteChannelPtr(1)[2] = 0.75f;
    // Max levels keep their sign: channel 0's largest of -2, -0.25, -2 is -0.25, not the -2 of
    // largest magnitude.
    EXPECT_THAT(signal.getMaxLevels(), ElementsAre(-0.25f, 0.75f));
    EXPECT_THAT(ramp(2, 4).getSums(), ElementsAre(6.0f, 406.0f));
}

TEST(Signal, ArithmeticUsesTheLeftOperandsShapeAndLeavesOperandsAlone)
{
    const Signal32 left = ramp(1, 3);
    const Signal32 right = ramp(2, 5);
    // The 1x3 left operand sets the shape, so only the first 3 samples of right's channel 0 are
    // used: 0·0, 1·1, 2·2 give 0, 1, 4.
    const Signal32 product = left * right;
    const Signal32 sum = left + right;
    const Signal32 scaled = left * 2.0f;
    for (const Signal32* result : {&product, &sum, &scaled})
    {
        EXPECT_EQ(result->numChannels, 1);
        EXPECT_EQ(result->numSamples, 3);
        EXPECT_NE(result->data, left.data);
    }
    EXPECT_THAT(std::vector<float>(product.getReadChannelPtr(0), product.getReadChannelPtr(0) + 3),
                ElementsAre(0.0f, 1.0f, 4.0f));
    EXPECT_THAT(std::vector<float>(sum.getReadChannelPtr(0), sum.getReadChannelPtr(0) + 3),
                ElementsAre(0.0f, 2.0f, 4.0f));
    EXPECT_THAT(std::vector<float>(scaled.getReadChannelPtr(0), scaled.getReadChannelPtr(0) + 3),
                ElementsAre(0.0f, 2.0f, 4.0f));
    EXPECT_EQ(left.getReadChannelPtr(0)[2], 2.0f);
}

TEST(Signal, ArithmeticWithASmallerRightOperandRaisesInsteadOfReadingPastIt)
{
    const Signal32 big = ramp(2, 5);
    const Signal32 fewerSamples = ramp(2, 4);
    const Signal32 fewerChannels = ramp(1, 5);
    // A right operand with fewer samples or channels than the left throws invalid_argument rather
    // than being read past its end.
    EXPECT_THROW(big * fewerSamples, std::invalid_argument);
    EXPECT_THROW(big + fewerChannels, std::invalid_argument);
}

TEST(Signal, ScalingInPlaceCopiesASharedStorageFirst)
{
    Signal32 original(1, 2, 1.0f);
    Signal32 copy = original;
    // Scaling in place detaches the copy from the shared storage first, so the original keeps 1.
    copy *= 3.0f;
    EXPECT_EQ(copy.getReadChannelPtr(0)[1], 3.0f);
    EXPECT_EQ(original.getReadChannelPtr(0)[1], 1.0f);
}

TEST(ComplexSignal, FromPolarReplacesStorageOfAnotherShapeAndWritesInPlaceOtherwise)
{
    Signal32 magnitudes(1, 2, 2.0f);
    Signal32 phases(1, 2, 0.0f);
    phases.getWriteChannelPtr(0)[1] = float(M_PI / 2);

    ComplexSignal32 spectrum(3, 7);
    // fromPolar takes the 1x2 shape of its inputs and drops the 3x7 storage; magnitude 2 at phase
    // 0 gives real 2, and at phase π/2 imaginary 2.
    spectrum.fromPolar(magnitudes, phases);
    EXPECT_EQ(spectrum.numChannels, 1);
    EXPECT_EQ(spectrum.numSamples, 2);
    EXPECT_EQ(spectrum.data->numSamples, 2);
    EXPECT_NEAR(spectrum.getReadChannelPtr(0)[0].real(), 2.0f, 1e-6f);
    EXPECT_NEAR(spectrum.getReadChannelPtr(0)[1].imag(), 2.0f, 1e-6f);

    const auto* storage = spectrum.data.get();
    ComplexSignal32 sharer = spectrum;
    // The storage is shared with sharer, so fromPolar writes new storage and sharer keeps the old
    // values.
    spectrum.fromPolar(magnitudes * 0.5f, phases);
    EXPECT_NE(spectrum.data.get(), storage); // copied because shared
    EXPECT_NEAR(sharer.getReadChannelPtr(0)[0].real(), 2.0f, 1e-6f);
    EXPECT_NEAR(spectrum.getReadChannelPtr(0)[0].real(), 1.0f, 1e-6f);

    const auto alone = spectrum.data.get();
    spectrum.fromPolar(magnitudes, phases);
    EXPECT_EQ(spectrum.data.get(), alone);
}

TEST(ComplexSignal, ComplexSamplesArePackedFloatPairs)
{
    ComplexSignal32 spectrum(1, 2);
    spectrum.getWriteChannelPtr(0)[1] = {3.0f, 4.0f};
    // Each complex sample is two adjacent floats, real then imaginary, so sample 1 is floats 2 and
    // 3.
    const float* floats = reinterpret_cast<const float*>(spectrum.getReadChannelPtr(0));
    EXPECT_EQ(floats[2], 3.0f);
    EXPECT_EQ(floats[3], 4.0f);
}
