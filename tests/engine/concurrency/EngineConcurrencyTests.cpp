#include "tests/engine/RecordingListener.h"

#include "engine/Korvelper/Korvelper.h"
#include "engine/Signals/AudioFormat.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>

using vesk::audio::AudioFormat;
using vesk::audio::Korvelper;
using vesk::audio::Signal32;

// Runs under ThreadSanitizer in CI: the audio thread processes blocks while a message thread writes
// parameters (notifying a listener), another reads values, latency and histograms, and a third
// changes the format and resets as a host's preparation would.
TEST(EngineConcurrency, ParameterWritesAndReadsDuringProcessingAreSafe)
{
    Korvelper engine;
    AudioFormat format;
    format.createDefaultChannelMapping(2);
    format.sampleRate = 8000.0;
    ASSERT_TRUE(engine.setFormat(format, format));
    vesk::test::RecordingListener listener; // touched only by the writer thread
    engine.addListener(&listener);

    std::atomic<bool> done{false};
    std::atomic<int> writes{0};
    std::thread writer(
        [&]
        {
            std::mt19937 random(1);
            std::uniform_real_distribution<float> value(-60.0f, 110.0f);
            while (!done.load())
            {
                engine.setParameterValue(static_cast<int>(random() % Korvelper::numParameters), value(random),
                                         true);
                writes.fetch_add(1);
            }
        });
    std::atomic<int> reads{0};
    std::thread reader(
        [&]
        {
            while (!done.load())
            {
                for (int id = 0; id < Korvelper::numParameters; ++id)
                {
                    float lowest = 0, highest = 0;
                    engine.getParameterRange(id, lowest, highest);
                    const float v = engine.getParameterValue(id);
                    EXPECT_TRUE(v >= lowest && v <= highest);
                }
                Signal32 in, out;
                engine.getHistograms(in, out);
                if (in.numSamples > 0)
                {
                    EXPECT_TRUE(std::isfinite(in.getReadChannelPtr(0)[0]));
                }
                const int latency = engine.getProcessingInfo().latencySamples;
                EXPECT_TRUE(latency == 640 || latency == 1280) << latency;
                reads.fetch_add(1);
            }
        });

    std::thread preparer(
        [&]
        {
            for (int round = 0; !done.load(); ++round)
            {
                AudioFormat next = format;
                next.sampleRate = round % 2 == 0 ? 16000.0 : 8000.0;
                engine.setFormat(next, next);
                engine.reset();
                engine.detectThresholds();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });

    // Keep the audio thread busy until every other thread has had its turn, however the scheduler
    // treats them on a loaded machine; the deadline only bounds a hung run.
    const Signal32 block(2, 256, 0.25f);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; i < 300 || ((reads.load() == 0 || writes.load() == 0) &&
                                std::chrono::steady_clock::now() < deadline);
         ++i)
    {
        const Signal32 output = engine.process(block, i % 2 == 0);
        ASSERT_EQ(output.numChannels, 2);
        for (int c = 0; c < 2; ++c)
            for (int s = 0; s < output.numSamples; ++s)
                ASSERT_TRUE(std::isfinite(output.getReadChannelPtr(c)[s]));
    }
    done.store(true);
    writer.join();
    reader.join();
    preparer.join();

    EXPECT_GT(reads.load(), 0);
    EXPECT_FALSE(listener.parameterChanges.empty());
}
