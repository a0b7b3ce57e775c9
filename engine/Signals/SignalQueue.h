#pragma once

#include "engine/Signals/Signal.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <list>

namespace vesk::audio
{

/** First-in, first-out queue of samples that re-blocks audio: blocks of any length go in, blocks of
    any other length come out.

    The queue holds shares of the added blocks (no sample is copied on add; a caller that later
    writes its block goes through copy-on-write and leaves the queued samples alone). Samples are
    copied once, when taken or peeked. The channel count is set by the first block added; a block
    of another channel count empties the queue and is queued alone at its count.

    Users read numSamples before taking. Asking for more than is queued is still safe: get and
    skip take everything there is and get fills the rest of its destination with zeros; peek
    copies what there is and leaves the rest of its destination as it was. Destination channels
    beyond the queue's channel count are zeroed by get and left alone by peek.

    Threads: no lock; one thread at a time. add allocates a list node; get(int) and peek(int)
    allocate their result; get(destination), peek(destination) and skip do not allocate (apart from
    copy-on-write of a shared destination). */
template <typename SignalType> class SignalQueue
{
public:
    using SampleType = typename SignalType::SampleType;

    /** Queues a share of block. Blocks without storage or without samples are ignored. */
    void add(const SignalType& block)
    {
        if (block.data == nullptr || block.numSamples <= 0)
            return;
        if (numChannels != block.numChannels)
        {
            clear();
            numChannels = block.numChannels;
        }
        signals.push_back(block);
        numSamples += block.numSamples;
    }

    /** Takes the oldest n samples into a new signal of the queue's channel count; an empty signal
        (nothing taken) while the channel count is unset or 0. */
    SignalType get(int n)
    {
        if (numChannels < 1)
            return SignalType();
        SignalType result(numChannels, std::max(0, n));
        get(result);
        return result;
    }

    /** Takes the oldest destination.numSamples samples into destination. */
    void get(SignalType& destination)
    {
        const int wanted = std::max(0, destination.numSamples);
        const int copiedChannels = std::clamp(destination.numChannels, 0, std::max(0, numChannels));
        const Walk walk = visitOldest(wanted,
                                      [&](const SignalType& block, int from, int to, int count)
                                      {
                                          for (int c = 0; c < copiedChannels; ++c)
                                              vo::copy(block.getReadChannelPtr(c) + from,
                                                       destination.getWriteChannelPtr(c) + to, count);
                                      });
        consume(walk);
        const int taken = walk.visited;
        for (int c = 0; c < destination.numChannels; ++c)
        {
            const int firstUnwritten = c < copiedChannels ? taken : 0;
            if (firstUnwritten < wanted)
                std::fill(destination.getWriteChannelPtr(c) + firstUnwritten,
                          destination.getWriteChannelPtr(c) + wanted, SampleType{});
        }
    }

    /** Copies the oldest n samples into a new signal without taking them; an empty signal while the
        channel count is unset or 0. Samples beyond those queued are left as fresh storage holds
        them (not cleared). */
    SignalType peek(int n) const
    {
        if (numChannels < 1)
            return SignalType();
        SignalType result(numChannels, std::max(0, n));
        peek(result);
        return result;
    }

    /** Copies up to destination.numSamples of the oldest samples into destination without taking
        them. */
    void peek(SignalType& destination) const
    {
        const int copiedChannels = std::clamp(destination.numChannels, 0, std::max(0, numChannels));
        visitOldest(std::max(0, destination.numSamples),
                    [&](const SignalType& block, int from, int to, int count)
                    {
                        for (int c = 0; c < copiedChannels; ++c)
                            vo::copy(block.getReadChannelPtr(c) + from,
                                     destination.getWriteChannelPtr(c) + to, count);
                    });
    }

    /** Drops the oldest n samples (all of them when fewer are queued). */
    void skip(int n)
    {
        consume(visitOldest(std::max(0, n), [](const SignalType&, int, int, int) {}));
    }

    /** Drops every block and unsets the channel count. */
    void clear()
    {
        signals.clear();
        numSamples = 0;
        readPosition = 0;
        numChannels = -1;
    }

    /** Samples of the oldest block already taken. */
    int getReadPosition() const noexcept { return readPosition; }

    /** Channel count of the queued blocks; -1 while unset. */
    int getNumChannels() const noexcept { return numChannels; }

    /** Samples queued and not yet taken. */
    int64_t numSamples = 0;

private:
    std::list<SignalType> signals;
    int32_t readPosition = 0;
    int32_t numChannels = -1;

    struct Walk
    {
        int visited = 0;        // samples visited
        int finishedBlocks = 0; // oldest blocks visited to their end
        int endPosition = 0;    // read position in the first block not finished
    };

    /** Visits up to count of the oldest samples block by block as (block, first sample in block,
        first sample in destination, count). Changes nothing. */
    template <typename Visit> Walk visitOldest(int count, Visit visit) const
    {
        Walk walk;
        walk.endPosition = readPosition;
        for (auto block = signals.begin(); walk.visited < count && block != signals.end(); ++block)
        {
            const int available = block->numSamples - walk.endPosition;
            const int chunk = std::min(available, count - walk.visited);
            visit(*block, walk.endPosition, walk.visited, chunk);
            walk.visited += chunk;
            if (chunk < available)
            {
                walk.endPosition += chunk;
                break;
            }
            ++walk.finishedBlocks;
            walk.endPosition = 0;
        }
        return walk;
    }

    /** Takes what a walk visited. A block read to its end is released at once, so the oldest block
        always has samples left. */
    void consume(const Walk& walk)
    {
        signals.erase(signals.begin(), std::next(signals.begin(), walk.finishedBlocks));
        readPosition = walk.endPosition;
        numSamples -= walk.visited;
    }
};

} // namespace vesk::audio
