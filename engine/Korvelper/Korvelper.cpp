#include "engine/Korvelper/Korvelper.h"

#include "engine/Signals/MathEx.h"
#include "engine/Signals/VectorOperations.h"
#include "engine/Signals/WindowFunctions.h"

#include <algorithm>
#include <cmath>

namespace vesk::audio
{

namespace
{
void configure(TypedProcessorParameter<float, void>& parameter, const char* name, const char* unit,
               float minimum, float maximum, float defaultValue)
{
    parameter.name = name;
    parameter.unit = unit;
    parameter.minimum = minimum;
    parameter.maximum = maximum;
    parameter.defaultValue = defaultValue;
    parameter.value.store(defaultValue);
    parameter.numDecimalPlaces = 1;
}
} // namespace

Korvelper::Korvelper()
{
    configure(upperThreshold, "UpperThreshold", "dB", -48.0f, 0.0f, -6.0f);
    addParameter(upperThresholdId, &upperThreshold);
    configure(lowerThreshold, "LowerThreshold", "dB", -48.0f, 0.0f, -6.0f);
    addParameter(lowerThresholdId, &lowerThreshold);

    linkThresholds.name = "LinkThresholds";
    linkThresholds.minimum = false;
    linkThresholds.maximum = true;
    linkThresholds.defaultValue = true;
    linkThresholds.value.store(true);
    addParameter(linkThresholdsId, &linkThresholds);

    configure(inputGain, "InputGain", "dB", -48.0f, 12.0f, 0.0f);
    addParameter(inputGainId, &inputGain);
    configure(outputGain, "OutputGain", "dB", -48.0f, 12.0f, 0.0f);
    addParameter(outputGainId, &outputGain);
    configure(qualityFactor, "QualityFactor", "%", 0.0f, 100.0f, 50.0f);
    addParameter(qualityFactorId, &qualityFactor);
}

int Korvelper::frameLengthForSampleRate(double rate)
{
    if (!(rate >= minimumSampleRate && rate <= maximumSampleRate))
        return 0;
    return MathEx::findNearestPowerOfTwo(static_cast<int>(rate / 12.5));
}

bool Korvelper::setFormat(const AudioFormat& input, const AudioFormat& output)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    // Stored and announced before the checks: listeners hear of refused formats too.
    BaseAudioProcessor::setFormat(input, output);

    const auto channels = input.channelMapping.size();
    if (channels != output.channelMapping.size() || channels == 0 || !(input.sampleRate == output.sampleRate))
        return false;
    const int frameLength = frameLengthForSampleRate(input.sampleRate);
    if (frameLength == 0)
        return false;

    numChannels = static_cast<int32_t>(channels);
    sampleRate = input.sampleRate;
    // A new blocking resets the engine; the level histograms describe the audio, not the framing,
    // and survive it.
    const Signal32 keptInput = inputHistogram;
    const Signal32 keptOutput = outputHistogram;
    setBlocking(frameLength, frameLength / frameOverlap);
    inputHistogram = keptInput;
    outputHistogram = keptOutput;
    return true;
}

void Korvelper::generateWindows()
{
    const int n = blockSize;
    const int channels = numChannels;

    // Analysis: square-root Hann, scaled so that each channel sums to 1.
    analysisWindow = WindowFunctions::generateSqrtHanningWindow(channels, n);
    float total = 0.0f;
    for (float sum : analysisWindow.getSums())
        total += sum;
    analysisWindow *= static_cast<float>(channels) / total;

    // Synthesis: a Hann window over the middle two hops divided by the analysis window there, and
    // by n for the unscaled transform pair; zero outside.
    synthesisWindow = Signal32(channels, n, 0.0f);
    const int span = 2 * n / overlap;
    const int offset = (n - span) / 2;
    Signal32 hann = WindowFunctions::generateHanningWindow(channels, span);
    for (int c = 0; c < channels; ++c)
    {
        float* middle = hann.getWriteChannelPtr(c);
        vo::divide(analysisWindow.getReadChannelPtr(c) + offset, middle, middle, span);
        vo::copy(static_cast<const float*>(middle), synthesisWindow.getWriteChannelPtr(c) + offset, span);
    }
    synthesisWindow *= 1.0f / static_cast<float>(n);

    // The repair's work signals follow the blocking, so the audio thread does not size them.
    repair.prepare(channels, n);
}

void Korvelper::reset()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    BaseSpectralProcessor::reset();
    inputHistogram = Signal32::empty;
    outputHistogram = Signal32::empty;
    if (numChannels > 0)
        gainedInput.reshape(numChannels, std::max(0, static_cast<int>(maximumBlockSize)));
}

Signal32 Korvelper::process(const Signal32& input, bool bypassed)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    updateHistogram(inputHistogram, input);

    // The framework copies what it is given, so the gained block's storage is free again when
    // this call returns, and the framework's output block once the caller lets go of it: both are
    // reused rather than allocated per block.
    const float inputFactor = MathEx::fromDecibel(inputGain.value.load());
    gainedInput.reshape(input.numChannels, input.numSamples);
    for (int c = 0; c < input.numChannels; ++c)
        vo::constantMultiply(input.getReadChannelPtr(c), inputFactor, gainedInput.getWriteChannelPtr(c),
                             input.numSamples);
    // Without a blocking the framework would hand the gained block back: it is the output then.
    Signal32& output = blockSize > 0 ? processReadyHops(gainedInput, bypassed) : gainedInput;
    output *= MathEx::fromDecibel(outputGain.value.load());

    updateHistogram(outputHistogram, output);
    return output;
}

std::string Korvelper::getName()
{
    return "Korvel";
}

} // namespace vesk::audio
