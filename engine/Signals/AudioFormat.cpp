/*
 * Fills an engine format's speaker list from a table of standard layouts chosen by channel count,
 * and compares formats by mapping and rate.
 */
#include "engine/Signals/AudioFormat.h"

#include <algorithm>

namespace vesk::audio
{
namespace
{

const std::vector<SpeakerId>& standardLayout(int numChannels)
{
    using S = SpeakerId;
    static const std::vector<SpeakerId> layouts[] = {
        {},
        {S::M},
        {S::L, S::R},
        {S::L, S::R, S::LFE},
        {S::L, S::R, S::LS, S::RS},
        {S::L, S::R, S::C, S::LS, S::RS},
        {S::L, S::R, S::C, S::LFE, S::LS, S::RS},
        {S::L, S::R, S::C, S::LS, S::RS, S::SL, S::SR},
        {S::L, S::R, S::C, S::LFE, S::LS, S::RS, S::SL, S::SR},
    };
    constexpr int numLayouts = int(sizeof(layouts) / sizeof(layouts[0]));
    // Counts outside 0 to 8 pick the empty layout, so the copy changes nothing and entries kept by
    // the resize stay as they were.
    return layouts[numChannels >= 0 && numChannels < numLayouts ? numChannels : 0];
}

} // namespace

void AudioFormat::createDefaultChannelMapping(int numChannels)
{
    channelMapping.resize(std::size_t(std::max(0, numChannels)), SpeakerId::Undefined);
    const auto& layout = standardLayout(numChannels);
    std::copy(layout.begin(), layout.end(), channelMapping.begin());
}

bool operator==(const AudioFormat& a, const AudioFormat& b)
{
    // Rates must match exactly: 48000.0 and 48000.0001 make the formats unequal.
    return a.channelMapping == b.channelMapping && a.sampleRate == b.sampleRate;
}

bool operator!=(const AudioFormat& a, const AudioFormat& b)
{
    return !(a == b);
}

} // namespace vesk::audio
