#pragma once

// A slow, literal transcription of the clip-repair step, kept beside the tests as the judge of the
// engine's fast implementation. Scalar loops, a naive DFT in double precision, std::arg and
// std::polar; no shared code with the engine, so that a fault in one is not copied into the other.

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

// The transcription indexes with int, as the description of the step does: run bounds such as
// first - 1 are signed by nature.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"

namespace reference
{
using Frame = std::vector<std::vector<float>>;                   // channels x samples
using Spectrum = std::vector<std::vector<std::complex<double>>>; // channels x (N/2 + 1) bins

struct Region
{
    int channel;
    int first;
    int last;
    bool operator==(const Region& other) const
    {
        return channel == other.channel && first == other.first && last == other.last;
    }
};

struct RepairResult
{
    Frame frame;                 // the repaired working frame (what the returned spectrum synthesises)
    std::vector<Region> regions; // detected runs, in detection order
    int iterations = 0;
    bool repaired = false; // false when the step leaves the frame alone
};

inline float fromDecibel(float dB)
{
    return (float)std::pow(10.0, (double)(dB / 20.0f));
}

inline int iterationCount(float quality)
{
    const int q = (int)(quality * 64.0f / 100.0f);
    return q % 2 == 0 ? q + 4 : q + 3;
}

inline int minimumRunLength(double sampleRate)
{
    const double samples = std::nearbyint(sampleRate * (double)0.2f / 1000.0);
    return std::max(3, (int)samples);
}

// e^(2 pi i m / n) for m = 0 .. n - 1: the DFT's twiddle factors, each computed directly.
inline std::vector<std::complex<double>> twiddles(size_t n)
{
    const double pi = 3.14159265358979323846;
    std::vector<std::complex<double>> table(n);
    for (size_t m = 0; m < n; ++m)
        table[m] = std::polar(1.0, 2.0 * pi * (double)m / (double)n);
    return table;
}

// Unscaled forward DFT of a real frame: bins 0 .. N/2.
inline std::vector<std::complex<double>> dft(const std::vector<float>& x)
{
    const size_t n = x.size();
    const auto table = twiddles(n);
    std::vector<std::complex<double>> bins(n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k)
    {
        std::complex<double> sum = 0.0;
        size_t m = 0; // i k mod n
        for (size_t i = 0; i < n; ++i, m = m + k >= n ? m + k - n : m + k)
            sum += (double)x[i] * std::conj(table[m]);
        bins[k] = sum;
    }
    return bins;
}

// Unscaled inverse of a half spectrum: the upper bins are the conjugates of the lower ones and
// the imaginary parts of bins 0 and N/2 do not contribute.
inline std::vector<float> inverseDft(const std::vector<std::complex<double>>& bins)
{
    const size_t n = 2 * bins.size() - 2;
    const auto table = twiddles(n);
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
    {
        double sum = bins[0].real() + bins[n / 2].real() * (i % 2 == 0 ? 1.0 : -1.0);
        size_t m = i; // i k mod n
        for (size_t k = 1; k < n / 2; ++k, m = m + i >= n ? m + i - n : m + i)
            sum += 2.0 * (bins[k] * table[m]).real();
        x[i] = (float)sum;
    }
    return x;
}

// The L2 norm over all channels of frame × mask. The engine's level differs by a factor that
// depends only on the shape, which cancels in the ratio the step takes.
inline double maskedNorm(const Frame& frame, const Frame& mask)
{
    double sum = 0.0;
    for (size_t c = 0; c < frame.size(); ++c)
        for (size_t i = 0; i < frame[c].size(); ++i)
            sum += (double)(frame[c][i] * mask[c][i]) * (double)(frame[c][i] * mask[c][i]);
    return std::sqrt(sum);
}

// Clip detection: runs never span a change of sign, and a run still open at N - 2 is dropped. Fills
// a (the clip level by sign) and b (1 at examined unclipped samples), which must be zeros of the
// frame's shape.
inline std::vector<Region> detect(const Frame& w, const Frame& up, const Frame& lo, Frame& a, Frame& b)
{
    std::vector<Region> regions;
    for (std::size_t c = 0; c < w.size(); ++c)
    {
        const std::size_t n = w[c].size();
        int run = 0;
        for (std::size_t i = 1; i + 2 <= n; ++i)
        {
            const float x = w[c][i];
            a[c][i] = x >= 0.0f ? up[c][i] : lo[c][i];
            const bool clipped = x >= up[c][i] || x <= lo[c][i];
            const Region closing{(int)c, (int)i - run, (int)i - 1};
            if (!clipped)
            {
                b[c][i] = 1.0f;
                if (run > 0)
                    regions.push_back(closing);
                run = 0;
            }
            else
            {
                if (run > 0 && (x > 0.0f) != (w[c][i - 1] > 0.0f))
                {
                    regions.push_back(closing);
                    run = 0;
                }
                ++run;
            }
        }
    }
    return regions;
}

struct Settings
{
    float upperDb = -6.0f;
    float lowerDb = -6.0f;
    float quality = 50.0f;
    double sampleRate = 44100.0;
    bool peakExtension = true; // off only to show what the extension contributes
};

// w: the windowed frame; window: the analysis window (same shape).
inline RepairResult repair(const Frame& w, const Frame& window, const Settings& settings)
{
    RepairResult result;
    result.frame = w;
    const int channels = (int)w.size();
    const int n = channels > 0 ? (int)w[0].size() : 0;

    const float gUp = fromDecibel(settings.upperDb);
    const float gLo = fromDecibel(settings.lowerDb);
    Frame up(channels, std::vector<float>(n)), lo(channels, std::vector<float>(n));
    Frame a(channels, std::vector<float>(n, 0.0f)), b(channels, std::vector<float>(n, 0.0f));
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
        {
            up[c][i] = window[c][i] * gUp;
            lo[c][i] = window[c][i] * -gLo;
        }

    result.regions = detect(w, up, lo, a, b);
    if (result.regions.empty())
        return result;
    result.repaired = true;

    // Power floor from the spectrum of the threshold envelope, scaled to the frame's magnitude sum.
    Spectrum s(channels), envelopeSpectrum(channels), x(channels);
    std::vector<std::vector<double>> p(channels), phase0(channels);
    double sumS = 0.0, sumC = 0.0;
    for (int c = 0; c < channels; ++c)
    {
        s[c] = dft(w[c]);
        envelopeSpectrum[c] = dft(a[c]);
        for (size_t k = 0; k < s[c].size(); ++k)
        {
            sumS += std::abs(s[c][k]);
            sumC += std::abs(envelopeSpectrum[c][k]);
        }
    }
    const double ratio = sumS / sumC;
    for (int c = 0; c < channels; ++c)
    {
        for (size_t k = 0; k < s[c].size(); ++k)
        {
            const double scaled = ratio * std::abs(envelopeSpectrum[c][k]);
            p[c].push_back(0.70710677 * scaled * scaled);
            phase0[c].push_back(std::arg(s[c][k]));
        }
        x[c] = s[c];
    }

    const double referenceLevel = maskedNorm(w, b);
    result.iterations = iterationCount(settings.quality);
    const int minRun = minimumRunLength(settings.sampleRate);
    const double pi = 3.14159265358979323846;

    Frame o;
    for (int k = 0; k < result.iterations; ++k)
    {
        Frame e(channels);
        for (int c = 0; c < channels; ++c)
        {
            for (size_t bin = 0; bin < x[c].size(); ++bin)
            {
                const double magnitude = std::sqrt(std::max(std::norm(x[c][bin]) - p[c][bin], 0.0));
                const double phase = k % 2 == 0 ? phase0[c][bin] : std::arg(x[c][bin]);
                x[c][bin] = std::polar(magnitude, phase);
            }
            e[c] = inverseDft(x[c]);
        }

        const double estimateLevel = maskedNorm(e, b);
        const double factor = estimateLevel == 0.0 ? 0.0 : referenceLevel / estimateLevel;
        for (auto& channel : e)
            for (float& v : channel)
                v = (float)(v * factor);

        o = w;
        for (const Region& r : result.regions)
        {
            std::vector<float>& oc = o[r.channel];
            const std::vector<float>& ec = e[r.channel];
            const int len = r.last - r.first;
            if (len > 2)
            {
                // The frame-minus-estimate offset follows a half cosine from just before the
                // region to just after it.
                const double d0 = oc[r.first - 1] - ec[r.first - 1];
                const double d1 = oc[r.last + 1] - ec[r.last + 1];
                const double h = (d1 - d0) * 0.5;
                const double t = pi / (len + 2);
                for (int j = 0; j <= len; ++j)
                    oc[r.first + j] = (float)(ec[r.first + j] + d0 + h - std::cos((j + 1) * t) * h);
            }
            else
            {
                for (int j = r.first; j <= r.last; ++j)
                    oc[j] = (oc[j] + ec[j]) * 0.5f;
            }
            if (len >= minRun && settings.peakExtension)
            {
                const double sign = w[r.channel][r.first] > 0.0f ? 1.0 : -1.0;
                const std::vector<float>& lim = sign > 0 ? up[r.channel] : lo[r.channel];
                double shortfall = 0.0;
                for (int j = r.first; j < r.last; ++j)
                    shortfall = std::max(shortfall, ((double)lim[j] - ec[j]) * sign);
                if (shortfall > 0.0)
                    for (int j = 0; j <= len; ++j)
                        oc[r.first + j] =
                            (float)(oc[r.first + j] + std::sin(j * pi / len) * sign * 0.3 * shortfall);
            }
        }
        for (int c = 0; c < channels; ++c)
            x[c] = dft(o[c]);
    }
    result.frame = o;
    return result;
}
} // namespace reference

#pragma GCC diagnostic pop
