/*
 * Converts between linear values and decibels in double precision, and finds powers of two and
 * integer base-2 logarithms with plain integer loops.
 */
#include "engine/Signals/MathEx.h"

#include <cmath>
#include <cstdlib>

namespace vesk
{

float MathEx::toDecibel(float x) noexcept
{
    return float(20.0 * std::log10(double(x)));
}

float MathEx::toDecibel(float x, float floorDb) noexcept
{
    if (x == 0.0f)
        return floorDb;
    const float dB = toDecibel(x);
    // The comparison is false for NaN and -infinity, so both fall to floorDb.
    return dB > floorDb ? dB : floorDb;
}

float MathEx::fromDecibel(float dB) noexcept
{
    return float(std::pow(10.0, double(dB / 20.0f)));
}

int MathEx::findNearestPowerOfTwo(int n) noexcept
{
    constexpr int largestPowerOfTwo = 1 << 30;
    // Checked first: |1 - n| would overflow for the most negative n.
    if (n <= 0)
        return 0;
    if (n >= largestPowerOfTwo)
        return largestPowerOfTwo;
    int above = 1;
    // Stops at the first power of two at or above n, which the cap keeps at most 2^30. For n = 6,
    // above is 8 and below is 4; both are 2 away, so the tie gives 4.
    while (above < n)
        above *= 2;
    const int below = above / 2;
    return std::abs(above - n) < std::abs(below - n) ? above : below;
}

int MathEx::log2(int n) noexcept
{
    if (n <= 0)
        return 0;
    // Counts the shifts that empty n, minus one: 8 goes to 4, 2, 1, 0, giving 3.
    int result = -1;
    do
    {
        n >>= 1;
        ++result;
    } while (n != 0);
    return result;
}

} // namespace vesk
