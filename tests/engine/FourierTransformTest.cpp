/*
 * Checks FourierTransform's real forward and inverse transforms against slow double-precision sums
 * of the definition, over powers of two and other even sizes. It also covers the transform's
 * sizing, copy-on-write outputs and mismatched shapes, and checks that FftPlan gives identical
 * bins on arrays offset by one float. Both directions are unscaled, so a round trip returns N
 * times the input and tolerances grow with N.
 */
#include "engine/Signals/FourierTransform.h"
#include "engine/Signals/FftPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <stdexcept>
#include <vector>

using vesk::audio::ComplexSignal32;
using vesk::audio::FourierTransform;
using vesk::audio::Signal32;

namespace
{

Signal32 randomSignal(int numChannels, int numSamples, unsigned seed)
{
    // Seeded per call, so each size gets its own repeatable signal.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
    Signal32 signal(numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            signal.getWriteChannelPtr(c)[i] = distribution(generator);
    return signal;
}

// The definition, in double precision: slow and obviously right.
std::vector<std::complex<double>> naiveForward(const float* x, int n)
{
    // Only bins 0 to N/2 are kept; for a real input the rest are conjugates of these.
    std::vector<std::complex<double>> bins(std::size_t(n / 2 + 1));
    for (int k = 0; k <= n / 2; ++k)
        for (int t = 0; t < n; ++t)
            bins[std::size_t(k)] += double(x[t]) * std::polar(1.0, -2.0 * M_PI * double(t) * k / n);
    return bins;
}

std::vector<double> naiveInverse(const std::complex<float>* bins, int n)
{
    std::vector<double> samples(std::size_t(n), 0.0);
    for (int t = 0; t < n; ++t)
        for (int k = 0; k < n; ++k)
        {
            // Bins above N/2 mirror those below; DC and Nyquist count as real.
            std::complex<double> bin =
                k <= n / 2 ? std::complex<double>(bins[k]) : std::conj(std::complex<double>(bins[n - k]));
            // Dropping the imaginary parts of these two bins is what lets the test expect
            // inverseReal to ignore them. For N = 2 these are bins 0 and 1.
            if (k == 0 || k == n / 2)
                bin = bin.real();
            // Unscaled, with no 1/N, like the transform under test.
            samples[std::size_t(t)] += (bin * std::polar(1.0, 2.0 * M_PI * double(t) * k / n)).real();
        }
    return samples;
}

// Rounding errors of an FFT over samples of magnitude <= 1 grow like sqrt(N).
double toleranceFor(int n)
{
    // Worked: N = 1024 gives 2e-6 · 32 · log2(1025) ≈ 6.4e-4, and N = 2 gives about 4.5e-6.
    return 2e-6 * std::sqrt(double(n)) * std::log2(double(n) + 1.0);
}

// Powers of two up to 4096, then even lengths that are not powers of two; all are even, so bin N/2
// is the Nyquist bin.
const int sizes[] = {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 6, 10, 12, 100};

} // namespace

TEST(FourierTransform, ForwardMatchesTheDefinitionForATableOfSizes)
{
    FourierTransform transform;
    for (const int n : sizes)
    {
        SCOPED_TRACE(n);
        const Signal32 input = randomSignal(2, n, unsigned(n));
        const ComplexSignal32 spectrum = transform.forwardReal(input);
        ASSERT_EQ(spectrum.numChannels, 2);
        ASSERT_EQ(spectrum.numSamples, n / 2 + 1);
        for (int c = 0; c < 2; ++c)
        {
            const auto expected = naiveForward(input.getReadChannelPtr(c), n);
            const std::complex<float>* bins = spectrum.getReadChannelPtr(c);
            for (int k = 0; k <= n / 2; ++k)
            {
                ASSERT_NEAR(bins[k].real(), expected[std::size_t(k)].real(), toleranceFor(n))
                    << c << ":" << k;
                ASSERT_NEAR(bins[k].imag(), expected[std::size_t(k)].imag(), toleranceFor(n))
                    << c << ":" << k;
            }
            // DC and Nyquist are purely real, exactly.
            EXPECT_EQ(bins[0].imag(), 0.0f);
            EXPECT_EQ(bins[n / 2].imag(), 0.0f);
        }
    }
}

TEST(FourierTransform, InverseMatchesTheDefinitionAndIgnoresImaginaryPartsOfDcAndNyquist)
{
    FourierTransform transform;
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
    for (const int n : sizes)
    {
        SCOPED_TRACE(n);
        ComplexSignal32 spectrum(1, n / 2 + 1);
        // Random imaginary parts go into bins 0 and N/2 as well, so matching naiveInverse shows
        // they are ignored.
        for (int k = 0; k <= n / 2; ++k)
            spectrum.getWriteChannelPtr(0)[k] = {distribution(generator), distribution(generator)};
        const auto expected = naiveInverse(spectrum.getReadChannelPtr(0), n);
        // Copied before the transform so the check below can show the spectrum was not altered.
        std::vector<std::complex<float>> original(spectrum.getReadChannelPtr(0),
                                                  spectrum.getReadChannelPtr(0) + n / 2 + 1);

        const Signal32 output = transform.inverseReal(spectrum);
        ASSERT_EQ(output.numSamples, n);
        for (int t = 0; t < n; ++t)
            ASSERT_NEAR(output.getReadChannelPtr(0)[t], expected[std::size_t(t)], toleranceFor(n)) << t;
        // The caller's spectrum is left as it was.
        EXPECT_EQ(std::vector<std::complex<float>>(spectrum.getReadChannelPtr(0),
                                                   spectrum.getReadChannelPtr(0) + n / 2 + 1),
                  original);
    }
}

TEST(FourierTransform, ImpulseAndConstant)
{
    FourierTransform transform;
    Signal32 impulse(1, 8, 0.0f);
    impulse.getWriteChannelPtr(0)[0] = 1.0f;
    const ComplexSignal32 flat = transform.forwardReal(impulse);
    // 8 samples give N/2 + 1 = 5 bins, and a unit impulse at 0 puts exactly 1 in each.
    ASSERT_EQ(flat.numSamples, 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(flat.getReadChannelPtr(0)[k], std::complex<float>(1.0f, 0.0f)) << k;

    const ComplexSignal32 dc = transform.forwardReal(Signal32(1, 8, 1.0f));
    // A constant 1 over 8 samples sums to 8 in the DC bin, and the other bins cancel to within
    // rounding.
    EXPECT_FLOAT_EQ(dc.getReadChannelPtr(0)[0].real(), 8.0f);
    for (int k = 1; k < 5; ++k)
        EXPECT_NEAR(std::abs(dc.getReadChannelPtr(0)[k]), 0.0f, 1e-6f) << k;
}

TEST(FourierTransform, RoundTripIsUnscaled)
{
    FourierTransform transform;
    for (const int n : {8, 4096, 16384})
    {
        SCOPED_TRACE(n);
        const Signal32 input = randomSignal(2, n, 11);
        // Tolerance is n·toleranceFor(n)/10 because the result is N times the input. For example
        // it is about 1.4e-5 at N = 8.
        const Signal32 output = transform.inverseReal(transform.forwardReal(input));
        ASSERT_EQ(output.numSamples, n);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                ASSERT_NEAR(output.getReadChannelPtr(c)[i], float(n) * input.getReadChannelPtr(c)[i],
                            n * toleranceFor(n) / 10)
                    << c << ":" << i;
    }
}

TEST(FourierTransform, ForwardLeavesItsInputUntouched)
{
    FourierTransform transform;
    const Signal32 input = randomSignal(1, 256, 3);
    const std::vector<float> before(input.getReadChannelPtr(0), input.getReadChannelPtr(0) + 256);
    transform.forwardReal(input);
    EXPECT_EQ(std::vector<float>(input.getReadChannelPtr(0), input.getReadChannelPtr(0) + 256), before);
}

TEST(FourierTransform, PreparesOnlyWhenTheFrameLengthChanges)
{
    FourierTransform transform;
    EXPECT_EQ(transform.getSize(), 0);
    transform.forwardReal(Signal32(1, 4096, 0.0f));
    EXPECT_EQ(transform.getSize(), 4096);
    EXPECT_EQ(transform.getOrder(), 12);
    // 2049 bins give 2·(2049 − 1) = 4096 samples, the size already prepared, so the size stays
    // 4096.
    const Signal32 back = transform.inverseReal(ComplexSignal32(1, 2049));
    EXPECT_EQ(back.numSamples, 4096);
    EXPECT_EQ(transform.getSize(), 4096);
    // 2048 samples differ from the prepared size, so the transform is prepared again and yields
    // 1025 bins.
    const ComplexSignal32 spectrum = transform.forwardReal(Signal32(1, 2048, 0.0f));
    EXPECT_EQ(spectrum.numSamples, 1025);
    EXPECT_EQ(transform.getSize(), 2048);
    // allocate sets the size directly; 512 is 2⁹, hence order 9.
    transform.allocate(512, true);
    EXPECT_EQ(transform.getSize(), 512);
    EXPECT_EQ(transform.getOrder(), 9);
}

TEST(FourierTransform, WritesThroughCopyOnWrite)
{
    FourierTransform transform;
    ComplexSignal32 spectrum(1, 5);
    spectrum.getWriteChannelPtr(0)[0] = {42.0f, 0.0f};
    // This copy shares storage with spectrum. The result must be written only after spectrum
    // detaches, so otherHolder keeps its 42.
    const ComplexSignal32 otherHolder = spectrum;
    transform.forwardReal(Signal32(1, 8, 1.0f), spectrum);
    EXPECT_EQ(otherHolder.getReadChannelPtr(0)[0], std::complex<float>(42.0f, 0.0f));
    EXPECT_FLOAT_EQ(spectrum.getReadChannelPtr(0)[0].real(), 8.0f);

    Signal32 samples(1, 8, 5.0f);
    const Signal32 sampleHolder = samples;
    // The inverse of that spectrum, 8 in bin 0 and 0 elsewhere, is 8 in every sample, again
    // unscaled.
    transform.inverseReal(spectrum, samples);
    EXPECT_EQ(sampleHolder.getReadChannelPtr(0)[0], 5.0f);
    EXPECT_FLOAT_EQ(samples.getReadChannelPtr(0)[0], 8.0f);
}

TEST(FourierTransform, MismatchedShapesAreSafe)
{
    FourierTransform transform;
    ComplexSignal32 tooFewBins(1, 3);
    // 8 samples need 5 bins and 5 bins need 8 samples, so 3 bins and 4 samples are both rejected.
    EXPECT_THROW(transform.forwardReal(Signal32(1, 8, 0.0f), tooFewBins), std::invalid_argument);
    Signal32 tooShort(1, 4);
    EXPECT_THROW(transform.inverseReal(ComplexSignal32(1, 5), tooShort), std::invalid_argument);

    // Only channels present on both sides are transformed.
    ComplexSignal32 oneChannel(1, 5);
    EXPECT_NO_THROW(transform.forwardReal(Signal32(3, 8, 1.0f), oneChannel));
    EXPECT_FLOAT_EQ(oneChannel.getReadChannelPtr(0)[0].real(), 8.0f);
    ComplexSignal32 noStorage;
    // A default spectrum has no channels, so nothing is transformed and no exception is thrown.
    EXPECT_NO_THROW(transform.forwardReal(Signal32(1, 8, 1.0f), noStorage));

    // Degenerate lengths: the transform of nothing is 0; one or no bins give no samples.
    const ComplexSignal32 ofNothing = transform.forwardReal(Signal32(1, 0));
    ASSERT_EQ(ofNothing.numSamples, 1);
    EXPECT_EQ(ofNothing.getReadChannelPtr(0)[0], std::complex<float>());
    EXPECT_EQ(transform.inverseReal(ComplexSignal32(1, 1)).numSamples, 0);
    EXPECT_EQ(transform.inverseReal(ComplexSignal32(1, 0)).numSamples, 0);
    // A signal with no channels gives a spectrum with none.
    EXPECT_EQ(transform.forwardReal(Signal32()).numChannels, 0);
}

TEST(FftPlan, UnalignedArraysGiveTheSameBinsAsAlignedOnes)
{
    const int n = 64;
    vesk::audio::FftPlan plan(n);
    const Signal32 input = randomSignal(1, n, 5);
    std::vector<float> shifted(n + 1);
    // Copying into element 1 leaves the samples one float past the vector's start, off any
    // alignment wider than a float.
    std::copy(input.getReadChannelPtr(0), input.getReadChannelPtr(0) + n, shifted.begin() + 1);

    ComplexSignal32 aligned(1, n / 2 + 1);
    plan.forward(input.getReadChannelPtr(0), aligned.getWriteChannelPtr(0));
    std::vector<std::complex<float>> unalignedBins(n / 2 + 2);
    // The output is shifted by one float as well, so each complex bin starts halfway into a
    // complex-sized slot of the buffer.
    float* unalignedOut = reinterpret_cast<float*>(unalignedBins.data()) + 1;
    plan.forward(shifted.data() + 1, reinterpret_cast<std::complex<float>*>(unalignedOut));
    for (int k = 0; k <= n / 2; ++k)
        EXPECT_EQ(reinterpret_cast<std::complex<float>*>(unalignedOut)[k], aligned.getReadChannelPtr(0)[k])
            << k;

    std::vector<float> back(n + 1);
    // The inverse into an offset buffer is compared within a tolerance against N times the input.
    plan.inverse(aligned.getReadChannelPtr(0), back.data() + 1);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(back[std::size_t(i) + 1], n * input.getReadChannelPtr(0)[i], 1e-4f) << i;
}
