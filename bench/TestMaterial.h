#pragma once

#include <vector>

namespace korvel::bench
{

/** Samples per channel, channels by samples. */
using Material = std::vector<std::vector<float>>;

enum class MaterialKind
{
    clipped, // hard-clipped above the default thresholds in every period
    clean,   // the same waveform kept well below the default thresholds
    dense    // white noise hard-clipped: about half the samples clipped, in runs of mostly 1 to 3
};

/** The clip level of clipped material (about -4.4 dBFS): above the engine's default thresholds
    of -6 dBFS, so every plateau and the shoulders leading to it count as clipped. */
constexpr float materialClipLevel = 0.6f;
/** The peak of clean material (about -8 dBFS): below the default thresholds. */
constexpr float materialCleanPeak = 0.4f;

/** clipped and clean: a periodic, harmonically rich tone per channel (a slightly different pitch
    and random phases in each channel) with a little noise, normalised to a peak of 1 and then
    clipped or scaled according to kind. Its fundamental is low enough that every frame holds
    several periods, so in clipped material every frame holds clipped runs.

    dense: white noise drawn evenly from [-1, 1] in each channel, hard-clipped at the clip level of
    clipped material. At the default thresholds about half the samples count as clipped, in
    runs that are nearly all one to three samples long and often end at a change of sign: the most
    runs per frame the repair will meet.

    Deterministic for a given seed. */
Material makeMaterial(MaterialKind kind, int numChannels, double sampleRate, double seconds,
                      unsigned seed = 1);

const char* materialName(MaterialKind kind);

} // namespace korvel::bench
