/*
 * Pins down the contract of the vo routines: the operand order of subtract and divide, IEEE
 * results instead of exceptions for division by zero and negative roots, and agreement with a
 * scalar reference both out of place and in place. It also checks that zero or negative counts are
 * no-ops, gives the exact runtime_error texts for bad arguments, and covers sums, maxima, RMS,
 * polar conversion, copies and fills.
 */
#include "engine/Signals/VectorOperations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace vo = vesk::vo;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{

constexpr float inf = std::numeric_limits<float>::infinity();

// Returns the what() text of a std::runtime_error thrown by call, or an empty string when nothing
// is thrown; other exception types pass through and fail the test.
std::string errorTextOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "";
}

// Seeded uniform values in [-1, 1); different seeds give the independent operands a and b used
// below.
std::vector<float> randomSamples(int n, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
    std::vector<float> samples(std::size_t(n), 0.0f);
    for (auto& s : samples)
        s = distribution(generator);
    return samples;
}

} // namespace

TEST(VectorOperations, SubtractTakesTheFirstOperandFromTheSecond)
{
    // The first operand is taken from the second, so the expected result is 5 - 1 = 4.
    const float a[] = {1.0f}, b[] = {5.0f};
    float d[1] = {};
    vo::subtract(a, b, d, 1);
    EXPECT_EQ(d[0], 4.0f);
}

TEST(VectorOperations, DivideDividesTheSecondOperandByTheFirst)
{
    // The second operand is divided by the first: 6 / 2 = 3.
    const float a[] = {2.0f}, b[] = {6.0f};
    float d[1] = {};
    vo::divide(a, b, d, 1);
    EXPECT_EQ(d[0], 3.0f);
}

TEST(VectorOperations, DivisionByZeroGivesInfinityOrNanWithoutRaising)
{
    // Every divisor in a is zero: 1/0 gives +inf, 0/0 gives NaN and -2/0 gives -inf.
    const float a[] = {0.0f, 0.0f, 0.0f}, b[] = {1.0f, 0.0f, -2.0f};
    float d[3] = {};
    EXPECT_NO_THROW(vo::divide(a, b, d, 3));
    EXPECT_EQ(d[0], inf);
    EXPECT_TRUE(std::isnan(d[1]));
    EXPECT_EQ(d[2], -inf);
}

TEST(VectorOperations, SquareRootOfANegativeIsNanWithoutRaising)
{
    const float s[] = {-1.0f, 4.0f};
    float d[2] = {};
    EXPECT_NO_THROW(vo::sqrt(s, d, 2));
    EXPECT_TRUE(std::isnan(d[0]));
    EXPECT_EQ(d[1], 2.0f);
}

TEST(VectorOperations, ElementwiseOperationsMatchAScalarReferenceInPlaceAndOutOfPlace)
{
    // Unary and constant routines are wrapped to the shared four-argument form and ignore the
    // second operand; reference gives the expected value for one element pair.
    struct Case
    {
        const char* name;
        std::function<void(const float*, const float*, float*, int)> run;
        std::function<float(float, float)> reference;
    };
    const std::vector<Case> cases = {
        {"multiply", vo::multiply, [](float a, float b) { return a * b; }},
        {"add", vo::add, [](float a, float b) { return a + b; }},
        {"subtract", vo::subtract, [](float a, float b) { return b - a; }},
        {"divide", vo::divide, [](float a, float b) { return b / a; }},
        {"constantMultiply",
         [](const float* a, const float*, float* d, int n) { vo::constantMultiply(a, 0.75f, d, n); },
         [](float a, float) { return a * 0.75f; }},
        {"sqr", [](const float* a, const float*, float* d, int n) { vo::sqr(a, d, n); },
         [](float a, float) { return a * a; }},
        {"bound", [](const float* a, const float*, float* d, int n) { vo::bound(a, d, -0.5f, 0.25f, n); },
         [](float a, float) { return a < -0.5f ? -0.5f : (a > 0.25f ? 0.25f : a); }},
        {"lowerBound", [](const float* a, const float*, float* d, int n) { vo::lowerBound(a, d, -0.1f, n); },
         [](float a, float) { return a < -0.1f ? -0.1f : a; }},
    };
    // Odd length, so vectorised bodies and their scalar tails are both exercised.
    const int n = 1027;
    const auto a = randomSamples(n, 1), b = randomSamples(n, 2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<float> outOfPlace(std::size_t(n), 0.0f);
        c.run(a.data(), b.data(), outOfPlace.data(), n);
        // In place onto the second operand, as the engine does.
        auto inPlace = b;
        c.run(a.data(), inPlace.data(), inPlace.data(), n);
        for (int i = 0; i < n; ++i)
        {
            // ASSERT stops at the first mismatch, the streamed index names the element, and
            // ASSERT_FLOAT_EQ allows a few units of rounding.
            ASSERT_FLOAT_EQ(outOfPlace[std::size_t(i)], c.reference(a[std::size_t(i)], b[std::size_t(i)]))
                << i;
            ASSERT_FLOAT_EQ(inPlace[std::size_t(i)], outOfPlace[std::size_t(i)]) << i;
        }
    }
}

