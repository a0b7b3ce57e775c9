#pragma once

namespace vesk
{

/** Decibel and power-of-two helpers. Reentrant; never raise. */
class MathEx
{
public:
    /** 20 log10(x), in double precision: 0 gives -infinity, a negative x NaN. */
    static float toDecibel(float x) noexcept;

    /** As toDecibel(x), but never below floorDb: 0 (either sign), -infinity and NaN give floorDb. */
    static float toDecibel(float x, float floorDb) noexcept;

    /** 10^(dB / 20), the division in single and the power in double precision. */
    static float fromDecibel(float dB) noexcept;

    /** The power of two nearest to n; a tie goes to the lower one. 0 for n <= 0. Values above
        2^30 give 2^30, the largest power of two an int holds. */
    static int findNearestPowerOfTwo(int n) noexcept;

    /** floor(log2 n) for n >= 1; 0 for n <= 0. */
    static int log2(int n) noexcept;
};

} // namespace vesk
