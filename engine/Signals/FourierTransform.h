#pragma once

#include "engine/Signals/Signal.h"

#include <memory>

namespace vesk::audio
{

class FftPlan;

/** Real FFT of every channel of a signal, on a frame length N chosen by the input.

    Layout: a real frame of N samples has N/2 + 1 complex bins, bin k for k = 0 ... N/2. The
    imaginary parts of bin 0 (DC) and bin N/2 (Nyquist) are written as 0 by the forward transform
    and ignored by the inverse one.

    Scaling: none in either direction, so inverseReal(forwardReal(x)) = N * x.
        forward: X[k] = sum_n x[n] e^(-2 pi i n k / N)
        inverse: y[n] = sum_k X[k] e^(+2 pi i n k / N), with X[N - k] = conj X[k]

    Lengths: powers of two of at least 2 are what the engine uses; other even lengths also work.
    The object prepares itself for the length it meets (forward: input.numSamples; inverse:
    2 * bins - 2) and keeps that preparation until the length changes, so preparation (which
    allocates, takes a process-wide lock and may read and write the FFT wisdom file, see FftPlan)
    happens once per frame length, never per frame at a steady length. Call allocate ahead of time
    to keep it off the audio thread.

    Arguments: input and output are separate signals (no aliasing); neither input is changed. The
    output is written through copy-on-write. Only channels present in both signals are transformed;
    an output with too few samples per channel raises std::invalid_argument. Alignment is handled
    inside: signal storage is aligned, and other pointers are copied through aligned buffers.

    Threads: one object is used by one thread at a time. Different objects may be used, and
    prepared, on different threads at once. */
class FourierTransform
{
public:
    FourierTransform() noexcept;
    ~FourierTransform();

    // Owns its plans and work buffers.
    FourierTransform(const FourierTransform&) = delete;
    FourierTransform& operator=(const FourierTransform&) = delete;

    /** Prepares a real transform of frame length size (real = false prepares nothing: only real
        transforms exist). A size below 1 leaves nothing prepared. Allocates. */
    void allocate(int size, bool real = true);

    /** Forward transform of every input channel into output's first input.numSamples / 2 + 1 bins. */
    void forwardReal(const Signal32& input, ComplexSignal32& output);

    /** Forward transform into a new spectrum of input.numSamples / 2 + 1 bins per channel. */
    ComplexSignal32 forwardReal(const Signal32& input);

    /** Inverse transform of every input channel into output's first 2 * input.numSamples - 2
        samples. */
    void inverseReal(const ComplexSignal32& input, Signal32& output);

    /** Inverse transform into a new signal of 2 * input.numSamples - 2 samples per channel. */
    Signal32 inverseReal(const ComplexSignal32& input);

    /** Frame length N of the current preparation; 0 when none. */
    int getSize() const noexcept { return size; }

    /** log2 N of the current preparation. */
    int getOrder() const noexcept { return order; }

private:
    std::unique_ptr<FftPlan> plan;
    int size = 0;
    int order = 0;

    void prepareFor(int frameLength);
};

} // namespace vesk::audio
