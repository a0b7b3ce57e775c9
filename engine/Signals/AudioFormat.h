#pragma once

#include "engine/Signals/SpeakerId.h"

#include <vector>

namespace vesk::audio
{

/** Channel layout and sample rate of an engine input or output. A plain value. */
class AudioFormat
{
public:
    /** Resizes the mapping to numChannels (new entries Undefined, a smaller size drops the last
        ones; a negative count empties it) and, for 1 to 8 channels, fills the standard layout:
        M | L R | L R LFE | L R LS RS | L R C LS RS | L R C LFE LS RS | L R C LS RS SL SR |
        L R C LFE LS RS SL SR. The sample rate is not touched. */
    void createDefaultChannelMapping(int numChannels);

    /** The speaker of each channel, in channel order; its size is the channel count. */
    std::vector<SpeakerId> channelMapping;
    /** Sample rate in Hz. */
    double sampleRate = 0.0;
};

/** Same channel mapping, element by element, and exactly the same sample rate. */
bool operator==(const AudioFormat& a, const AudioFormat& b);
bool operator!=(const AudioFormat& a, const AudioFormat& b);

} // namespace vesk::audio
