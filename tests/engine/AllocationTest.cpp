/*
 * Checks that the aligned allocator returns blocks on allocationAlignment boundaries, returns null
 * for a zero size and accepts a null free. Also checks that flush-to-zero is already on in the
 * thread that loaded the engine.
 */
#include "engine/Signals/Allocation.h"
#include "engine/Signals/DspCore.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(Allocation, BlocksAreAlignedAndAZeroCountGivesNothing)
{
    for (const std::size_t bytes : {std::size_t(1), std::size_t(4), std::size_t(100), std::size_t(4096)})
    {
        void* block = vesk::vo::allocateAligned(bytes);
        ASSERT_NE(block, nullptr);
        // The block address modulo the alignment must be 0 for every size tried, from 1 byte to
        // 4096 bytes.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % vesk::vo::allocationAlignment, 0u) << bytes;
        vesk::vo::freeAligned(block);
    }
    EXPECT_EQ(vesk::vo::allocateAligned(0), nullptr);
    vesk::vo::freeAligned(nullptr);
}

TEST(DspCore, StartUpSwitchesFlushToZeroOnForTheLoadingThread)
{
    // The test runner's main thread is the thread that loaded the engine.
    EXPECT_TRUE(vesk::audio::isFlushToZeroEnabled());
    // volatile keeps the compiler from folding the product. The result, about 1e-40, is below the
    // smallest normal float, so flush-to-zero turns it into 0.
    volatile float tiny = 1e-30f;
    volatile float product = tiny * 1e-10f; // would be denormal
    EXPECT_EQ(product, 0.0f);
}
