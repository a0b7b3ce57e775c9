/*
 * Checks that UUID keeps its four parts as given and that equality looks at every part, that Nil
 * equals a UUID built from zeros, and that a copied Range keeps a start above its end unchanged.
 */
#include "engine/Types/Range.h"
#include "engine/Uuid.h"

#include <gtest/gtest.h>

TEST(UUID, NilIsAllZero)
{
    const vesk::UUID& nil = vesk::stock_uuids::Nil;
    EXPECT_EQ(nil.data1, 0u);
    EXPECT_EQ(nil.data2, 0u);
    EXPECT_EQ(nil.data3, 0u);
    EXPECT_EQ(nil, vesk::UUID(0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}));
    // Checked at compile time, so a size change breaks the build rather than a test.
    static_assert(sizeof(vesk::UUID) == 16, "a UUID is 16 bytes");
}

TEST(UUID, PartsAreStoredInOrderAndCompared)
{
    const vesk::UUID id(0x12345678u, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(id.data1, 0x12345678u);
    EXPECT_EQ(id.data2, 0x9abc);
    EXPECT_EQ(id.data3, 0xdef0);
    EXPECT_EQ(id.data4[7], 8);
    EXPECT_NE(id, vesk::stock_uuids::Nil);
    // Differs only in the last byte of data4, so equality must compare every byte.
    EXPECT_NE(id, vesk::UUID(0x12345678u, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 9}));
}

TEST(Range, KeepsStartAndEndInEitherOrder)
{
    const vesk::types::Range<double> falling(0.0, -60.0);
    const auto copy = falling;
    EXPECT_EQ(copy.start, 0.0);
    EXPECT_EQ(copy.end, -60.0);
}
