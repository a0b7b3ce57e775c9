#pragma once

#include "engine/Signals/Signal.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace vesk::audio
{

/** First-in, first-out queue of samples that re-blocks audio: blocks of any length go in, blocks of
    any other length come out.

    The queue copies the samples of every added block into a ring of its own, so it never holds a
    share of a caller's storage: the caller may write or reuse its block at once, and neither side
    sees the other's later writes. The ring keeps its room through clear and grows (allocating)
    only when the samples queued would not fit; reserve makes the room ahead of time. Blocks are
    remembered by length only, for the read position. The channel count is set by the first block
    added; a block of another channel count empties the queue and is queued alone at its count.

    Users read numSamples before taking. Asking for more than is queued is still safe: get and
    skip take everything there is and get fills the rest of its destination with zeros; peek
    copies what there is and leaves the rest of its destination as it was. Destination channels
    beyond the queue's channel count are zeroed by get and left alone by peek.

    Threads: no lock; one thread at a time. reserve allocates; add allocates only when the ring
    must grow; get(int) and peek(int) allocate their result; get(destination),
    peek(destination), skip and clear do not allocate (apart from copy-on-write of a shared
    destination). */
template <typename SignalType> class SignalQueue
{
public:
    using SampleType = typename SignalType::SampleType;

    /** Makes room for numSamplesToHold samples of numChannelsToHold channels, so that adding up to
        that many allocates nothing. Keeps what is queued; does nothing while samples of another
        channel count are queued. Allocates when the room is not there yet. */
    void reserve(int numChannelsToHold, int numSamplesToHold)
    {
        if (numSamples > 0 && numChannelsToHold != numChannels)
            return;
        makeRoom(std::max(0, numChannelsToHold), std::max(0, numSamplesToHold));
    }

    /** Queues a copy of block. Blocks without storage or without samples are ignored. */
    void add(const SignalType& block)
    {
        if (block.data == nullptr || block.numSamples <= 0)
            return;
        if (numChannels != block.numChannels)
        {
            clear();
            numChannels = block.numChannels;
        }
        makeRoom(numChannels, int64_t(queued()) + block.numSamples);

        for (int written = 0; written < block.numSamples;)
        {
            const int at = ringIndex(queued() + written);
            const int count = std::min(block.numSamples - written, capacity() - at);
            for (int c = 0; c < numChannels; ++c)
                vo::copy(block.getReadChannelPtr(c) + written, ring.getWriteChannelPtr(c) + at, count);
            written += count;
        }
        blockLengths[std::size_t((firstBlock + numBlocks) % capacity())] = block.numSamples;
        ++numBlocks;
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
        const int copiedChannels = channelsCopiedInto(destination);
        const int taken = copyOldest(destination, copiedChannels);
        consume(taken);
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
    void peek(SignalType& destination) const { copyOldest(destination, channelsCopiedInto(destination)); }

    /** Drops the oldest n samples (all of them when fewer are queued). */
    void skip(int n) { consume(std::clamp(n, 0, queued())); }

    /** Drops every block and unsets the channel count. The ring keeps its room. */
    void clear() noexcept
    {
        numSamples = 0;
        readPosition = 0;
        numChannels = -1;
        oldest = 0;
        firstBlock = 0;
        numBlocks = 0;
    }

    /** Samples of the oldest block already taken. */
    int getReadPosition() const noexcept { return readPosition; }

    /** Channel count of the queued blocks; -1 while unset. */
    int getNumChannels() const noexcept { return numChannels; }

    /** Samples queued and not yet taken. */
    int64_t numSamples = 0;

private:
    // Samples, channels by capacity(); the queued ones start at oldest and may wrap around.
    SignalType ring;
    // Lengths of the queued blocks, oldest at firstBlock, wrapping around; a block holds at least
    // one sample, so the ring's capacity is enough.
    std::vector<int32_t> blockLengths;
    int32_t oldest = 0;
    int32_t firstBlock = 0;
    int32_t numBlocks = 0;
    int32_t readPosition = 0;
    int32_t numChannels = -1;

    int capacity() const noexcept { return ring.numSamples; }
    int queued() const noexcept { return static_cast<int>(numSamples); }
    int ringIndex(int offsetFromOldest) const noexcept
    {
        return static_cast<int>((int64_t(oldest) + offsetFromOldest) % capacity());
    }
    int channelsCopiedInto(const SignalType& destination) const noexcept
    {
        return std::clamp(destination.numChannels, 0, std::max(0, numChannels));
    }

    /** Copies up to destination.numSamples of the oldest samples into the first channels of
        destination; returns how many samples per channel it copied. Changes nothing queued. */
    int copyOldest(SignalType& destination, int channels) const
    {
        const int count = std::min(std::max(0, destination.numSamples), queued());
        for (int done = 0; done < count;)
        {
            const int at = ringIndex(done);
            const int chunk = std::min(count - done, capacity() - at);
            for (int c = 0; c < channels; ++c)
                vo::copy(ring.getReadChannelPtr(c) + at, destination.getWriteChannelPtr(c) + done, chunk);
            done += chunk;
        }
        return count;
    }

    /** Takes the oldest count samples (at most those queued). A block read to its end is
        forgotten at once, so the read position is always inside the oldest queued block. */
    void consume(int count) noexcept
    {
        if (count <= 0)
            return;
        oldest = static_cast<int32_t>(ringIndex(count));
        numSamples -= count;
        readPosition += count;
        while (numBlocks > 0 && readPosition >= blockLengths[std::size_t(firstBlock)])
        {
            readPosition -= blockLengths[std::size_t(firstBlock)];
            firstBlock = (firstBlock + 1) % capacity();
            --numBlocks;
        }
        if (numSamples == 0)
            oldest = 0;
    }

    /** Grows the ring to hold needed samples of channels channels, keeping what is queued at its
        place in the order. Allocates only when the ring is too small or of another channel
        count. */
    void makeRoom(int channels, int64_t needed)
    {
        if (ring.data != nullptr && ring.numChannels == channels && needed <= capacity())
            return;
        if (needed > std::numeric_limits<int32_t>::max())
            throw std::length_error("Signal queue would hold more samples than it can count");
        // Doubling pays off only while the ring keeps its samples. A change of channel count keeps
        // none, so the ring then keeps its room: doubling at every change would grow it without end.
        const int64_t room =
            ring.numChannels == channels
                ? std::min<int64_t>(2 * int64_t(capacity()), std::numeric_limits<int32_t>::max())
                : int64_t(capacity());
        const int grown = static_cast<int>(std::max<int64_t>(needed, room));
        SignalType larger(channels, grown);
        std::vector<int32_t> lengths(std::size_t(std::max(grown, 1)), 0);
        // Samples are queued only in a ring of their channel count.
        if (ring.numChannels == channels)
        {
            copyOldest(larger, channels);
            for (int b = 0; b < numBlocks; ++b)
                lengths[std::size_t(b)] = blockLengths[std::size_t((firstBlock + b) % capacity())];
        }
        ring = larger;
        blockLengths.swap(lengths);
        oldest = 0;
        firstBlock = 0;
    }
};

} // namespace vesk::audio
