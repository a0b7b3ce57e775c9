/*
 * Runs a streaming overlap-add spectral pipeline: each frame of blockSize samples, taken one hop
 * after the last, is windowed, transformed forward, passed to the spectral step process,
 * transformed back and windowed again. Processed frames wait in a list, oldest first, until
 * releaseHops holds more than overlap of them and sums their overlapping parts into hop-long
 * output. setBlocking must succeed before processing, since input passes through unchanged while
 * blockSize is not positive. It sizes the work signals, plans the transform and preallocates frame
 * buffers, which then move between spareFrames and processedFrames by splicing.
 */
#include "engine/Spectral/BaseSpectralProcessor.h"

#include "engine/Signals/VectorOperations.h"
#include "engine/Signals/WindowFunctions.h"

#include <algorithm>
#include <stdexcept>

namespace vesk::audio
{

ProcessingInfo BaseSpectralProcessor::getProcessingInfo()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    ProcessingInfo info = BaseAudioProcessor::getProcessingInfo();
    // Latency is one frame plus one hop: blockSize 1024 with overlap 4 gives 1024 + 256 = 1280;
    // the max with 1 keeps the division defined while overlap is below 1.
    info.latencySamples = blockSize + blockSize / std::max(overlap, 1);
    return info;
}

void BaseSpectralProcessor::reset()
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    inputQueue.clear();
    spareFrames.splice(spareFrames.end(), processedFrames);
    firstBlock = true;
    if (blockSize > 0)
        makeRoomForBlocks();
}

void BaseSpectralProcessor::makeRoomForBlocks()
{
    const int channels = frameChannels();
    const int hop = blockSize / overlap;
    // With blockSize 1024, hop 256 and maximumBlockSize 512, the queue reserves 1536 samples and
    // the output is shaped to 768 samples, then back to none.
    const int largestBlock = std::max(static_cast<int>(maximumBlockSize), hop);
    // Between calls the queue holds at most one frame; a call releases at most its input's length
    // plus one hop.
    inputQueue.reserve(channels, blockSize + largestBlock);
    outputBlock.reshape(channels, largestBlock + hop);
    outputBlock.reshape(channels, 0);
}

bool BaseSpectralProcessor::setBlocking(int newBlockSize, int hopSize)
{
    if (hopSize <= 0 || hopSize > newBlockSize)
        return false;
    blockSize = newBlockSize;
    // Integer division: blockSize 1024 with hopSize 300 gives overlap 3, and every later step uses
    // blockSize / overlap = 341 as the hop.
    overlap = newBlockSize / hopSize;
    generateWindows();

    const int channels = frameChannels();
    workFrame = Signal32(channels, blockSize);
    workPrimedFrame = Signal32(channels, blockSize);
    workWindowed = Signal32(channels, blockSize);
    workSpectrum = ComplexSignal32(channels, blockSize / 2 + 1);
    workResynthesised = Signal32(channels, blockSize);
    // Plan the transform now, under the caller's format change, never on the audio thread.
    if (transform.getSize() != blockSize)
        transform.allocate(blockSize, true);
    processedFrames.clear();
    spareFrames.clear();
    // overlap + 1 buffers cover the overlap frames releaseHops keeps plus one new frame; a call
    // that adds more frames allocates them in appendProcessedFrame.
    for (int i = 0; i <= overlap; ++i)
        spareFrames.emplace_back(channels, blockSize);

    reset();
    return true;
}

void BaseSpectralProcessor::generateWindows()
{
    const int n = blockSize;
    const int channels = static_cast<int>(inputFormat.channelMapping.size());
    // With n = 1024 and overlap 4, span is 512 and offset 256, so the window sits at samples
    // 256..767; with overlap 1, span is 2048 and offset -512, so root samples 512..1535 fill the
    // whole frame.
    const int span = overlap > 0 ? 2 * n / overlap : 0;

    // The window spans two hops, centred in the frame. With an overlap of 1 it is longer than the
    // frame and is cut to the frame's middle.
    Signal32 one(1, n, 0.0f);
    if (span > 0 && n > 0)
    {
        const Signal32 root = WindowFunctions::generateSqrtHanningWindow(1, span);
        const int offset = (n - span) / 2;
        const int first = std::max(0, -offset);
        const int last = std::min(span, n - offset);
        vo::copy(root.getReadChannelPtr(0) + first, one.getWriteChannelPtr(0) + offset + first, last - first);
    }
    const float sum = one.getSums()[0];
    // Analysis times synthesis is one squared over n at every sample, whatever the sum; one
    // squared is a Hann window of two hops, whose copies one hop apart add to 1.
    const float analysisScale = 2.0f / sum;
    const Signal32 analysisOne = one * analysisScale;
    const Signal32 synthesisOne = one * (1.0f / (analysisScale * static_cast<float>(n)));

    analysisWindow = Signal32(channels, n);
    synthesisWindow = Signal32(channels, n);
    for (int c = 0; c < channels; ++c)
    {
        vo::copy(analysisOne.getReadChannelPtr(0), analysisWindow.getWriteChannelPtr(c), n);
        vo::copy(synthesisOne.getReadChannelPtr(0), synthesisWindow.getWriteChannelPtr(c), n);
    }
}

Signal32 BaseSpectralProcessor::processBlock(const Signal32& input, bool bypassed)
{
    Signal32 output(frameChannels(), blockSize);
    processFrame(input, output, bypassed);
    return output;
}

