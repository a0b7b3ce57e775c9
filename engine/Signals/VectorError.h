#pragma once

namespace vesk::vo
{

/** The error statuses the vector layer reports. */
enum class VectorStatus
{
    nullPointer,
    sizeError,
    thresholdError,
};

/** "IPP exception: " followed by the status text: the message every vector-layer error carries. */
const char* describeVectorStatus(VectorStatus status) noexcept;

/** Throws std::runtime_error with the message of describeVectorStatus. */
[[noreturn]] void raiseVectorError(VectorStatus status);

} // namespace vesk::vo
