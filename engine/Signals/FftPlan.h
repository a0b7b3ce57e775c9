#pragma once

#include <complex>

namespace vesk::audio
{

/** The FFT back end for one real frame length N: forward N samples -> N/2 + 1 bins and back,
    unscaled, with bin 0 (and bin N/2 for even N) purely real. The one place that talks to the FFT
    library.

    Construction and destruction take a process-wide lock (the library's planner is not
    thread-safe) and allocate; forward and inverse do neither and are safe on the audio thread.
    Lengths from 2048 to 16384 get measured plans: their measurements are kept in the user's cache
    folder (see FftWisdom.h), read once per process by the first such plan and written again after
    each new measurement, so construction may read and write that file. No failure there fails a
    plan: it is then measured as if nothing had been kept.
    Arrays of any alignment are accepted: aligned ones are transformed in place of the plan's
    buffers, others are copied through them. Inputs are never changed. One object is used by one
    thread at a time. */
class FftPlan
{
public:
    /** Prepares length size (>= 1). Throws std::bad_alloc when memory or a plan cannot be had. */
    explicit FftPlan(int size);
    ~FftPlan();

    FftPlan(const FftPlan&) = delete;
    FftPlan& operator=(const FftPlan&) = delete;

    int getSize() const noexcept { return size; }
    int getNumBins() const noexcept { return size / 2 + 1; }

    /** input: size samples; output: getNumBins() bins. */
    void forward(const float* input, std::complex<float>* output) noexcept;

    /** input: getNumBins() bins; output: size samples. */
    void inverse(const std::complex<float>* input, float* output) noexcept;

    /** Forgets every measurement this process made or read, so the next measured plan reads the
        wisdom file again (from the location the environment names then) and measures what it
        lacks. Plans already made keep working. For tests and benchmarks. */
    static void forgetWisdom() noexcept;

private:
    struct Resources;
    int size;
    Resources* resources;
};

} // namespace vesk::audio
