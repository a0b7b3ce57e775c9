#pragma once

// Frames for the repair tests: the engine's analysis window and windowed, clipped test frames,
// both as the engine's signals and as plain vectors for the reference.

#include "engine/Signals/Signal.h"
#include "tests/engine/ClipRepairReference.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace repair_frames
{
// The engine's analysis window: a square-root Hann window scaled so each channel sums to 1.
inline reference::Frame analysisWindow(int channels, int n)
{
    std::vector<float> w;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        w.push_back((float)std::sqrt(0.5 - std::cos((i + 0.5) * 6.283185307179586 / n) * 0.5));
        sum += w.back();
    }
    for (float& v : w)
        v *= 1.0f / sum;
    return reference::Frame(static_cast<size_t>(channels), w);
}

// A band-limited signal (a few partials below N/16 cycles per frame) scaled to a peak of 1.
inline reference::Frame bandLimited(int channels, int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    reference::Frame x(static_cast<size_t>(channels));
    for (auto& channel : x)
    {
        std::vector<double> sum(static_cast<size_t>(n), 0.0);
        for (int p = 0; p < 6; ++p)
        {
            const double cycles = 2.0 + unit(random) * (n / 16.0);
            const double amplitude = 0.3 + unit(random), phase = 6.283185307179586 * unit(random);
            for (int i = 0; i < n; ++i)
                sum[static_cast<size_t>(i)] +=
                    amplitude * std::sin(phase + 6.283185307179586 * cycles * i / n);
        }
        const double peak =
            std::max(*std::max_element(sum.begin(), sum.end()), -*std::min_element(sum.begin(), sum.end()));
        for (const double s : sum)
            channel.push_back((float)(s / peak));
    }
    return x;
}

// White noise drawn evenly from [-1, 1], hard-clipped at +-level: at thresholds a little below the
// level about half the samples are clipped, in runs of mostly one to three samples, many of them
// ending at a change of sign.
inline reference::Frame clippedNoise(int channels, int n, float level, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    reference::Frame x((std::size_t)channels, std::vector<float>((std::size_t)n));
    for (auto& channel : x)
        for (float& v : channel)
            v = std::clamp(sample(random), -level, level);
    return x;
}

inline reference::Frame clip(reference::Frame x, float upper, float lower)
{
    for (auto& channel : x)
        for (float& v : channel)
            v = std::clamp(v, -lower, upper);
    return x;
}

inline reference::Frame times(const reference::Frame& x, const reference::Frame& window)
{
    reference::Frame y = x;
    for (size_t c = 0; c < x.size(); ++c)
        for (size_t i = 0; i < x[c].size(); ++i)
            y[c][i] = x[c][i] * window[c][i];
    return y;
}

inline vesk::audio::Signal32 toSignal(const reference::Frame& frame)
{
    vesk::audio::Signal32 s((int)frame.size(), frame.empty() ? 0 : (int)frame[0].size());
    for (size_t c = 0; c < frame.size(); ++c)
        std::copy(frame[c].begin(), frame[c].end(), s.getWriteChannelPtr((int)c));
    return s;
}

inline reference::Frame toFrame(const vesk::audio::Signal32& s, float scale = 1.0f)
{
    reference::Frame frame;
    for (int c = 0; c < s.numChannels; ++c)
    {
        const float* samples = s.getReadChannelPtr(c);
        auto& channel = frame.emplace_back();
        for (int i = 0; i < s.numSamples; ++i)
            channel.push_back(samples[i] * scale);
    }
    return frame;
}

inline float largestDifference(const reference::Frame& a, const reference::Frame& b)
{
    float largest = 0.0f;
    for (size_t c = 0; c < a.size(); ++c)
        for (size_t i = 0; i < a[c].size(); ++i)
            largest = std::max(largest, std::abs(a[c][i] - b[c][i]));
    return largest;
}

inline float peak(const reference::Frame& a)
{
    float largest = 0.0f;
    for (const auto& channel : a)
        for (float v : channel)
            largest = std::max(largest, std::abs(v));
    return largest;
}
} // namespace repair_frames
