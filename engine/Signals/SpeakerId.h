#pragma once

#include <cstdint>

namespace vesk::audio
{

/** A speaker position, named by its short name (see SpeakerDescription). Undefined is the speaker
    of a channel with no known position; its short name is "N/A". */
enum class SpeakerId : int32_t
{
    Undefined = 0,
    M,
    L,
    R,
    C,
    LFE,
    LS,
    RS,
    LC,
    RC,
    S,
    SL,
    SR,
    TM,
    TFL,
    TFC,
    TFR,
    TRL,
    TRC,
    TRR,
};

/** Number of defined ids, Undefined included: the valid ids are 0 ... numSpeakerIds - 1. */
constexpr int numSpeakerIds = 20;

} // namespace vesk::audio
