#pragma once

#include <array>
#include <cstdint>

namespace vesk
{

/** A 16-byte identifier: a 32-bit, two 16-bit parts and eight bytes, integers in machine order. */
class UUID
{
public:
    constexpr UUID(uint32_t part1, uint16_t part2, uint16_t part3, std::array<uint8_t, 8> part4) noexcept
        : data1(part1), data2(part2), data3(part3), data4(part4)
    {
    }

    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    std::array<uint8_t, 8> data4;
};

inline bool operator==(const UUID& a, const UUID& b) noexcept
{
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 && a.data4 == b.data4;
}

inline bool operator!=(const UUID& a, const UUID& b) noexcept
{
    return !(a == b);
}

namespace stock_uuids
{
/** The all-zero identifier. */
constexpr UUID Nil(0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0});
} // namespace stock_uuids

} // namespace vesk
