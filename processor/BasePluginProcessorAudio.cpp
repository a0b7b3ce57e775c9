// The audio side of BasePlugInProcessor: preparing the engine for the host's rate and speakers,
// running host blocks through it with its latency compensated, and the bus layouts on offer.

#include "processor/AudioThreadMark.h"
#include "processor/BasePluginProcessor.h"

#include "processor/NoThrow.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>

namespace
{
juce::String arrangementText(const juce::AudioProcessor::Bus* bus)
{
    return bus != nullptr ? bus->getCurrentLayout().getSpeakerArrangementAsString() : juce::String();
}

// Copies host samples for the engine. A NaN or infinite sample carries no sound; passed on, it
// would smear over a whole transform frame and into the engine's level histograms, so it becomes
// silence here.
void copyFinite(const float* __restrict source, float* __restrict destination, int n)
{
    for (int k = 0; k < n; ++k)
    {
        const float sample = source[k];
        destination[k] = std::isfinite(sample) ? sample : 0.0f;
    }
}

// Copies the result into the host's channels; channels or samples the result lacks become silence.
void writeResult(const vesk::audio::Signal32& result, juce::AudioBuffer<float>& buffer, int numChannels)
{
    const int n = buffer.getNumSamples();
    for (int c = 0; c < numChannels; ++c)
    {
        const int available = c < result.numChannels ? std::min(n, static_cast<int>(result.numSamples)) : 0;
        if (available > 0)
            buffer.copyFrom(c, 0, result.getReadChannelPtr(c), available);
        if (available < n)
            buffer.clear(c, available, n - available);
    }
}
} // namespace

vesk::audio::SpeakerId BasePlugInProcessor::getSpeakerId(const juce::String& abbreviation)
{
    const auto wanted = abbreviation.toUpperCase().toStdString();
    for (int id = 0; id < vesk::audio::numSpeakerIds; ++id)
    {
        const auto speaker = static_cast<vesk::audio::SpeakerId>(id);
        if (vesk::audio::SpeakerDescription(speaker).shortName == wanted)
            return speaker;
    }
    return vesk::audio::SpeakerId::Undefined;
}

vesk::audio::AudioFormat
BasePlugInProcessor::createAudioFormat(int numChannels, const juce::String& arrangement, double sampleRate)
{
    vesk::audio::AudioFormat format;
    format.createDefaultChannelMapping(numChannels);
    format.sampleRate = sampleRate;

    juce::StringArray pieces;
    pieces.addTokens(arrangement, " ", "");
    if (pieces.size() == numChannels)
        for (int c = 0; c < numChannels; ++c)
            format.channelMapping[static_cast<size_t>(c)] = getSpeakerId(pieces[c]);
    return format;
}

int BasePlugInProcessor::getChannelLimit(const juce::String& hostPath, int maxChannels)
{
    return hostPath.containsIgnoreCase("edius") ? 2 : maxChannels;
}

bool BasePlugInProcessor::isLayoutWithinLimit(const BusesLayout& layout, int channelLimit)
{
    if (layout.inputBuses.size() > 1 || layout.outputBuses.size() > 1)
        return false;
    const auto input = layout.getMainInputChannelSet();
    const auto output = layout.getMainOutputChannelSet();
    if (input.isDisabled() || output.isDisabled() || input != output)
        return false;
    return input.size() <= channelLimit;
}

bool BasePlugInProcessor::isBusesLayoutSupported(const BusesLayout& layout) const
{
    return callWithoutThrowing(
        false,
        [&]
        {
            const auto hostPath =
                juce::File::getSpecialLocation(juce::File::hostApplicationPath).getFullPathName();
            return isLayoutWithinLimit(layout, getChannelLimit(hostPath, maxNumChannels));
        });
}

void BasePlugInProcessor::primeOutputQueue()
{
    outputQueue.clear();
    // The engine's latency in silence ahead of its output keeps every host block full.
    if (latencySamples > 0)
        outputQueue.add(vesk::audio::Signal32(getTotalNumOutputChannels(), latencySamples, 0.0f));
}

