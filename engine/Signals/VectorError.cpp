/*
 * Turns a vector-layer status into a fixed message and throws it as std::runtime_error.
 */
#include "engine/Signals/VectorError.h"

#include <stdexcept>

namespace vesk::vo
{

const char* describeVectorStatus(VectorStatus status) noexcept
{
    switch (status)
    {
    case VectorStatus::nullPointer:
        return "IPP exception: Null pointer error: an array is missing.";
    case VectorStatus::sizeError:
        return "IPP exception: Size error: the element count must be at least 1.";
    case VectorStatus::thresholdError:
        return "IPP exception: Threshold error: the lower bound lies above the upper bound.";
    }
    // Reached only by a value outside the three enumerators, such as an integer cast to
    // VectorStatus.
    return "IPP exception: Unknown error.";
}

void raiseVectorError(VectorStatus status)
{
    throw std::runtime_error(describeVectorStatus(status));
}

} // namespace vesk::vo
