/*
 * Tests a queue that takes multichannel blocks of any length and hands back signals of whatever
 * length is asked for, reading across block boundaries in order. Numbered blocks continue their
 * values from one to the next, so a reblocked result shows which samples it took. Further tests
 * cover zero padding, peeking without consuming, skipping, channel-count changes, negative counts,
 * growth of the ring, and a randomized comparison against a plain deque.
 */
#include "engine/Signals/SignalQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

using vesk::audio::Signal32;
using Queue = vesk::audio::SignalQueue<Signal32>;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{

// Channel c of the block holds start + c * 1000, start + 1 + c * 1000, ...
Signal32 numbered(int numChannels, int numSamples, float start)
{
    Signal32 block(numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            block.getWriteChannelPtr(c)[i] = start + float(i) + 1000.0f * float(c);
    return block;
}

std::vector<float> samplesOf(const Signal32& signal, int c)
{
    return {signal.getReadChannelPtr(c), signal.getReadChannelPtr(c) + signal.numSamples};
}

class TwoBlockQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        queue.add(numbered(2, 3, 0.0f));
        queue.add(numbered(2, 5, 3.0f));
    }
    Queue queue;
};

} // namespace

TEST(SignalQueue, FreshQueueGivesEmptySignals)
{
    Queue queue;
    EXPECT_EQ(queue.get(4).data, nullptr);
    EXPECT_EQ(queue.peek(4).data, nullptr);
    EXPECT_EQ(queue.numSamples, 0);
    // A channel count of -1 means no block has set it yet.
    EXPECT_EQ(queue.getNumChannels(), -1);
}

TEST_F(TwoBlockQueue, GetReblocksAcrossBlockBoundaries)
{
    EXPECT_EQ(queue.numSamples, 8);
    // Takes all 3 samples of the first block and 1 of the second, so reading stands 1 sample into
    // the second block.
    const Signal32 first = queue.get(4);
    EXPECT_THAT(samplesOf(first, 0), ElementsAre(0, 1, 2, 3));
    EXPECT_THAT(samplesOf(first, 1), ElementsAre(1000, 1001, 1002, 1003));
    EXPECT_EQ(queue.getReadPosition(), 1);
    EXPECT_EQ(queue.numSamples, 4);

    const Signal32 second = queue.get(4);
    EXPECT_THAT(samplesOf(second, 0), ElementsAre(4, 5, 6, 7));
    EXPECT_EQ(queue.numSamples, 0);
    EXPECT_EQ(queue.getReadPosition(), 0);
}

