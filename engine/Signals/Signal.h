#pragma once

#include "engine/Signals/SignalData.h"

#include <algorithm>
#include <complex>
#include <cstdint>
#include <memory>
#include <vector>

namespace vesk::audio
{

/** A block of samples, channels by samples: the engine's currency.

    Signals are values with shared storage. A copy shares the samples of its source; samples are
    duplicated only when a signal whose storage is shared is written through getWriteChannelPtr
    (copy-on-write), so a writer never changes what another holder sees. Writing through a
    pointer from getReadChannelPtr bypasses this and is not allowed.

    Fresh storage is not cleared: Signal(c, n) holds arbitrary samples, Signal(c, n, 0.0f) zeros.

    Threads: no locks. Copies that share storage may be read, copied and destroyed on different
    threads; one signal object is not used by two threads at once.

    Errors: operations over samples raise what the vector layer raises (std::runtime_error
    "IPP exception: ..."); whole-signal operations raise std::invalid_argument when the right
    operand is smaller than the left one. Channel pointers of a missing channel (no storage, or an
    index out of range) are null, which the vector layer reports as an error. */
template <typename T> class Signal
{
public:
    using SampleType = T;

    /** Empty signal: 0 channels, 0 samples, no storage. */
    constexpr Signal() noexcept = default;

    /** Fresh uncleared storage of that shape (also for 0 channels or 0 samples). Negative counts
        are treated as 0. Allocates. */
    Signal(int numChannelsToUse, int numSamplesToUse)
        : numChannels(std::max(0, numChannelsToUse)), numSamples(std::max(0, numSamplesToUse)),
          data(std::make_shared<SignalData<T>>(numChannels, numSamples))
    {
    }

    /** As Signal(numChannels, numSamples) with every sample set to value (float signals only). */
    Signal(int numChannelsToUse, int numSamplesToUse, float value);

    /** Channel samples for reading; null when there is no such channel. */
    const T* getReadChannelPtr(int channel) const noexcept
    {
        return hasChannel(channel) ? data->channelPointers[std::size_t(channel)] : nullptr;
    }

    /** Channel samples for writing; first copies the storage when another signal shares it (this
        may allocate). Null when there is no such channel. */
    T* getWriteChannelPtr(int channel)
    {
        if (!hasChannel(channel))
            return nullptr;
        if (data.use_count() > 1)
            data = std::make_shared<SignalData<T>>(*data);
        return data->channelPointers[std::size_t(channel)];
    }

    /** Gives this signal the shape numChannels x numSamples (negative counts taken as 0) in
        storage it holds alone. The current storage is kept when no other signal shares it, its
        channel count matches and it has room for numSamples per channel: then nothing is
        allocated. Otherwise the signal takes fresh storage of exactly that shape (allocates).
        Either way the samples are unspecified afterwards, as in fresh storage. A copy taken
        earlier by someone else keeps its samples: its share makes the storage not held alone.
        This lets a work signal made once for the largest block serve every smaller one. */
    void reshape(int numChannelsToUse, int numSamplesToUse)
    {
        const int32_t channels = std::max(0, numChannelsToUse);
        const int32_t samples = std::max(0, numSamplesToUse);
        if (data != nullptr && data.use_count() == 1 && data->numChannels == channels &&
            samples <= data->allocatedSamples)
        {
            data->numSamples = samples;
            numChannels = channels;
            numSamples = samples;
            return;
        }
        *this = Signal(channels, samples);
    }

    /* Whole-signal arithmetic (float signals only). Results have this signal's shape; the right
       operand must have at least as many channels and samples, its extra ones are ignored. */

    /** Sample-by-sample product, in new storage. */
    Signal operator*(const Signal& other) const;
    /** Every sample scaled, in new storage. */
    Signal operator*(float factor) const;
    /** Scales every sample in place (copying first when the storage is shared). */
    Signal& operator*=(float factor);
    /** Sample-by-sample sum, in new storage. */
    Signal operator+(const Signal& other) const;

    /** Per channel, the sum of its samples; empty for 0 channels. */
    std::vector<float> getSums() const;

    /** sqrt(numChannels * sum over channels of the channel's mean square). The channel count
        multiplies: meant for ratios between signals of one shape. NaN for 0 samples with channels
        or for an empty signal, 0 for 0 channels with storage. */
    float getRmsLevel() const;

    int32_t numChannels = 0;
    int32_t numSamples = 0;
    std::shared_ptr<SignalData<T>> data;

protected:
    bool hasChannel(int channel) const noexcept
    {
        return data != nullptr && channel >= 0 && channel < data->numChannels;
    }

    /** Throws std::invalid_argument unless other covers this signal's shape. */
    void requireCovers(const Signal& other) const;
};

template <> Signal<float>::Signal(int numChannelsToUse, int numSamplesToUse, float value);
template <> Signal<float> Signal<float>::operator*(const Signal<float>& other) const;
template <> Signal<float> Signal<float>::operator*(float factor) const;
template <> Signal<float>& Signal<float>::operator*=(float factor);
template <> Signal<float> Signal<float>::operator+(const Signal<float>& other) const;
template <> std::vector<float> Signal<float>::getSums() const;
template <> float Signal<float>::getRmsLevel() const;
template <> void Signal<float>::requireCovers(const Signal<float>& other) const;

/** A signal of real samples. */
template <typename T> class RealSignal : public Signal<T>
{
public:
    using Signal<T>::Signal;
    constexpr RealSignal() noexcept = default;
    RealSignal(const Signal<T>& other) : Signal<T>(other) {}

    /** Per channel, the largest sample (signed, not a magnitude); empty for 0 channels. Raises the
        vector layer's error for a channel of 0 samples. */
    std::vector<float> getMaxLevels() const;
};

template <> std::vector<float> RealSignal<float>::getMaxLevels() const;

/** A signal of 32-bit float samples. */
class Signal32 : public RealSignal<float>
{
public:
    using RealSignal<float>::RealSignal;
    constexpr Signal32() noexcept = default;
    Signal32(const Signal<float>& other) : RealSignal<float>(other) {}

    /** The shared empty signal. */
    static const Signal32 empty;
};

/** A signal of complex samples, two 32-bit floats each (real part first, no gaps): a channel of
    n complex samples is also an array of 2n floats. Holds spectra. */
class ComplexSignal32 : public Signal<std::complex<float>>
{
public:
    using Signal<std::complex<float>>::Signal;
    constexpr ComplexSignal32() noexcept = default;
    ComplexSignal32(const Signal<std::complex<float>>& other) : Signal<std::complex<float>>(other) {}

    /** Sets this signal to magnitudes * e^(i phases). Takes the magnitudes' shape in fresh
        storage when its own differs, else writes in place (copying first when shared). Phases
        must cover the magnitudes' shape (std::invalid_argument otherwise). */
    void fromPolar(const Signal<float>& magnitudes, const Signal<float>& phases);

    /** The shared empty signal. */
    static const ComplexSignal32 empty;
};

/** 64-bit counterpart of Signal32; only its empty instance is used. */
class Signal64 : public RealSignal<double>
{
public:
    using RealSignal<double>::RealSignal;
    constexpr Signal64() noexcept = default;

    static const Signal64 empty;
};

/** 64-bit counterpart of ComplexSignal32; only its empty instance is used. */
class ComplexSignal64 : public Signal<std::complex<double>>
{
public:
    using Signal<std::complex<double>>::Signal;
    constexpr ComplexSignal64() noexcept = default;

    static const ComplexSignal64 empty;
};

} // namespace vesk::audio