void BaseSpectralProcessor::processFrame(const Signal32& input, Signal32& output, bool bypassed)
{
    const int channels = frameChannels();
    const int n = blockSize;
    for (int c = 0; c < channels; ++c)
        vo::multiply(input.getReadChannelPtr(c), analysisWindow.getReadChannelPtr(c),
                     workWindowed.getWriteChannelPtr(c), n);

    // The forward transform writes straight into the spectrum's storage, so make sure no earlier
    // result handed to the spectral step still shares it.
    if (channels > 0)
        workSpectrum.getWriteChannelPtr(0);
    transform.forwardReal(workWindowed, workSpectrum);

    const ComplexSignal32 result = process(workSpectrum, workWindowed, bypassed);
    // The spectral step must return channels x (n/2 + 1) bins; any other shape throws before the
    // inverse transform reads it.
    if (result.numChannels != channels || result.numSamples != n / 2 + 1)
        throw std::runtime_error("Spectral step returned a spectrum of another shape");

    transform.inverseReal(result, workResynthesised);
    for (int c = 0; c < channels; ++c)
        vo::multiply(synthesisWindow.getReadChannelPtr(c), workResynthesised.getReadChannelPtr(c),
                     output.getWriteChannelPtr(c), n);
}

void BaseSpectralProcessor::appendProcessedFrame(const Signal32& input, bool bypassed)
{
    if (spareFrames.empty())
        spareFrames.emplace_back(frameChannels(), blockSize);
    processFrame(input, spareFrames.front(), bypassed);
    processedFrames.splice(processedFrames.end(), spareFrames, spareFrames.begin());
}

Signal32 BaseSpectralProcessor::process(const Signal32& input, bool bypassed)
{
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (blockSize <= 0)
        return input;
    return processReadyHops(input, bypassed);
}

Signal32& BaseSpectralProcessor::processReadyHops(const Signal32& input, bool bypassed)
{
    const int hop = blockSize / overlap;
    inputQueue.add(conformToFrameChannels(input));

    // The test is strictly greater: with blockSize 1024 and hop 256, a queue of 1300 yields frames
    // at 1300 and 1044 samples and stops at 788, so at most one frame stays queued.
    while (inputQueue.numSamples > blockSize)
    {
        inputQueue.peek(workFrame);
        inputQueue.skip(hop);
        // The priming frames are appended before the first real one, so the list stays in time
        // order.
        if (firstBlock)
        {
            processPrimedFrames(bypassed);
            firstBlock = false;
        }
        appendProcessedFrame(workFrame, bypassed);
    }
    return releaseHops();
}

void BaseSpectralProcessor::processPrimedFrames(bool bypassed)
{
    // The frames that would have started k hops before the first one, with silence before the
    // stream: together with the first frame they give every early output sample its full overlap.
    const int hop = blockSize / overlap;
    const int channels = frameChannels();
    // With overlap 4 and hop 256, k = 1, 2 and 3 hold 768, 512 and 256 zeros, followed by the
    // first 256, 512 and 768 input samples; k = 1 is the earliest frame.
    for (int k = 1; k < overlap; ++k)
    {
        const int length = k * hop;
        for (int c = 0; c < channels; ++c)
        {
            float* primed = workPrimedFrame.getWriteChannelPtr(c);
            vo::setToZero(primed, blockSize - length);
            vo::copy(workFrame.getReadChannelPtr(c), primed + blockSize - length, length);
        }
        appendProcessedFrame(workPrimedFrame, bypassed);
    }
}

Signal32& BaseSpectralProcessor::releaseHops()
{
    const int hop = blockSize / overlap;
    const int channels = frameChannels();
    const int held = static_cast<int>(processedFrames.size());
    Signal32& output = outputBlock;
    // Each frame beyond overlap releases one hop: overlap 4 with 6 held frames gives 2 hops, m = 0
    // summing frames 0..3 and m = 1 summing frames 1..4, which leaves 4 held.
    output.reshape(channels, std::max(0, (held - overlap) * hop));

    for (int m = 0; static_cast<int>(processedFrames.size()) > overlap; ++m)
    {
        for (int c = 0; c < channels; ++c)
        {
            float* destination = output.getWriteChannelPtr(c) + m * hop;
            vo::setToZero(destination, hop);
            int position = 0;
            for (auto it = processedFrames.begin(); position < overlap; ++it, ++position)
            {
                // The frame at list position p started p hops after the oldest, so its segment
                // overlap - 1 - p lines up with segment overlap - 1 of the oldest frame.
                const float* source = it->getReadChannelPtr(c) + (overlap - 1 - position) * hop;
                vo::add(source, destination, destination, hop);
            }
        }
        spareFrames.splice(spareFrames.end(), processedFrames, processedFrames.begin());
    }
    return output;
}

const Signal32& BaseSpectralProcessor::conformToFrameChannels(const Signal32& input)
{
    const int channels = frameChannels();
    if (input.numChannels == channels || input.numSamples <= 0)
        return input;
    // The queue copies what it is given, so the work signal is free again at the next call.
    workConformed.reshape(channels, input.numSamples);
    for (int c = 0; c < channels; ++c)
    {
        if (c < input.numChannels)
            vo::copy(input.getReadChannelPtr(c), workConformed.getWriteChannelPtr(c), input.numSamples);
        else
            vo::setToZero(workConformed.getWriteChannelPtr(c), input.numSamples);
    }
    return workConformed;
}

} // namespace vesk::audio
