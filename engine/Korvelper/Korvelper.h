#pragma once

#include "engine/Korvelper/ClipRegion.h"
#include "engine/Korvelper/SpectralClipRepair.h"
#include "engine/Processor/BoolProcessorParameter.h"
#include "engine/Processor/TypedProcessorParameter.h"
#include "engine/Signals/AudioFormat.h"
#include "engine/Signals/Signal.h"
#include "engine/Spectral/BaseSpectralProcessor.h"

#include <array>
#include <cstdint>
#include <string>

namespace vesk::audio
{

// The clip-restoration engine. Samples at or beyond the two thresholds count as clipped; each
// short-time frame (about 80 ms, hop a quarter frame) has its clipped runs re-estimated from the
// rest of the frame. Around the spectral framework it applies an input gain before and an output
// gain after the repair, and keeps smoothed level histograms of what comes in (before the input
// gain) and what goes out (after the output gain).
//
// Parameters (id: name, unit, range, default): 0 UpperThreshold dB -48..0 -6; 1 LowerThreshold dB
// -48..0 -6 (magnitude of the negative clip level); 2 LinkThresholds on/off, on; 3 InputGain dB
// -48..12 0; 4 OutputGain dB -48..12 0; 5 QualityFactor % 0..100 50 (sets the iteration count).
//
// Formats: equal input and output channel counts (at least one) and equal sample rates from
// minimumSampleRate to maximumSampleRate are accepted; anything else is refused and leaves the
// engine as it was. Until a format is accepted, blocks pass through with only the gains applied.
//
// Threads: process runs on the audio thread; setFormat, reset, getHistograms and detectThresholds
// hold the processor mutex for their whole run, so the editor never sees a histogram half-made.
// Parameter values are read without the lock, the gains once per block and the repair settings
// once per frame; a write waits for the block in progress.
//
// Memory: reset sizes the work signals for the host's largest block (maximumBlockSize). From the
// first blocks on, process allocates nothing as long as the caller lets go of each output before
// the next call and nobody holds a copy of a histogram (the editor's copy makes the next update
// copy it first).
class Korvelper : public BaseSpectralProcessor
{
public:
    static constexpr int upperThresholdId = 0;
    static constexpr int lowerThresholdId = 1;
    static constexpr int linkThresholdsId = 2;
    static constexpr int inputGainId = 3;
    static constexpr int outputGainId = 4;
    static constexpr int qualityFactorId = 5;
    static constexpr int numParameters = 6;

    // Frames overlap four times: the hop is a quarter of the frame length.
    static constexpr int frameOverlap = 4;
    // Bins of a level histogram; bin b stands for the sample value 2b/511 - 1.
    static constexpr int histogramBins = 512;
    // Below 50 Hz the frame would be shorter than one sample per hop.
    static constexpr double minimumSampleRate = 50.0;
    // Keeps the frame length at 131072 samples or less.
    static constexpr double maximumSampleRate = 2457600.0;

    // One run of clipped samples found by the spectral step.
    using ClipRegion = vesk::audio::ClipRegion;

    Korvelper();
    ~Korvelper() override = default;

    // The power of two nearest to sampleRate / 12.5 (about 80 ms); 0 for a rate outside
    // [minimumSampleRate, maximumSampleRate] or not a number.
    static int frameLengthForSampleRate(double sampleRate);

    // Stores and announces both formats (also when refusing them), then accepts them when the
    // channel counts are equal and not 0 and the rates are equal and supported: sets the frame
    // length, the windows, and resets the framing. Histograms and parameters are kept.
    bool setFormat(const AudioFormat& input, const AudioFormat& output) override;
    // Start of a new stream: drops queued audio and held frames and empties both histograms.
    void reset() override;
    // Input histogram, input gain, framing and repair (skipped when bypassed), output gain, output
    // histogram. Returns the output that is ready: whole hops, often none.
    Signal32 process(const Signal32& input, bool bypassed) override;
    std::string getName() override;

    // The repair of one frame: returns the spectrum of the frame with its clipped runs re-estimated,
    // or the spectrum unchanged when bypassed.
    ComplexSignal32 process(const ComplexSignal32& spectrum, const Signal32& windowedFrame,
                            bool bypassed) override;
    // Analysis window: square-root Hann over the frame, each channel summing to 1. Synthesis window:
    // a Hann window over the middle half of the frame divided by the analysis window and by the frame
    // length, so that an unchanged frame is reconstructed.
    void generateWindows() override;

    // The histogram (1 channel, histogramBins bins) of one block over the engine's channels: each
    // bin holds the share of samples per channel that fell into it, summed over the channels.
    Signal32 createHistogram(const Signal32& block);
    // Copies of the smoothed input and output histograms, in the callers' own storage (reused when
    // it has room), so the engine keeps its own alone and never has to copy it on the audio thread;
    // empty before the first block with samples and after reset. Takes the mutex.
    void getHistograms(Signal32& input, Signal32& output);
    // Sets both thresholds from the tails of the input histogram (plus InputGain), linked when
    // LinkThresholds is on. Writes the values directly and tells no listener. Takes the mutex.
    void detectThresholds();

    int getNumChannels() const { return numChannels; }
    double getSampleRate() const { return sampleRate; }

private:
    using LevelCounts = std::array<uint32_t, histogramBins>;

    // Folds the histogram of block into histogram (the old one's weight halves every two seconds of
    // audio); a block without samples changes nothing. Writes through copy-on-write, so a copy held
    // elsewhere keeps its values; allocates only then, for the first block and after a reset.
    void updateHistogram(Signal32& histogram, const Signal32& block);
    // Per bin, how many samples of the block's first numChannels channels fell into it.
    void countLevels(const Signal32& block, LevelCounts& counts) const;

    int32_t numChannels = 0;
    double sampleRate = 0.0;
    Signal32 outputHistogram;
    Signal32 inputHistogram;
    TypedProcessorParameter<float, void> upperThreshold;
    TypedProcessorParameter<float, void> lowerThreshold;
    BoolProcessorParameter linkThresholds;
    TypedProcessorParameter<float, void> inputGain;
    TypedProcessorParameter<float, void> outputGain;
    TypedProcessorParameter<float, void> qualityFactor;
    // Work signals of the spectral step, sized once per format.
    SpectralClipRepair repair;
    // The input block times the input gain; sized by reset for the host's largest block.
    Signal32 gainedInput;
};

} // namespace vesk::audio
