/*
 * Checks that eight threads can each own a FourierTransform and run real forward and inverse
 * transforms at the same moment. Each round trip must give back its input multiplied by the
 * transform length, to within a thousandth per point, and sizes range from 8 to 1024 points.
 */
#include "engine/Signals/FourierTransform.h"
#include "tests/engine/StreamTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using vesk::audio::FourierTransform;
using vesk::audio::Signal32;

// Plans are made through FFTW's planner, which is not thread-safe by itself.
TEST(FourierTransformConcurrency, InstancesPreparedOnManyThreadsAtOnceAllWork)
{
    std::vector<std::thread> threads;
    // One counter per thread, written only by its own thread, so the counters need no locking;
    // comparing the whole vector shows which thread failed.
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [t, &failures]
            {
                FourierTransform transform;
                for (int round = 0; round < 20; ++round)
                {
                    // The shift runs from 3 to 10, so sizes go from 8 to 1024 and neighbouring
                    // threads plan different sizes at once; for example, thread 2 in round 5 uses
                    // 1 << (3 + 7) = 1024 points.
                    const int n = 1 << (3 + (t + round) % 8);
                    const Signal32 input = vesk::test::toSignal(
                        vesk::test::randomChannels(1, n, unsigned(t * 100 + round)), 0, n);
                    const Signal32 output = transform.inverseReal(transform.forwardReal(input));
                    for (int i = 0; i < n; ++i)
                        if (std::abs(output.getReadChannelPtr(0)[i] -
                                     float(n) * input.getReadChannelPtr(0)[i]) > 1e-3f * float(n))
                            ++failures[std::size_t(t)];
                }
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(8, 0));
}
