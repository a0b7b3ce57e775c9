// Runs a clipped sine tone through the engine's building blocks and prints what they report:
// the frame length chosen for the sample rate, levels in dB, re-blocking through a queue and the
// strongest bins of a windowed spectrum.

#include "engine/Signals/AudioFormat.h"
#include "engine/Signals/FourierTransform.h"
#include "engine/Signals/MathEx.h"
#include "engine/Signals/SignalQueue.h"
#include "engine/Signals/SpeakerDescription.h"
#include "engine/Signals/WindowFunctions.h"

#include <cmath>
#include <cstdio>
#include <exception>

using namespace vesk;
using namespace vesk::audio;

namespace
{

// The 1000 Hz tone at 48000 Hz has exactly 48 samples per period.
constexpr double sampleRate = 48000.0;
constexpr double toneHz = 1000.0;
constexpr int hostBlock = 512;

// Writes the same sine into every channel, starting at phase zero on sample 0. It then clips each
// channel in place to ±clipLevel, since vo::bound is given the same pointer as source and
// destination.
Signal32 clippedTone(int numChannels, int numSamples, float clipLevel)
{
    Signal32 tone(numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
    {
        float* samples = tone.getWriteChannelPtr(c);
        for (int i = 0; i < numSamples; ++i)
            samples[i] = float(std::sin(2.0 * M_PI * toneHz * i / sampleRate));
        vo::bound(samples, samples, -clipLevel, clipLevel, numSamples);
    }
    return tone;
}

void run()
{
    AudioFormat format;
    format.sampleRate = sampleRate;
    format.createDefaultChannelMapping(2);
    std::printf("Format: %.0f Hz,", format.sampleRate);
    for (const SpeakerId speaker : format.channelMapping)
        std::printf(" %s", SpeakerDescription(speaker).longName.c_str());
    std::printf("\n");

    // int(48000 / 12.5) is 3840; the power of two nearest to it is 4096.
    const int frameLength = MathEx::findNearestPowerOfTwo(int(sampleRate / 12.5));
    std::printf("Frame length: %d samples (order %d)\n", frameLength, MathEx::log2(frameLength));

    const float clipLevel = MathEx::fromDecibel(-6.0f);
    // Four frames of 4096 give 16384 samples, exactly 32 host blocks of 512.
    const Signal32 input = clippedTone(int(format.channelMapping.size()), 4 * frameLength, clipLevel);
    // Peak and RMS are taken from channel 0 only; the RMS in dB has a floor of -96.
    std::printf("Clipped at %.1f dBFS; peak %.2f dBFS, RMS %.2f dBFS\n", MathEx::toDecibel(clipLevel),
                MathEx::toDecibel(input.getMaxLevels()[0]),
                MathEx::toDecibel(vo::calcRms(input.getReadChannelPtr(0), input.numSamples), -96.0f));

    // Host-sized blocks in, analysis frames out.
    SignalQueue<Signal32> queue;
    // Each pass copies a full hostBlock from start. Only the input length being a multiple of
    // hostBlock keeps the last copy inside input.
    for (int start = 0; start < input.numSamples; start += hostBlock)
    {
        Signal32 block(input.numChannels, hostBlock);
        for (int c = 0; c < input.numChannels; ++c)
            vo::copy(input.getReadChannelPtr(c) + start, block.getWriteChannelPtr(c), hostBlock);
        queue.add(block);
    }
    std::printf("Queued %lld samples in blocks of %d\n", static_cast<long long>(queue.numSamples), hostBlock);

    const Signal32 window = WindowFunctions::generateHanningWindow(input.numChannels, frameLength);
    FourierTransform transform;
    // One frame of frameLength samples is taken from the queue and windowed before the real
    // forward transform.
    const ComplexSignal32 spectrum = transform.forwardReal(queue.get(frameLength) * window);
    Signal32 magnitudes(spectrum.numChannels, spectrum.numSamples);
    // Only channel 0's magnitudes are computed, and only they are read below.
    vo::calcMagnitudes(spectrum.getReadChannelPtr(0), magnitudes.getWriteChannelPtr(0), spectrum.numSamples);

    // The tone and its odd harmonics, which clipping adds.
    const float reference = magnitudes.getMaxLevels()[0];
    for (int harmonic = 1; harmonic <= 7; harmonic += 2)
    {
        // The bin is rounded from h·1000·4096/48000. For h = 1 that is 85.33, giving bin 85,
        // printed as 996.1 Hz. For h = 3 it is exactly 256, printed as 3000 Hz. For h = 5 it is
        // 427, printed as 5003.9 Hz.
        const int bin = int(std::lround(harmonic * toneHz * frameLength / sampleRate));
        std::printf("  %5.0f Hz: %7.2f dB\n", bin * sampleRate / frameLength,
                    MathEx::toDecibel(magnitudes.getReadChannelPtr(0)[bin] / reference, -120.0f));
    }
    std::printf("Left in the queue: %lld samples\n", static_cast<long long>(queue.numSamples));
}

} // namespace

int main()
{
    try
    {
        run();
        return 0;
    }
    catch (const std::exception& error)
    {
        // Any std::exception escaping run is reported on stderr with exit status 1.
        std::fprintf(stderr, "engine_demo: %s\n", error.what());
        return 1;
    }
}
