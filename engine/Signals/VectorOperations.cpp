/*
 * Implements the element-wise array operations as plain loops behind one guard order: a count
 * below 1 returns first, then each array is checked for null through requireArray, which throws
 * via raiseVectorError. Sums go through sumOver, and the float maps go through the two mapElements
 * overloads. Complex arrays are read and written as interleaved real and imaginary floats, the
 * layout std::complex<float> guarantees.
 */
#include "engine/Signals/VectorOperations.h"

#include "engine/Signals/VectorError.h"

#include <cmath>
#include <cstring>

// In-place calls are part of the contract, so __restrict would promise too much. What the loops
// below do promise is that no iteration depends on another, which lets the compiler vectorise
// them without runtime overlap checks.
#if defined(__clang__)
#define VESK_INDEPENDENT_ITERATIONS _Pragma("clang loop vectorize(assume_safety)")
#elif defined(__GNUC__)
#define VESK_INDEPENDENT_ITERATIONS _Pragma("GCC ivdep")
#else
#define VESK_INDEPENDENT_ITERATIONS
#endif

namespace vesk::vo
{
namespace
{

// Independent partial sums: vectorisable without reassociating one serial sum, and more
// accurate than it on long arrays.
constexpr int sumLanes = 16;

// Adds term(x) into sumLanes separate accumulators, lane k taking element i + k of each full group
// of 16, then folds them pairwise at widths 8, 4, 2 and 1. For n = 35, elements 0..31 fill two
// groups, elements 32..34 land in lanes 0..2, and the fold leaves the total in lane 0.
template <typename Accumulator, typename Term> Accumulator sumOver(const float* source, int n, Term term)
{
    Accumulator lanes[sumLanes] = {};
    int i = 0;
    for (; i + sumLanes <= n; i += sumLanes)
        for (int k = 0; k < sumLanes; ++k)
            lanes[k] += term(source[i + k]);
    for (int k = 0; i < n; ++i, ++k)
        lanes[k] += term(source[i]);
    for (int width = sumLanes / 2; width > 0; width /= 2)
        for (int k = 0; k < width; ++k)
            lanes[k] += lanes[k + width];
    return lanes[0];
}

void requireArray(const void* array)
{
    if (array == nullptr)
        raiseVectorError(VectorStatus::nullPointer);
}

void requireArrays(const void* a, const void* b)
{
    requireArray(a);
    requireArray(b);
}

void requireArrays(const void* a, const void* b, const void* c)
{
    requireArrays(a, b);
    requireArray(c);
}

// Applies op element by element; the guard and the error convention are those of the header.
template <typename Op> void mapElements(const float* source, float* destination, int n, Op op)
{
    // The count check comes before the null checks, so null arrays with n < 1 are accepted.
    if (n < 1)
        return;
    requireArrays(source, destination);
    // Each iteration reads and writes only index i, so a destination equal to a source stays
    // correct.
    VESK_INDEPENDENT_ITERATIONS
    for (int i = 0; i < n; ++i)
        destination[i] = op(source[i]);
}

template <typename Op> void mapElements(const float* a, const float* b, float* destination, int n, Op op)
{
    if (n < 1)
        return;
    requireArrays(a, b, destination);
    VESK_INDEPENDENT_ITERATIONS
    for (int i = 0; i < n; ++i)
        destination[i] = op(a[i], b[i]);
}

} // namespace

float calcSum(const float* source, int n)
{
    if (n < 1)
        return 0.0f;
    requireArray(source);
    return sumOver<float>(source, n, [](float x) { return x; });
}

float calcRms(const float* source, int n)
{
    if (n < 1)
        return 0.0f;
    requireArray(source);
    // Squares are summed in double; for {3, 4} the sum is 25, the norm 5, and the result 5 /
    // sqrt(2), about 3.5355.
    const double sumOfSquares = sumOver<double>(source, n, [](float x) { return double(x) * double(x); });
    const float norm = float(std::sqrt(sumOfSquares));
    return norm / std::sqrt(float(n));
}

float calcMax(const float* source, int n)
{
    // The null check precedes the count check, so a null source with n = 0 raises the null-pointer
    // status, not the size one.
    requireArray(source);
    if (n < 1)
        raiseVectorError(VectorStatus::sizeError);
    float best = source[0];
    for (int i = 1; i < n; ++i)
        best = source[i] > best ? source[i] : best;
    return best;
}

void constantMultiply(const float* source, float factor, float* destination, int n)
{
    mapElements(source, destination, n, [factor](float x) { return x * factor; });
}

void multiply(const float* a, const float* b, float* destination, int n)
{
    mapElements(a, b, destination, n, [](float x, float y) { return x * y; });
}

void add(const float* a, const float* b, float* destination, int n)
{
    mapElements(a, b, destination, n, [](float x, float y) { return x + y; });
}

void subtract(const float* a, const float* b, float* destination, int n)
{
    // x comes from a and y from b: a = 2, b = 5 gives 3.
    mapElements(a, b, destination, n, [](float x, float y) { return y - x; });
}

void divide(const float* a, const float* b, float* destination, int n)
{
    // a = 4, b = 2 gives 0.5; a zero in a gives an infinity or NaN.
    mapElements(a, b, destination, n, [](float x, float y) { return y / x; });
}

void sqr(const float* source, float* destination, int n)
{
    mapElements(source, destination, n, [](float x) { return x * x; });
}

void sqrt(const float* source, float* destination, int n)
{
    mapElements(source, destination, n, [](float x) { return std::sqrt(x); });
}

void bound(const float* source, float* destination, float lower, float upper, int n)
{
    // The threshold check runs only when the call would otherwise do work, so n < 1 with lower >
    // upper does nothing, and null arrays report the null-pointer status from mapElements.
    if (n >= 1 && lower > upper && source != nullptr && destination != nullptr)
        raiseVectorError(VectorStatus::thresholdError);
    mapElements(source, destination, n,
                [lower, upper](float x) { return x < lower ? lower : (x > upper ? upper : x); });
}

void lowerBound(const float* source, float* destination, float lower, int n)
{
    mapElements(source, destination, n, [lower](float x) { return x < lower ? lower : x; });
}

void calcMagnitudes(const std::complex<float>* source, float* destination, int n)
{
    if (n < 1)
        return;
    requireArrays(source, destination);
    // Plain floats (real, imaginary) so the loop vectorises; double precision keeps large
    // components from overflowing the sum of squares.
    const float* parts = reinterpret_cast<const float*>(source);
    VESK_INDEPENDENT_ITERATIONS
    for (int i = 0; i < n; ++i)
    {
        // A component of 2e19 squares to 4e38, past the float maximum of about 3.4e38 but fine in
        // double; the magnitude 2e19 then fits float again.
        const double re = parts[2 * i];
        const double im = parts[2 * i + 1];
        destination[i] = float(std::sqrt(re * re + im * im));
    }
}

void calcPhases(const std::complex<float>* source, float* destination, int n)
{
    if (n < 1)
        return;
    requireArrays(source, destination);
    const float* parts = reinterpret_cast<const float*>(source);
    // atan2 returns radians in [-pi, pi]; (0, 1) gives pi / 2 and (-1, 0) gives pi.
    for (int i = 0; i < n; ++i)
        destination[i] = std::atan2(parts[2 * i + 1], parts[2 * i]);
}

void convertPolarToCartesian(const float* magnitudes, const float* phases, std::complex<float>* destination,
                             int n)
{
    if (n < 1)
        return;
    requireArrays(magnitudes, phases, destination);
    float* parts = reinterpret_cast<float*>(destination);
    for (int i = 0; i < n; ++i)
    {
        const float magnitude = magnitudes[i];
        const float phase = phases[i];
        parts[2 * i] = magnitude * std::cos(phase);
        parts[2 * i + 1] = magnitude * std::sin(phase);
    }
}

template <typename T> void copy(const T* source, T* destination, int n)
{
    if (n < 1)
        return;
    requireArrays(source, destination);
    // memmove: copying an array onto itself is allowed.
    std::memmove(destination, source, std::size_t(n) * sizeof(T));
}

// Only these two instantiations exist, matching the extern declarations in the header; copy on
// another type fails to link.
template void copy<float>(const float*, float*, int);
template void copy<std::complex<float>>(const std::complex<float>*, std::complex<float>*, int);

void setToValue(float value, float* destination, int n)
{
    if (n < 1)
        return;
    requireArray(destination);
    for (int i = 0; i < n; ++i)
        destination[i] = value;
}

void setToZero(float* destination, int n)
{
    setToValue(0.0f, destination, n);
}

} // namespace vesk::vo
