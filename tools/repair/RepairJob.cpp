#include "tools/repair/RepairJob.h"

#include "engine/Korvelper/Korvelper.h"
#include "engine/Signals/AudioFormat.h"
#include "tools/repair/SoundFile.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <vector>

namespace korvel::tool
{
namespace
{
using vesk::audio::Korvelper;
using vesk::audio::Signal32;

constexpr int64_t framesPerBlock = 4096;

// Splits interleaved frames into a block; a sample that is NaN or infinite becomes silence (and is
// counted), since one such sample would spoil a whole transform frame of output.
Signal32 deinterleave(const std::vector<float>& interleaved, int channels, int64_t frames, int64_t& nonFinite)
{
    Signal32 block(channels, (int)frames);
    for (int c = 0; c < channels; ++c)
    {
        float* destination = block.getWriteChannelPtr(c);
        for (int64_t i = 0; i < frames; ++i)
        {
            const float v = interleaved[(size_t)(i * channels + c)];
            const bool finite = std::isfinite(v);
            nonFinite += finite ? 0 : 1;
            destination[i] = finite ? v : 0.0f;
        }
    }
    return block;
}

// Appends frames [from, from + count) of block to interleaved.
void interleave(const Signal32& block, int from, int count, std::vector<float>& interleaved)
{
    const int channels = block.numChannels;
    interleaved.resize((size_t)count * (size_t)channels);
    for (int c = 0; c < channels; ++c)
    {
        const float* source = block.getReadChannelPtr(c) + from;
        for (int i = 0; i < count; ++i)
            interleaved[(size_t)(i * channels + c)] = source[i];
    }
}

// 32-bit float, so that rebuilt peaks above full scale survive; FLAC has no float encoding and
// Ogg holds only its own.
int defaultEncoding(int container)
{
    if (container == SF_FORMAT_FLAC)
        return SF_FORMAT_PCM_24;
    if (container == SF_FORMAT_OGG)
        return SF_FORMAT_VORBIS;
    return SF_FORMAT_FLOAT;
}

bool canHold(int format, const SF_INFO& input)
{
    SF_INFO info{};
    info.format = format;
    info.channels = input.channels;
    info.samplerate = input.samplerate;
    return sf_format_check(&info) != 0;
}

int outputFormat(const RepairOptions& options, const SF_INFO& input, std::string& error)
{
    const int container = containerForPath(options.outputPath);
    if (container == 0)
    {
        error = "cannot tell the output format from \"" + options.outputPath +
                "\": use the extension .wav, .flac, .aif, .aiff, .caf or .ogg";
        return 0;
    }
    if (!options.keepFormat)
        return container | defaultEncoding(container);
    const int kept = input.format & SF_FORMAT_SUBMASK;
    // When the container takes these channels and this rate in its usual encoding, the kept
    // encoding is what it cannot hold; anything else the writer reports.
    if (!canHold(container | kept, input) && canHold(container | defaultEncoding(container), input))
    {
        error = "the output format, " + containerName(container) +
                ", cannot hold the input's sample encoding (" + encodingName(kept) +
                ") that --keep-format keeps: leave out --keep-format, or give OUTPUT the extension of a "
                "container that holds it, such as .wav";
        return 0;
    }
    return container | kept;
}

void setParameters(Korvelper& engine, const RepairOptions& options)
{
    engine.setParameterValue(Korvelper::upperThresholdId, options.upperThresholdDb, false);
    engine.setParameterValue(Korvelper::lowerThresholdId, options.lowerThresholdDb, false);
    engine.setParameterValue(Korvelper::linkThresholdsId, options.linkThresholds ? 1.0f : 0.0f, false);
    engine.setParameterValue(Korvelper::inputGainId, options.inputGainDb, false);
    engine.setParameterValue(Korvelper::outputGainId, options.outputGainDb, false);
    engine.setParameterValue(Korvelper::qualityFactorId, options.quality, false);
}

// A first, repair-free pass that feeds the engine's input histogram and asks the engine to detect
// the thresholds once every second of audio and at the end, keeping the highest it finds. The
// histogram forgets half of the past every two seconds, so a single detection at the end would
// see only the file's last seconds: a fade-out or a quiet ending would pull the thresholds down
// towards the -48 dB floor, where nearly every sample counts as clipped.
bool detectThresholds(Korvelper& engine, SoundFileReader& reader, const ProgressCallback& progress,
                      std::string& error)
{
    engine.reset();
    const int64_t interval = std::max<int64_t>((int64_t)reader.sampleRate(), 1);
    float upper = -std::numeric_limits<float>::infinity(), lower = upper;
    auto detect = [&]
    {
        engine.detectThresholds();
        upper = std::max(upper, engine.getParameterValue(Korvelper::upperThresholdId));
        lower = std::max(lower, engine.getParameterValue(Korvelper::lowerThresholdId));
    };

    std::vector<float> buffer;
    int64_t done = 0, sinceDetection = 0;
    for (int64_t got; (got = reader.read(buffer, framesPerBlock)) > 0; done += got)
    {
        int64_t ignored = 0; // counted by the repair pass
        engine.process(deinterleave(buffer, reader.numChannels(), got, ignored), true);
        sinceDetection += got;
        if (sinceDetection >= interval)
        {
            detect();
            sinceDetection = 0;
        }
        if (progress)
            progress("detecting", (double)(done + got) / (double)std::max<int64_t>(reader.numFrames(), 1));
    }
    detect();
    engine.setParameterValue(Korvelper::upperThresholdId, upper, false);
    engine.setParameterValue(Korvelper::lowerThresholdId, lower, false);
    if (!reader.rewind())
    {
        error = "cannot go back to the start of the input for the repair pass";
        return false;
    }
    return true;
}

bool repairInto(Korvelper& engine, SoundFileReader& reader, SoundFileWriter& writer,
                const RepairOptions& options, const ProgressCallback& progress, int64_t& nonFinite,
                std::string& error)
{
    engine.reset();
    const int channels = reader.numChannels();
    int64_t total = reader.numFrames();
    std::vector<float> buffer, interleaved;
    int64_t read = 0, written = 0;
    bool inputEnded = false;
    // The engine releases output sample j for input sample j, only later; after the input ends,
    // silence pushes the last samples out. One frame plus one hop of it always suffices.
    const int64_t flushLimit = (int64_t)engine.getProcessingInfo().latencySamples + 2 * framesPerBlock;
    int64_t flushed = 0;
    while (written < total)
    {
        Signal32 block;
        if (!inputEnded)
        {
            const int64_t got = reader.read(buffer, framesPerBlock);
            inputEnded = got <= 0 || read + got >= total;
            if (got <= 0)
                total = read; // a file shorter than its header says: keep what could be read
            if (got > 0)
            {
                block = deinterleave(buffer, channels, got, nonFinite);
                read += got;
            }
        }
        if (block.numSamples == 0)
        {
            if (flushed > flushLimit)
            {
                error = "the engine did not release the whole file";
                return false;
            }
            block = Signal32(channels, (int)framesPerBlock, 0.0f);
            flushed += framesPerBlock;
        }
        const Signal32 output = engine.process(block, options.bypass);
        const int count = (int)std::min<int64_t>(output.numSamples, total - written);
        if (count > 0)
        {
            interleave(output, 0, count, interleaved);
            if (!writer.write(interleaved.data(), count, error))
                return false;
            written += count;
        }
        if (progress)
            progress("repairing", (double)written / (double)std::max<int64_t>(total, 1));
    }
    return true;
}
} // namespace

RepairOutcome runRepair(const RepairOptions& options, const ProgressCallback& progress)
{
    RepairOutcome outcome;
    SoundFileReader reader;
    if (!reader.open(options.inputPath, outcome.error))
        return outcome;
    outcome.numChannels = reader.numChannels();
    outcome.sampleRate = reader.sampleRate();
    outcome.numFrames = reader.numFrames();
    if (reader.numChannels() < 1)
    {
        outcome.error = "\"" + options.inputPath + "\" has no channels";
        return outcome;
    }
    if (reader.numChannels() > mostChannels)
    {
        outcome.error = "\"" + options.inputPath + "\" has " + std::to_string(reader.numChannels()) +
                        " channels; at most " + std::to_string(mostChannels) + " are supported";
        return outcome;
    }
    if (!(reader.sampleRate() >= lowestSampleRate && reader.sampleRate() <= highestSampleRate))
    {
        outcome.error = "the sample rate of \"" + options.inputPath + "\", " +
                        std::to_string(reader.info().samplerate) +
                        " Hz, is not supported (8000 to 384000 Hz)";
        return outcome;
    }
    const int format = outputFormat(options, reader.info(), outcome.error);
    if (format == 0)
        return outcome;

    try
    {
        auto engine = std::make_shared<Korvelper>();
        setParameters(*engine, options);
        vesk::audio::AudioFormat audioFormat;
        audioFormat.createDefaultChannelMapping(reader.numChannels());
        audioFormat.sampleRate = reader.sampleRate();
        if (!engine->setFormat(audioFormat, audioFormat))
        {
            outcome.error = "the engine does not accept this channel count and sample rate";
            return outcome;
        }

        SoundFileWriter writer;
        if (!writer.open(options.outputPath, format, reader.numChannels(), reader.info().samplerate,
                         outcome.error))
            return outcome;
        if (options.detectThresholds && !detectThresholds(*engine, reader, progress, outcome.error))
            return outcome;
        outcome.upperThresholdDb = engine->getParameterValue(Korvelper::upperThresholdId);
        outcome.lowerThresholdDb = engine->getParameterValue(Korvelper::lowerThresholdId);
        if (!repairInto(*engine, reader, writer, options, progress, outcome.nonFiniteSamples,
                        outcome.error) ||
            !writer.commit(outcome.error))
            return outcome;
    }
    catch (const std::exception& e)
    {
        outcome.error = std::string("the repair failed: ") + e.what();
        return outcome;
    }
    catch (...)
    {
        outcome.error = "the repair failed";
        return outcome;
    }
    outcome.succeeded = true;
    return outcome;
}

} // namespace korvel::tool