bool BasePlugInProcessor::updateLatencyFromEngine()
{
    const auto info = baseProcessor->getProcessingInfo();
    const bool engineLatencyChanged = info.latencySamples != latencySamples;
    if (!engineLatencyChanged && info.additionalLatencySamples == additionalLatencySamples)
        return false;
    latencySamples = info.latencySamples;
    additionalLatencySamples = info.additionalLatencySamples;
    setLatencySamples(latencySamples + additionalLatencySamples);
    return engineLatencyChanged;
}

void BasePlugInProcessor::prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock)
{
    AudioThreadMark::unmarkCurrentThread();
    callWithoutThrowing(
        [&]
        {
            baseProcessor->maximumBlockSize = maximumExpectedSamplesPerBlock;

            const auto input =
                createAudioFormat(getMainBusNumInputChannels(), arrangementText(getBus(true, 0)), sampleRate);
            const auto output = createAudioFormat(getMainBusNumOutputChannels(),
                                                  arrangementText(getBus(false, 0)), sampleRate);
            // A NaN rate never equals anything, so it always counts as a change.
            if (input != engineInputFormat || output != engineOutputFormat)
            {
                // The engine stores the pair even when it refuses it; it then keeps its old set-up.
                engineInputFormat = input;
                engineOutputFormat = output;
                baseProcessor->setFormat(input, output);
            }
            baseProcessor->reset();

            updateLatencyFromEngine();
            primeOutputQueue();

            // Room for blocks up to the host's size is made here rather than on the audio thread:
            // the queue's for the latency and a few blocks beyond it, the blocks' for one block.
            outputQueue.reserve(
                getTotalNumOutputChannels(),
                2 * (std::max(latencySamples, 0) + std::max(maximumExpectedSamplesPerBlock, 0)));
            hostInput.reshape(getTotalNumInputChannels(), maximumExpectedSamplesPerBlock);
            hostOutput.reshape(getTotalNumOutputChannels(), maximumExpectedSamplesPerBlock);
        });
}

void BasePlugInProcessor::releaseResources()
{
    AudioThreadMark::unmarkCurrentThread();
}

void BasePlugInProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    AudioThreadMark::markCurrentThread();
    internalProcess(buffer, false);
}

void BasePlugInProcessor::processBlockBypassed(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    AudioThreadMark::markCurrentThread();
    internalProcess(buffer, true);
}

void BasePlugInProcessor::internalProcess(juce::AudioBuffer<float>& buffer, bool bypassed)
{
    // Flush-to-zero and denormals-are-zero for the whole block; the previous mode comes back on
    // every way out.
    const juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    if (n < 1)
        return;

    const int numInputs = std::min(getTotalNumInputChannels(), buffer.getNumChannels());
    const int numOutputs = std::min(getTotalNumOutputChannels(), buffer.getNumChannels());
    try
    {
        // Queued output is dropped when the engine's latency changed: the output jumps once,
        // then lines up with the new latency.
        if (updateLatencyFromEngine())
            primeOutputQueue();

        // Reuses the storage of the last block when the engine kept no copy of it.
        hostInput.reshape(numInputs, n);
        for (int c = 0; c < numInputs; ++c)
            copyFinite(buffer.getReadPointer(c), hostInput.getWriteChannelPtr(c), n);

        vesk::audio::Signal32 engineOutput;
        try
        {
            engineOutput = baseProcessor->process(hostInput, bypassed);
        }
        catch (const std::exception& error)
        {
            // The one log of the plug-in: the engine's message, as it is.
            std::cerr << error.what() << std::flush;
            buffer.clear();
            return;
        }

        if (latencySamples <= 0)
        {
            writeResult(engineOutput, buffer, numOutputs);
            return;
        }
        outputQueue.add(engineOutput);
        if (outputQueue.numSamples < n)
        {
            // Too little is ready: a silent block, and the queued samples wait for later blocks.
            writeResult(vesk::audio::Signal32(), buffer, numOutputs);
            return;
        }
        hostOutput.reshape(numOutputs, n);
        outputQueue.get(hostOutput);
        writeResult(hostOutput, buffer, numOutputs);
    }
    catch (...)
    {
        // Anything else (an allocation that failed, an engine throwing something unexpected)
        // silences the block rather than reaching the host.
        buffer.clear();
    }
}