TEST(VectorOperations, EmptyOrNegativeCountsTouchNothing)
{
    // Zero and negative counts must both act as empty ranges.
    for (const int n : {0, -5})
    {
        SCOPED_TRACE(n);
        // d and z start with known values that are checked afterwards, which proves that no
        // routine wrote anything.
        float a[2] = {1.0f, 2.0f}, b[2] = {3.0f, 4.0f}, d[2] = {7.0f, 7.0f};
        std::complex<float> z[2] = {{1.0f, 1.0f}, {2.0f, 2.0f}};
        vo::constantMultiply(a, 2.0f, d, n);
        vo::multiply(a, b, d, n);
        vo::add(a, b, d, n);
        vo::subtract(a, b, d, n);
        vo::divide(a, b, d, n);
        vo::sqr(a, d, n);
        vo::sqrt(a, d, n);
        vo::bound(a, d, 1.0f, -1.0f, n); // even inverted bounds are not looked at
        vo::lowerBound(a, d, 5.0f, n);
        vo::calcMagnitudes(z, d, n);
        vo::calcPhases(z, d, n);
        vo::convertPolarToCartesian(a, b, z, n);
        vo::copy(a, d, n);
        // An overlapping copy from z onto z + 1 would change z[1] if it ran.
        vo::copy(z, z + 1, n);
        vo::setToValue(9.0f, d, n);
        vo::setToZero(d, n);
        EXPECT_EQ(d[0], 7.0f);
        EXPECT_EQ(d[1], 7.0f);
        EXPECT_EQ(z[1], std::complex<float>(2.0f, 2.0f));
        // Reductions over nothing return 0 instead of throwing.
        EXPECT_EQ(vo::calcSum(a, n), 0.0f);
        EXPECT_EQ(vo::calcRms(a, n), 0.0f);
        // Null arrays are fine when nothing is to be done.
        EXPECT_EQ(vo::calcSum(nullptr, n), 0.0f);
        EXPECT_NO_THROW(vo::add(nullptr, nullptr, nullptr, n));
    }
}

TEST(VectorOperations, MaximumOfAnEmptyRangeRaises)
{
    const float a[1] = {1.0f};
    // calcMax has no value for an empty range, so counts of 0 and below raise instead of returning
    // 0 as calcSum and calcRms do.
    EXPECT_THAT(errorTextOf([&] { vo::calcMax(a, 0); }), StartsWith("IPP exception: "));
    EXPECT_THAT(errorTextOf([&] { vo::calcMax(a, -5); }), HasSubstr("Size"));
    // With a null array and count 0, the null-pointer error is reported rather than the size
    // error.
    EXPECT_THAT(errorTextOf([&] { vo::calcMax(nullptr, 0); }), HasSubstr("Null pointer"));
}

TEST(VectorOperations, ErrorsCarryTheBackEndPrefixAndAStatusText)
{
    const float source[3] = {-2.0f, -0.5f, 3.0f};
    float d[3] = {};
    // Inverted bounds raise once there is work to do, while with a count of zero they are not
    // looked at.
    EXPECT_EQ(errorTextOf([&] { vo::bound(source, d, 1.0f, -1.0f, 3); }),
              "IPP exception: Threshold error: the lower bound lies above the upper bound.");
    // Each message is the back-end prefix, then the status name, then a sentence giving the cause.
    EXPECT_EQ(errorTextOf([&] { vo::add(source, nullptr, d, 3); }),
              "IPP exception: Null pointer error: an array is missing.");
    EXPECT_EQ(errorTextOf([&] { vo::calcMax(source, 0); }),
              "IPP exception: Size error: the element count must be at least 1.");
}

