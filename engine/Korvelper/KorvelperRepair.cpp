#include "engine/Korvelper/Korvelper.h"

namespace vesk::audio
{

ComplexSignal32 Korvelper::process(const ComplexSignal32& spectrum, const Signal32& windowedFrame,
                                   bool bypassed)
{
    if (bypassed)
        return spectrum;
    // Read once per frame, so every iteration of the frame works with the same settings.
    SpectralClipRepair::Settings settings;
    settings.upperThresholdDb = upperThreshold.value.load();
    settings.lowerThresholdDb = lowerThreshold.value.load();
    settings.quality = qualityFactor.value.load();
    settings.sampleRate = sampleRate;
    return repair.process(spectrum, windowedFrame, analysisWindow, transform, settings);
}

} // namespace vesk::audio
