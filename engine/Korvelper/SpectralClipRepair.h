#pragma once

#include "engine/Korvelper/ClipRegion.h"
#include "engine/Korvelper/ClipRunRebuild.h"
#include "engine/Signals/FourierTransform.h"
#include "engine/Signals/Signal.h"

#include <vector>

namespace vesk::audio
{

/** The clip repair of one analysis frame: finds the runs of clipped samples and re-estimates
    them by alternating a spectral constraint (a power floor taken from the spectrum of the clip
    levels, with the phase alternately the frame's own and the estimate's) and a time-domain one
    (unclipped samples restored, each run blended into its neighbours with a half-cosine offset,
    long runs that stay below the clip level pushed outward by a half-sine bump).

    Memory: the work signals are sized once per frame shape (numChannels x N) and reused, so a
    frame of the same shape as the last allocates nothing but the spectrum it returns. The first
    frame after a change of shape allocates; prepare() does that ahead of time.

    Threads: one object serves one engine and is used under that engine's lock. */
class SpectralClipRepair
{
public:
    struct Settings
    {
        float upperThresholdDb = -6.0f; // positive clip level, dBFS
        float lowerThresholdDb = -6.0f; // magnitude of the negative clip level, dBFS
        float quality = 50.0f;          // percent; sets the iteration count
        double sampleRate = 44100.0;    // sets the shortest run that gets the peak extension
    };

    /** Sizes the work signals for frames of numChannels x frameLength. Allocates. */
    void prepare(int numChannels, int frameLength);

    /** Returns the spectrum of the repaired frame, or spectrum itself (shared) when the frame has
        no closed run of clipped samples or cannot be repaired (a shape that does not match, a
        frame holding NaN or infinity).

        spectrum: forwardReal of windowedFrame (N/2 + 1 bins per channel); analysisWindow: the
        window windowedFrame was multiplied by (at least its shape); transform: the transform of
        frame length N, shared with the caller. Exceptions of the transform pass through. */
    ComplexSignal32 process(const ComplexSignal32& spectrum, const Signal32& windowedFrame,
                            const Signal32& analysisWindow, FourierTransform& transform,
                            const Settings& settings);

private:
    int numChannels = 0;
    int frameLength = 0;
    std::vector<ClipRegion> regions;
    Signal32 envelope;        // clip level per sample on the frame's scale (0 at both ends)
    Signal32 unclippedMask;   // 1 at examined unclipped samples, else 0
    Signal32 estimate;        // time-domain estimate of the current iteration, unscaled
    Signal32 working;         // the frame with its regions rebuilt
    ComplexSignal32 spectral; // the spectral estimate
    Signal32 powerFloor;      // per bin, subtracted from the estimate's power
    ComplexSignal32 phasors;  // unit phasors of the frame's own spectrum
    ClipRunRebuild rebuild;   // the time-domain constraint, planned once per frame

    bool findRegions(const Signal32& windowedFrame, const Signal32& analysisWindow, float upperGain,
                     float lowerGain);
    bool preparePowerFloor(const ComplexSignal32& spectrum, FourierTransform& transform);
    void updateSpectrum(bool framePhase);
    float estimateScale(float referenceLevel) const;
};

} // namespace vesk::audio
