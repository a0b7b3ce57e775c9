#pragma once

#include "engine/Processor/BaseAudioProcessor.h"
#include "engine/Signals/FourierTransform.h"
#include "engine/Signals/Signal.h"
#include "engine/Signals/SignalQueue.h"

#include <cstdint>
#include <list>

namespace vesk::audio
{

// Short-time Fourier processing on top of the block interface. Blocks of any length are queued;
// every hop a frame of blockSize samples is cut, multiplied by the analysis window, transformed,
// handed to the subclass's spectral step, transformed back, multiplied by the synthesis window and
// overlap-added. Output leaves in whole hops.
//
// Timing: output sample j always belongs to input sample j counted from the last reset. Output is
// at most blockSize + hop samples behind the input, which is the latency reported; the first frame
// is preceded by "primed" frames standing for the silence before the stream, so nothing is lost at
// the start. With windows whose product sums to 1/blockSize over the overlapping hops and a spectral
// step that returns its input, the output equals the input.
//
// Channels: every frame has as many channels as the windows (one per channel of the format the
// windows were made for). A block with another channel count is conformed to it: extra channels
// are dropped and missing ones are silent.
//
// Threads: process and reset take the processor mutex for their whole run; setBlocking and
// generateWindows run under the caller's lock.
//
// Memory: work buffers, frames and the transform's plan are made by setBlocking, and reset makes
// room in the input queue and the output block for blocks of up to maximumBlockSize samples. After
// that, process allocates nothing of its own (only what the spectral step does) for blocks of
// the frame's channel count up to the largest length seen, provided the caller has let go of the
// previous output before the next call: a copy still held keeps its samples, and the new output
// then goes to fresh storage.
class BaseSpectralProcessor : public BaseAudioProcessor
{
public:
    BaseSpectralProcessor() = default;

    // latencySamples = blockSize + hop; 0 while no blocking is set.
    ProcessingInfo getProcessingInfo() override;
    // Drops queued input and held frames; the next frame is primed again. Windows and blocking stay.
    void reset() override;
    // Without a blocking (blockSize 0) returns the input itself.
    Signal32 process(const Signal32& input, bool bypassed) override;

    // The spectral step: receives the spectrum of the windowed frame (blockSize / 2 + 1 bins per
    // channel) and the windowed frame, and returns the spectrum to resynthesise, of the same shape.
    virtual ComplexSignal32 process(const ComplexSignal32& spectrum, const Signal32& windowedFrame,
                                    bool bypassed) = 0;
    // Fills analysisWindow and synthesisWindow, each channels x blockSize, for the current blocking.
    // The default centres a square-root Hann window spanning two hops and scales the pair so that an
    // identity step reconstructs the input when the overlap divides the block size and is at least 2.
    virtual void generateWindows();

    int getBlockSize() const { return blockSize; }
    int getOverlap() const { return overlap; }
    int getHopSize() const { return overlap > 0 ? blockSize / overlap : 0; }

protected:
    // Sets the frame length and overlap = blockSize / hopSize (so the hop used is blockSize / overlap,
    // which is hopSize only when it divides blockSize), makes the windows and work buffers and
    // resets. Refuses (returns false, nothing changed) unless 0 < hopSize <= blockSize.
    bool setBlocking(int newBlockSize, int hopSize);

    // One frame through windows, transforms and the spectral step.
    Signal32 processBlock(const Signal32& frame, bool bypassed);

    // The body of process for a set blocking, run under the mutex: queues the input, processes
    // every frame that is complete and overlap-adds the hops that are ready into the output
    // block, which it returns for the caller to finish in place before handing out a copy.
    Signal32& processReadyHops(const Signal32& input, bool bypassed);

    bool firstBlock = true;
    int32_t blockSize = 0;
    int32_t overlap = 1;
    Signal32 analysisWindow;
    Signal32 synthesisWindow;
    FourierTransform transform;
    // Processed frames awaiting overlap-add, oldest first.
    std::list<Signal32> processedFrames;
    SignalQueue<Signal32> inputQueue;

private:
    int frameChannels() const { return analysisWindow.numChannels; }
    // The input itself, or its samples in the frame's channel count in a work signal.
    const Signal32& conformToFrameChannels(const Signal32& input);
    void processPrimedFrames(bool bypassed);
    Signal32& releaseHops();
    // Room in the input queue and the output block for blocks of up to maximumBlockSize samples.
    void makeRoomForBlocks();
    // Runs one frame into output, which has the frame's shape.
    void processFrame(const Signal32& input, Signal32& output, bool bypassed);
    // Processes a frame into a spare frame and appends it to processedFrames.
    void appendProcessedFrame(const Signal32& input, bool bypassed);

    // Work buffers, sized by setBlocking and reused for every frame.
    Signal32 workFrame;
    Signal32 workPrimedFrame;
    Signal32 workWindowed;
    ComplexSignal32 workSpectrum;
    Signal32 workResynthesised;
    // Frames already overlap-added, kept for reuse so that framing does not allocate.
    std::list<Signal32> spareFrames;
    // The output of the last call; its storage is reused once no caller holds a copy.
    Signal32 outputBlock;
    // An input block of another channel count than the frame's, conformed.
    Signal32 workConformed;
};

} // namespace vesk::audio
