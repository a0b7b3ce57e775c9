/*
 * Measures the clip-repair engine at one matrix point: its speed, its heap allocations while
 * streaming, and its memory over a long stream. runCase makes test material and cuts it into host
 * blocks, then warms up and resets an engine. It times streaming through stream and compares that
 * time with timeTransforms, which runs the transform count that the frame census predicts for the
 * engine's frame length and hop. runLongStream instead streams the material repeatedly through one
 * engine and samples heap and resident memory. Material and blocks are made before any clock or
 * counter is read, so their cost is not measured.
 */
#include "bench/EngineCase.h"

#include "bench/CpuClock.h"
#include "bench/MemoryProbe.h"
#include "engine/Korvelper/Korvelper.h"
#include "engine/Signals/FourierTransform.h"
#include "engine/Signals/MathEx.h"
#include "tests/support/HeapCounter.h"

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace korvel::bench
{
namespace
{

using vesk::audio::Korvelper;
using vesk::audio::Signal32;

// Throws std::invalid_argument when setFormat refuses the channel count or rate; the quality is
// set only after the format has been accepted.
std::unique_ptr<Korvelper> makeEngine(const CaseSettings& settings)
{
    auto engine = std::make_unique<Korvelper>();
    // As the plug-in does, so that the engine makes room for the host's blocks ahead of time.
    engine->maximumBlockSize = settings.hostBlockSize;
    vesk::audio::AudioFormat format;
    format.createDefaultChannelMapping(settings.numChannels);
    format.sampleRate = settings.sampleRate;
    if (!engine->setFormat(format, format))
    {
        std::ostringstream message;
        message << "the engine refuses " << settings.numChannels << " channels at " << settings.sampleRate
                << " Hz";
        throw std::invalid_argument(message.str());
    }
    engine->setParameterValue(Korvelper::qualityFactorId, settings.quality, false);
    return engine;
}

/** The material cut into host blocks, made before timing starts. */
std::vector<Signal32> cutIntoBlocks(const Material& material, int blockSize)
{
    // The last block holds the remainder: five seconds at 48 kHz is 240000 samples, giving 468
    // blocks of 512 and one of 384. Material with no channels gives no blocks.
    std::vector<Signal32> blocks;
    const int channels = static_cast<int>(material.size());
    const int length = channels > 0 ? static_cast<int>(material.front().size()) : 0;
    for (int start = 0; start < length; start += blockSize)
    {
        const int n = std::min(blockSize, length - start);
        Signal32 block(channels, n);
        for (int c = 0; c < channels; ++c)
            std::copy_n(material[std::size_t(c)].begin() + start, n, block.getWriteChannelPtr(c));
        blocks.push_back(block);
    }
    return blocks;
}

/** Allocations in the blocks after the engine's first output: by then the level histograms that
    a reset empties have been made again. */
struct SteadyAllocations
{
    long long allocations = 0;
    long long blocks = 0;
};

/** Feeds the blocks and returns a value that depends on the output, so nothing is optimised away. */
float stream(Korvelper& engine, const std::vector<Signal32>& blocks, SteadyAllocations* steady = nullptr)
{
    float sink = 0.0f;
    bool outputSeen = false;
    long long steadyFrom = 0;
    long long steadyBlocks = 0;
    for (const Signal32& block : blocks)
    {
        {
            // The inner scope ends the output's lifetime before the counter is read below. sink
            // adds the first sample of channel 0 of each non-empty output.
            const Signal32 output = engine.process(block, false);
            if (output.numSamples > 0 && output.numChannels > 0)
                sink += output.getReadChannelPtr(0)[0];
            if (outputSeen)
                ++steadyBlocks;
            else if (output.numSamples > 0)
                outputSeen = true;
        }
        // This is true only in the block that brought the first output, so the count is read once,
        // and the blocks after it are the steady ones. If the first output comes in block 3,
        // blocks 4 onwards are counted. A stream that never outputs reports 0 allocations over 0
        // blocks.
        if (outputSeen && steadyBlocks == 0)
            steadyFrom = heapAllocationsOfThisThread();
    }
    if (steady != nullptr)
        *steady = {steadyBlocks > 0 ? heapAllocationsOfThisThread() - steadyFrom : 0, steadyBlocks};
    return sink;
}

double timeTransforms(int numChannels, int frameLength, const TransformCount& count)
{
    vesk::audio::FourierTransform transform;
    transform.allocate(frameLength, true);
    Signal32 frame(numChannels, frameLength);
    // A fixed seed keeps the transformed data the same from run to run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (int c = 0; c < numChannels; ++c)
        std::generate_n(frame.getWriteChannelPtr(c), frameLength, [&] { return sample(random); });
    // The real spectrum of N samples has N / 2 + 1 bins.
    vesk::audio::ComplexSignal32 spectrum(numChannels, frameLength / 2 + 1);
    Signal32 resynthesised(numChannels, frameLength);

    const double start = threadCpuSeconds();
    // Forward and inverse transforms alternate first, then the surplus of either runs alone. For
    // example, 1200 forward and 1100 inverse give 1100 pairs and then 100 more forward transforms.
    const long long pairs = std::min(count.forward, count.inverse);
    for (long long i = 0; i < pairs; ++i)
    {
        transform.forwardReal(frame, spectrum);
        transform.inverseReal(spectrum, resynthesised);
    }
    for (long long i = pairs; i < count.forward; ++i)
        transform.forwardReal(frame, spectrum);
    for (long long i = pairs; i < count.inverse; ++i)
        transform.inverseReal(spectrum, resynthesised);
    return threadCpuSeconds() - start;
}

} // namespace

CaseResult runCase(const CaseSettings& settings)
{
    CaseResult result;
    const Material material =
        makeMaterial(settings.material, settings.numChannels, settings.sampleRate, settings.seconds);
    const std::vector<Signal32> blocks = cutIntoBlocks(material, settings.hostBlockSize);
    const auto engine = makeEngine(settings);

    // Warm-up: plans, work buffers and caches are ready before the clock runs.
    const std::size_t warmUpBlocks =
        std::min(blocks.size(), std::size_t(settings.sampleRate / settings.hostBlockSize));
    // Streams about one second of host blocks, e.g. 48000 / 512 = 93, capped by the number of
    // blocks there are.
    stream(*engine, std::vector<Signal32>(blocks.begin(), blocks.begin() + long(warmUpBlocks)));
    // The reset means the first timed run starts from a reset, like every later run.
    engine->reset();

    long long allocations = 0;
    SteadyAllocations steady;
    for (int run = 0; run < std::max(1, settings.repeats); ++run)
    {
        const long long allocationsBefore = heapAllocationsOfThisThread();
        const double start = threadCpuSeconds();
        volatile float sink = stream(*engine, blocks, &steady);
        const double seconds = threadCpuSeconds() - start;
        (void)sink;
        // allocations and steady are overwritten on each run, so they report the last run, while
        // the times keep the fastest run.
        allocations = heapAllocationsOfThisThread() - allocationsBefore;
        result.engineSeconds = run == 0 ? seconds : std::min(result.engineSeconds, seconds);
        engine->reset();
    }

    result.audioSeconds = material.empty() ? 0.0 : double(material.front().size()) / settings.sampleRate;
    // The thresholds are parameters in decibels, but the census compares linear sample levels, so
    // they are converted here.
    const float upperLevel =
        vesk::MathEx::fromDecibel(engine->getParameterValue(Korvelper::upperThresholdId));
    const float lowerLevel =
        vesk::MathEx::fromDecibel(engine->getParameterValue(Korvelper::lowerThresholdId));
    // The census uses the engine's own frame length and hop rather than fixed values.
    result.census =
        countFrames(material, engine->getBlockSize(), engine->getHopSize(), upperLevel, lowerLevel);
    result.transforms = transformsPerChannel(result.census, iterationsForQuality(settings.quality));
    for (int run = 0; run < std::max(1, settings.repeats); ++run)
    {
        const double seconds =
            timeTransforms(settings.numChannels, engine->getBlockSize(), result.transforms);
        result.floorSeconds = run == 0 ? seconds : std::min(result.floorSeconds, seconds);
    }
    // Zero when no frame was cut, for instance for material shorter than one frame.
    result.allocationsPerFrame =
        result.census.frames > 0 ? double(allocations) / double(result.census.frames) : 0.0;
    result.allocationsPerBlock = steady.blocks > 0 ? double(steady.allocations) / double(steady.blocks) : 0.0;
    return result;
}

StreamMemory runLongStream(const CaseSettings& settings, double seconds)
{
    StreamMemory memory;
    const Material material =
        makeMaterial(settings.material, settings.numChannels, settings.sampleRate, settings.seconds);
    const std::vector<Signal32> blocks = cutIntoBlocks(material, settings.hostBlockSize);
    // Taken after the material and blocks exist, so the later figures differ from it by what the
    // engine and streaming add.
    memory.heapBeforeEngine = heapBytesInUse();
    const auto engine = makeEngine(settings);
    const double pieceSeconds =
        material.empty() ? 0.0 : double(material.front().size()) / settings.sampleRate;
    if (pieceSeconds <= 0.0)
        return memory;

    // The first pass is the warm-up, and it counts toward audioSeconds.
    stream(*engine, blocks);
    memory.audioSeconds = pieceSeconds;
    memory.heapAfterWarmUp = heapBytesInUse();
    memory.residentAfterWarmUp = residentBytes();
    // Only whole pieces are streamed, with no reset between them. With 5-second pieces, a request
    // of 60 s gives 12 passes, and 62 s also gives 12. A request shorter than one piece still
    // streams the warm-up pass.
    while (memory.audioSeconds + pieceSeconds <= seconds)
    {
        stream(*engine, blocks);
        memory.audioSeconds += pieceSeconds;
    }
    memory.heapAtEnd = heapBytesInUse();
    memory.residentAtEnd = residentBytes();
    return memory;
}

} // namespace korvel::bench
