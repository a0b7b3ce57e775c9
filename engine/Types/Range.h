#pragma once

namespace vesk::types
{

/** A start and an end value, in that order; no order is imposed between them. A plain value. */
template <typename T> class Range
{
public:
    constexpr Range() = default;
    constexpr Range(T startValue, T endValue) : start(startValue), end(endValue) {}

    T start{};
    T end{};
};

} // namespace vesk::types