TEST(VectorOperations, BoundClampsIntoTheRange)
{
    const float source[3] = {-2.0f, -0.5f, 3.0f};
    float d[3] = {};
    vo::bound(source, d, -1.0f, 1.0f, 3);
    EXPECT_THAT(d, ::testing::ElementsAre(-1.0f, -0.5f, 1.0f));
}

TEST(VectorOperations, LowerBoundWorksInPlace)
{
    float values[2] = {-0.1f, 0.2f};
    vo::lowerBound(values, values, 0.0f, 2);
    EXPECT_THAT(values, ::testing::ElementsAre(0.0f, 0.2f));
}

TEST(VectorOperations, SumsMaximaAndLevels)
{
    const float pair[2] = {3.0f, 4.0f};
    // sqrt((9 + 16) / 2) = 5 / sqrt(2), about 3.5355.
    EXPECT_NEAR(vo::calcRms(pair, 2), 5.0f / std::sqrt(2.0f), 1e-6f);
    const float negatives[3] = {-3.0f, -0.5f, -2.0f};
    // All inputs are negative, so the result shows that the search does not start from 0.
    EXPECT_EQ(vo::calcMax(negatives, 3), -0.5f);

    const int n = 10001;
    const auto samples = randomSamples(n, 3);
    // The reference accumulates in double; the 1e-3 tolerance on the sum of 10001 floats leaves
    // room for float rounding in the routine.
    double sum = 0.0, squares = 0.0;
    // Starts from a real sample rather than 0, so the reference is right for any sign.
    float largest = samples[0];
    for (const float s : samples)
    {
        sum += s;
        squares += double(s) * s;
        largest = std::max(largest, s);
    }
    EXPECT_NEAR(vo::calcSum(samples.data(), n), sum, 1e-3);
    EXPECT_NEAR(vo::calcRms(samples.data(), n), std::sqrt(squares / n), 1e-6);
    EXPECT_EQ(vo::calcMax(samples.data(), n), largest);
}

TEST(VectorOperations, PolarConversionRoundTripsThroughMagnitudesAndPhases)
{
    const std::vector<std::complex<float>> values = {
        {3.0f, 4.0f}, {-1.0f, 0.0f}, {0.0f, -2.0f}, {0.0f, 0.0f}};
    const int n = int(values.size());
    std::vector<float> magnitudes(values.size()), phases(values.size());
    vo::calcMagnitudes(values.data(), magnitudes.data(), n);
    vo::calcPhases(values.data(), phases.data(), n);
    EXPECT_FLOAT_EQ(magnitudes[0], 5.0f);
    // The phase of -1 + 0i is +pi and that of 0 - 2i is -pi/2, following atan2 of the imaginary
    // part over the real part.
    EXPECT_FLOAT_EQ(phases[1], float(M_PI));
    EXPECT_FLOAT_EQ(phases[2], float(-M_PI / 2));

    std::vector<std::complex<float>> back(values.size());
    vo::convertPolarToCartesian(magnitudes.data(), phases.data(), back.data(), n);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        EXPECT_NEAR(back[i].real(), values[i].real(), 1e-6f) << i;
        EXPECT_NEAR(back[i].imag(), values[i].imag(), 1e-6f) << i;
    }
}

TEST(VectorOperations, MagnitudesOfLargeComponentsDoNotOverflow)
{
    // 3e30 squared already exceeds the float maximum of about 3.4e38, so only a method that avoids
    // the full squares can give 5e30.
    const std::complex<float> big(3e30f, 4e30f);
    float magnitude = 0.0f;
    vo::calcMagnitudes(&big, &magnitude, 1);
    EXPECT_FLOAT_EQ(magnitude, 5e30f);
}

TEST(VectorOperations, CopyMovesWholeComplexElementsAndFills)
{
    const std::complex<float> source[2] = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    std::complex<float> destination[3] = {};
    vo::copy(source, destination, 2);
    EXPECT_EQ(destination[1], source[1]);
    // A count of 2 leaves the third element at its zero initial value.
    EXPECT_EQ(destination[2], std::complex<float>());

    float values[3] = {1.0f, 2.0f, 3.0f};
    vo::copy(values, values, 3); // onto itself
    EXPECT_THAT(values, ::testing::ElementsAre(1.0f, 2.0f, 3.0f));
    // Only the first two elements are filled, and the third keeps 3.
    vo::setToValue(0.5f, values, 2);
    EXPECT_THAT(values, ::testing::ElementsAre(0.5f, 0.5f, 3.0f));
    vo::setToZero(values, 3);
    EXPECT_THAT(values, ::testing::Each(0.0f));
}
