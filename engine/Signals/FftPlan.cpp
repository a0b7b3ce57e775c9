#include "engine/Signals/FftPlan.h"

#include "engine/Signals/Allocation.h"
#include "engine/Signals/FftWisdom.h"
#include "engine/Signals/VectorOperations.h"

#include <fftw3.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <new>
#include <optional>
#include <string>

namespace vesk::audio
{
namespace
{

// The planner keeps global state: making and destroying plans must never overlap, also across
// plug-in instances prepared on different threads. Executing a plan needs no lock. This lock is
// all the serialisation the planner needs: the library is linked in statically and the plug-in
// exports none of its symbols, so no other code in the process shares this copy of its planner.
std::mutex& plannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Measured plans: the planner times candidate algorithms on the plan's own buffers. That costs a
// few hundred milliseconds per length, and makes the transforms 15 to 40 percent faster than
// estimated plans. The library remembers what it measured (its wisdom) for the rest of the process,
// and the wisdom file keeps it for later processes, so each length is measured once per machine.
// Which algorithm wins may differ between measurements, so results may differ in the last bits.
// Only the engine's lengths at the common sample rates are measured (2048 at 22.05 kHz to 16384 at
// 192 kHz): shorter transforms gain little, longer ones take seconds.
unsigned planningRigour(int size)
{
    constexpr int shortestMeasuredLength = 2048;
    constexpr int longestMeasuredLength = 16384;
    return size >= shortestMeasuredLength && size <= longestMeasuredLength ? FFTW_MEASURE : FFTW_ESTIMATE;
}

// The wisdom file as this process knows it. Guarded by the planner lock.
struct StoredWisdom
{
    bool loaded = false;
    std::filesystem::path file;
};

StoredWisdom& storedWisdom()
{
    static StoredWisdom stored;
    return stored;
}

// Called under the planner lock, before planning. The file is read once per process: later
// lengths are either in the planner already or not in the file either (unless another process
// measured them meanwhile, which costs one more measurement, not a wrong result).
void loadStoredWisdomOnce() noexcept
{
    StoredWisdom& stored = storedWisdom();
    if (stored.loaded)
        return;
    stored.loaded = true;
    stored.file = fft_wisdom::locate();
    // Nothing to load or a file the library refuses: plan as if there were none.
    if (const std::optional<std::string> text = fft_wisdom::read(stored.file))
        fftwf_import_wisdom_from_string(text->c_str());
}

// Called under the planner lock after measuring: the file gets everything the planner knows.
void saveStoredWisdom() noexcept
{
    char* text = fftwf_export_wisdom_to_string();
    if (text == nullptr)
        return;
    // A cache that cannot be written costs the next process a measurement, nothing more.
    fft_wisdom::write(storedWisdom().file, text);
    std::free(text);
}

bool hasSameAlignment(const void* pointer, const void* reference)
{
    return fftwf_alignment_of(reinterpret_cast<float*>(const_cast<void*>(pointer))) ==
           fftwf_alignment_of(reinterpret_cast<float*>(const_cast<void*>(reference)));
}

} // namespace

struct FftPlan::Resources
{
    float* samples = nullptr;
    std::complex<float>* bins = nullptr;
    fftwf_plan forwardPlan = nullptr;
    fftwf_plan inversePlan = nullptr;

    fftwf_complex* fftwBins() const { return reinterpret_cast<fftwf_complex*>(bins); }

    // Called under the planner lock.
    void release() noexcept
    {
        if (forwardPlan != nullptr)
            fftwf_destroy_plan(forwardPlan);
        if (inversePlan != nullptr)
            fftwf_destroy_plan(inversePlan);
        vo::freeAligned(samples);
        vo::freeAligned(bins);
    }
};

FftPlan::FftPlan(int sizeToUse) : size(sizeToUse < 1 ? 1 : sizeToUse), resources(new Resources)
{
    std::lock_guard<std::mutex> lock(plannerMutex());
    Resources& r = *resources;
    r.samples = static_cast<float*>(vo::allocateAligned(std::size_t(size) * sizeof(float)));
    r.bins = static_cast<std::complex<float>*>(
        vo::allocateAligned(std::size_t(getNumBins()) * sizeof(fftwf_complex)));
    if (r.samples != nullptr && r.bins != nullptr)
    {
        const unsigned rigour = planningRigour(size);
        const bool isMeasured = rigour == FFTW_MEASURE;
        if (isMeasured)
        {
            loadStoredWisdomOnce();
            // Plans the wisdom already holds: made in a moment, with nothing new to save.
            r.forwardPlan = fftwf_plan_dft_r2c_1d(size, r.samples, r.fftwBins(), rigour | FFTW_WISDOM_ONLY);
            r.inversePlan = fftwf_plan_dft_c2r_1d(size, r.fftwBins(), r.samples, rigour | FFTW_WISDOM_ONLY);
        }
        const bool wisdomLacksAPlan = r.forwardPlan == nullptr || r.inversePlan == nullptr;
        if (r.forwardPlan == nullptr)
            r.forwardPlan = fftwf_plan_dft_r2c_1d(size, r.samples, r.fftwBins(), rigour);
        if (r.inversePlan == nullptr)
            r.inversePlan = fftwf_plan_dft_c2r_1d(size, r.fftwBins(), r.samples, rigour);
        if (isMeasured && wisdomLacksAPlan && r.forwardPlan != nullptr && r.inversePlan != nullptr)
            saveStoredWisdom();
    }
    if (r.forwardPlan == nullptr || r.inversePlan == nullptr)
    {
        r.release();
        delete resources;
        throw std::bad_alloc();
    }
}

void FftPlan::forgetWisdom() noexcept
{
    std::lock_guard<std::mutex> lock(plannerMutex());
    fftwf_forget_wisdom();
    storedWisdom() = StoredWisdom{};
}

FftPlan::~FftPlan()
{
    std::lock_guard<std::mutex> lock(plannerMutex());
    resources->release();
    delete resources;
}

void FftPlan::forward(const float* input, std::complex<float>* output) noexcept
{
    Resources& r = *resources;
    const int numBins = getNumBins();
    // Real-to-complex plans leave their input unchanged, so the caller's samples can be used as they are.
    if (hasSameAlignment(input, r.samples) && hasSameAlignment(output, r.bins))
    {
        fftwf_execute_dft_r2c(r.forwardPlan, const_cast<float*>(input),
                              reinterpret_cast<fftwf_complex*>(output));
    }
    else
    {
        vo::copy(input, r.samples, size);
        fftwf_execute_dft_r2c(r.forwardPlan, r.samples, r.fftwBins());
        vo::copy(r.bins, output, numBins);
    }
    output[0].imag(0.0f);
    if (size % 2 == 0)
        output[numBins - 1].imag(0.0f);
}

void FftPlan::inverse(const std::complex<float>* input, float* output) noexcept
{
    Resources& r = *resources;
    const int numBins = getNumBins();
    // Complex-to-real plans overwrite their input: always work on a copy.
    vo::copy(input, r.bins, numBins);
    r.bins[0].imag(0.0f);
    if (size % 2 == 0)
        r.bins[numBins - 1].imag(0.0f);
    if (hasSameAlignment(output, r.samples))
    {
        fftwf_execute_dft_c2r(r.inversePlan, r.fftwBins(), output);
    }
    else
    {
        fftwf_execute_dft_c2r(r.inversePlan, r.fftwBins(), r.samples);
        vo::copy(r.samples, output, size);
    }
}

} // namespace vesk::audio
