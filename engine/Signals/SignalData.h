#pragma once

#include "engine/Signals/Allocation.h"
#include "engine/Signals/VectorOperations.h"

#include <algorithm>
#include <complex>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace vesk::audio
{

/** Sample storage of a signal: one aligned, uncleared buffer per channel. Shared by every signal
    that copies it (see Signal) and destroyed with the last of them. Each buffer has room for
    allocatedSamples; numSamples of them are in use, fewer only after Signal::reshape shrank a
    storage its signal held alone. A storage made with 0 samples per channel has null channel
    pointers. Not thread-safe by itself; sharing between threads is safe
    because writers copy first. */
template <typename T> class SignalData
{
public:
    /** Fresh, uncleared storage. Negative counts are treated as 0. Throws std::bad_alloc when a
        buffer cannot be allocated (nothing leaks). */
    SignalData(int numChannelsToUse, int numSamplesToUse)
        : numSamples(std::max(0, numSamplesToUse)), numChannels(std::max(0, numChannelsToUse)),
          allocatedSamples(numSamples)
    {
        allocateBuffers();
    }

    /** Deep copy: fresh buffers holding the source's samples in use (and room for no more). */
    SignalData(const SignalData& source)
        : numSamples(source.numSamples), numChannels(source.numChannels), allocatedSamples(source.numSamples)
    {
        allocateBuffers();
        for (int c = 0; c < numChannels; ++c)
            copySamples(source.channelPointers[std::size_t(c)], buffers[std::size_t(c)], numSamples);
    }

    // Storage is shared through std::shared_ptr, never reassigned in place.
    SignalData& operator=(const SignalData&) = delete;

    ~SignalData() { releaseBuffers(); }

    int32_t numSamples = 0;
    int32_t numChannels = 0;
    int32_t allocatedSamples = 0;
    std::vector<T*> buffers;
    /** Equal to buffers; every read and write of samples goes through this list. */
    std::vector<T*> channelPointers;

private:
    void allocateBuffers()
    {
        buffers.assign(std::size_t(numChannels), nullptr);
        const std::size_t byteCount = std::size_t(numSamples) * sizeof(T);
        for (auto& buffer : buffers)
        {
            buffer = static_cast<T*>(vo::allocateAligned(byteCount));
            if (buffer == nullptr && byteCount > 0)
            {
                releaseBuffers();
                throw std::bad_alloc();
            }
        }
        channelPointers = buffers;
    }

    void releaseBuffers() noexcept
    {
        for (auto* buffer : buffers)
            vo::freeAligned(buffer);
    }

    static void copySamples(const T* source, T* destination, int n)
    {
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, std::complex<float>>)
            vo::copy(source, destination, n);
        else if (n > 0)
            std::memcpy(destination, source, std::size_t(n) * sizeof(T));
    }
};

} // namespace vesk::audio