TEST(SignalQueue, HoldsNoShareOfAnAddedBlockSoItsOwnerWritesItInPlace)
{
    Queue queue;
    Signal32 block = numbered(1, 4, 0.0f);
    const auto* storage = block.data.get();
    queue.add(block);
    // The queue keeps its own copy rather than a share of the block's storage, so the writes below
    // find the block held alone and change it without copy-on-write.
    EXPECT_EQ(block.data.use_count(), 1);
    block.getWriteChannelPtr(0)[0] = 99.0f;
    EXPECT_EQ(block.data.get(), storage);
    EXPECT_THAT(samplesOf(queue.get(4), 0), ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(queue.getReadPosition(), 0);
}

TEST(SignalQueue, KeepsItsOrderWhileGrowingAroundTheEndOfItsRing)
{
    Queue queue;
    queue.reserve(1, 6);
    queue.add(numbered(1, 4, 0.0f));
    queue.skip(3);
    queue.add(numbered(1, 4, 4.0f)); // wraps around the end of the room reserved
    EXPECT_EQ(queue.getReadPosition(), 3);
    queue.add(numbered(1, 5, 8.0f)); // outgrows it
    EXPECT_EQ(queue.getReadPosition(), 3);
    // 13 samples were added and 3 skipped; taking 9 leaves only sample 12, and reading stands 4
    // samples into the 5-sample last block.
    EXPECT_THAT(samplesOf(queue.get(9), 0), ElementsAre(3, 4, 5, 6, 7, 8, 9, 10, 11));
    EXPECT_EQ(queue.getReadPosition(), 4);
    EXPECT_EQ(queue.numSamples, 1);
}

// A signal that remembers the longest storage made of it, to see how far a queue's ring grows.
class MeasuredSignal : public Signal32
{
public:
    MeasuredSignal() = default;
    MeasuredSignal(int numChannelsToUse, int numSamplesToUse) : Signal32(numChannelsToUse, numSamplesToUse)
    {
        longest = std::max(longest, numSamplesToUse);
    }

    // Shared by every MeasuredSignal, so a test using it resets it first; only the sized
    // constructor updates it.
    static inline int longest = 0;
};

TEST(SignalQueue, ChangesOfChannelCountLeaveItsRingAsLongAsTheBlocksNeed)
{
    vesk::audio::SignalQueue<MeasuredSignal> queue;
    MeasuredSignal::longest = 0;
    for (int change = 0; change < 20; ++change)
    {
        // Channel counts alternate 1, 2, 1, ..., so each add restarts the queue and it never holds
        // more than one 4-sample block; the last block, change 19, has 2 channels filled with 19.
        MeasuredSignal block(1 + change % 2, 4);
        for (int c = 0; c < block.numChannels; ++c)
            std::fill_n(block.getWriteChannelPtr(c), 4, float(change));
        queue.add(block);
    }
    EXPECT_LE(MeasuredSignal::longest, 8);
    EXPECT_EQ(queue.getNumChannels(), 2);
    EXPECT_THAT(samplesOf(queue.get(4), 1), ElementsAre(19, 19, 19, 19));
}

TEST(SignalQueue, PeekBeyondTheQueuedSamplesCopiesWhatThereIsAndChangesNothing)
{
    Queue queue;
    queue.add(numbered(1, 4, 10.0f));
    Signal32 destination(1, 6, -1.0f);
    // Only the 4 queued samples are copied; the destination's last two keep their -1.
    queue.peek(destination);
    EXPECT_THAT(samplesOf(destination, 0), ElementsAre(10, 11, 12, 13, -1, -1));
    EXPECT_EQ(queue.numSamples, 4);
    EXPECT_EQ(queue.peek(6).numSamples, 6);
    EXPECT_THAT(samplesOf(queue.get(4), 0), ElementsAre(10, 11, 12, 13));
}

TEST_F(TwoBlockQueue, SkipMovesTheReadPositionAndReleasesFinishedBlocks)
{
    // peek(4) consumed nothing, so the skips start at sample 0; skipping 3 in all finishes the
    // first block and reading restarts at the second.
    queue.peek(4);
    queue.skip(2);
    EXPECT_EQ(queue.getReadPosition(), 2);
    EXPECT_EQ(queue.numSamples, 6);
    queue.skip(1);
    EXPECT_EQ(queue.getReadPosition(), 0);
    EXPECT_EQ(queue.numSamples, 5);
    EXPECT_THAT(samplesOf(queue.get(2), 0), ElementsAre(3, 4));
}

TEST_F(TwoBlockQueue, AskingForMoreThanIsQueuedTakesAllAndPadsWithZeros)
{
    // The 8 queued samples fill the first 8 of 10 and the rest are zeros.
    const Signal32 taken = queue.get(10);
    EXPECT_THAT(samplesOf(taken, 0), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 0, 0));
    EXPECT_THAT(samplesOf(taken, 1), ElementsAre(1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 0, 0));
    EXPECT_EQ(queue.numSamples, 0);
    EXPECT_EQ(queue.getReadPosition(), 0);
    // With nothing queued but the channel count kept, get returns zeros rather than the null
    // signal a fresh queue gives.
    EXPECT_THAT(samplesOf(queue.get(3), 0), ElementsAre(0, 0, 0));

    queue.add(numbered(2, 3, 0.0f));
    queue.skip(5);
    EXPECT_EQ(queue.numSamples, 0);
    EXPECT_EQ(queue.getReadPosition(), 0);
}

TEST_F(TwoBlockQueue, DestinationChannelsTheQueueLacksAreZeroedByGetAndLeftByPeek)
{
    Signal32 wide(3, 2, 7.0f);
    // The queue has 2 channels: peek leaves the third alone while get zeroes it, and since peek
    // consumed nothing, get reads samples 0 and 1.
    queue.peek(wide);
    EXPECT_THAT(samplesOf(wide, 2), ElementsAre(7, 7));
    queue.get(wide);
    EXPECT_THAT(samplesOf(wide, 1), ElementsAre(1000, 1001));
    EXPECT_THAT(samplesOf(wide, 2), ElementsAre(0, 0));
}

