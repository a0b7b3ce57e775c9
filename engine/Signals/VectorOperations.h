#pragma once

#include <complex>

namespace vesk::vo
{

/* Element-wise operations on sample arrays.

   Contract shared by every operation:
   - Arrays come first, the element count n last. A count below 1 does nothing and touches no
     array (operations with a result return 0); calcMax is the one exception and raises.
   - A destination may be the very same array as a source (in-place use); partially overlapping
     arrays are not allowed.
   - A missing (null) array with n >= 1 raises std::runtime_error "IPP exception: ..."; so do
     calcMax on an empty range and bound with lower > upper. Nothing else raises: a zero divisor
     gives an infinity (or NaN for 0/0) and a negative square-root argument gives NaN.
   - No allocation, no locks: reentrant and safe on the audio thread.

   Mind the argument orders of subtract and divide: the second operand is the minuend/dividend. */

/** Sum of source[0..n). May differ from a left-to-right float sum in the last bits. */
float calcSum(const float* source, int n);

/** Root mean square: the L2 norm of source[0..n) divided by sqrt(n). */
float calcRms(const float* source, int n);

/** Largest element (signed). Raises for n < 1. */
float calcMax(const float* source, int n);

/** destination[i] = source[i] * factor */
void constantMultiply(const float* source, float factor, float* destination, int n);

/** destination[i] = a[i] * b[i] */
void multiply(const float* a, const float* b, float* destination, int n);

/** destination[i] = a[i] + b[i] */
void add(const float* a, const float* b, float* destination, int n);

/** destination[i] = b[i] - a[i]: the second operand minus the first. */
void subtract(const float* a, const float* b, float* destination, int n);

/** destination[i] = b[i] / a[i]: the second operand divided by the first. */
void divide(const float* a, const float* b, float* destination, int n);

/** destination[i] = source[i]^2 */
void sqr(const float* source, float* destination, int n);

/** destination[i] = sqrt(source[i]); negative elements give NaN. */
void sqrt(const float* source, float* destination, int n);

/** Clamps into [lower, upper]; NaN elements pass unchanged. Raises when lower > upper. */
void bound(const float* source, float* destination, float lower, float upper, int n);

/** destination[i] = max(source[i], lower); NaN elements pass unchanged. */
void lowerBound(const float* source, float* destination, float lower, int n);

/** destination[i] = |source[i]| */
void calcMagnitudes(const std::complex<float>* source, float* destination, int n);

/** destination[i] = atan2(imag, real) of source[i], in radians. */
void calcPhases(const std::complex<float>* source, float* destination, int n);

/** destination[i] = magnitudes[i] * (cos phases[i] + i sin phases[i]) */
void convertPolarToCartesian(const float* magnitudes, const float* phases, std::complex<float>* destination,
                             int n);

/** Copies n elements; defined for float and std::complex<float>. */
template <typename T> void copy(const T* source, T* destination, int n);

extern template void copy<float>(const float*, float*, int);
extern template void copy<std::complex<float>>(const std::complex<float>*, std::complex<float>*, int);

/** destination[i] = value */
void setToValue(float value, float* destination, int n);

/** destination[i] = 0 */
void setToZero(float* destination, int n);

} // namespace vesk::vo
