#pragma once

#include <cstdint>
#include <vector>

namespace korvel::tool
{

/* A reproducible, band-limited test signal and hard clipping, for demonstrations and for the
   end-to-end tests: no recorded audio is needed to show what the repair does. */

struct TestSignalSettings
{
    int numChannels = 2;
    int64_t numFrames = 10 * 44100;
    double sampleRate = 44100.0;
    double lowestHz = 110.0; // band of the partials
    double highestHz = 2500.0;
    int partialsPerChannel = 8;
    uint32_t seed = 1;
};

/** Interleaved frames: a sum of sinusoids inside [lowestHz, highestHz] with random amplitudes and
    phases under a slow level swell, scaled so that its largest magnitude is exactly 1. */
std::vector<float> makeBandLimitedSignal(const TestSignalSettings& settings);

/** Hard clipping at +-level: what an overdriven converter does. */
std::vector<float> hardClip(const std::vector<float>& samples, float level);

/** Signal-to-distortion ratio in dB of estimate against reference (equal lengths): the power of
    the reference over the power of the difference. */
double signalToDistortionDb(const std::vector<float>& reference, const std::vector<float>& estimate);

} // namespace korvel::tool