TEST_F(TwoBlockQueue, ABlockOfAnotherChannelCountRestartsTheQueue)
{
    // A 1-channel block after 2-channel ones drops the 8 queued samples and starts again from this
    // block alone.
    queue.add(numbered(1, 2, 50.0f));
    EXPECT_EQ(queue.getNumChannels(), 1);
    EXPECT_EQ(queue.numSamples, 2);
    const Signal32 taken = queue.get(2);
    EXPECT_EQ(taken.numChannels, 1);
    EXPECT_THAT(samplesOf(taken, 0), ElementsAre(50, 51));
}

TEST_F(TwoBlockQueue, EmptyBlocksChangeNothing)
{
    // Neither a null signal nor zero-sample blocks of either channel count restart the queue.
    queue.add(Signal32());
    queue.add(Signal32(1, 0));
    queue.add(Signal32(2, 0));
    EXPECT_EQ(queue.getNumChannels(), 2);
    EXPECT_EQ(queue.numSamples, 8);
}

TEST(SignalQueue, QueuedSamplesKeepTheirValuesWhenTheCallerWritesItsBlock)
{
    Queue queue;
    Signal32 block = numbered(1, 3, 0.0f);
    queue.add(block);
    block.getWriteChannelPtr(0)[0] = 99.0f;
    EXPECT_THAT(samplesOf(queue.get(3), 0), ElementsAre(0, 1, 2));
}

TEST_F(TwoBlockQueue, ClearUnsetsTheChannelCount)
{
    queue.clear();
    EXPECT_EQ(queue.numSamples, 0);
    EXPECT_EQ(queue.getReadPosition(), 0);
    EXPECT_EQ(queue.getNumChannels(), -1);
    EXPECT_EQ(queue.get(2).data, nullptr);
}

TEST(SignalQueue, NegativeCountsTakeNothing)
{
    Queue queue;
    queue.add(numbered(1, 3, 0.0f));
    queue.skip(-2);
    EXPECT_EQ(queue.get(-4).numSamples, 0);
    EXPECT_EQ(queue.numSamples, 3);
}

TEST(SignalQueue, RandomUseMatchesASimpleFifo)
{
    // A fixed seed keeps the 2000 steps the same on every run.
    std::mt19937 generator(2024);
    std::uniform_int_distribution<int> length(0, 40), action(0, 3);
    Queue queue;
    std::deque<float> reference; // channel 0; channel 1 is channel 0 + 1000
    float next = 0.0f;
    for (int step = 0; step < 2000; ++step)
    {
        const int n = length(generator);
        // Actions 0 and 1 add, 2 takes and 3 peeks then skips half of what it saw, so adds come
        // about half the time and the queue keeps some samples.
        switch (action(generator))
        {
        case 0:
        case 1:
            queue.add(numbered(2, n, next));
            for (int i = 0; i < n; ++i)
                reference.push_back(next + float(i));
            next += float(n);
            break;
        case 2:
        {
            // Taking no more than is queued keeps zero padding out of the comparison with the
            // deque.
            const int available = int(std::min<int64_t>(n, queue.numSamples));
            const Signal32 taken = queue.get(available);
            ASSERT_EQ(taken.numSamples, available);
            for (int i = 0; i < available; ++i)
            {
                ASSERT_EQ(taken.getReadChannelPtr(0)[i], reference.front());
                ASSERT_EQ(taken.getReadChannelPtr(1)[i], reference.front() + 1000.0f);
                reference.pop_front();
            }
            break;
        }
        default:
        {
            const Signal32 peeked = queue.peek(n);
            // peek may pad past the queued samples, so only the queued part is compared.
            const int shown = std::min<int>(n, int(reference.size()));
            ASSERT_THAT(std::vector<float>(peeked.getReadChannelPtr(0), peeked.getReadChannelPtr(0) + shown),
                        ElementsAreArray(reference.begin(), reference.begin() + shown));
            queue.skip(shown / 2);
            reference.erase(reference.begin(), reference.begin() + shown / 2);
        }
        }
        ASSERT_EQ(queue.numSamples, int64_t(reference.size()));
    }
}
