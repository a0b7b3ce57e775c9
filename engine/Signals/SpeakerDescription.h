#pragma once

#include "engine/Signals/SpeakerId.h"

#include <string>

namespace vesk::audio
{

/** Names and nominal position of a speaker. Short names are upper case and unique, so a
    case-insensitive match of a host's channel abbreviation finds at most one id. */
class SpeakerDescription
{
public:
    /** Describes id; an id outside the defined range is described as Undefined but keeps its value. */
    explicit SpeakerDescription(SpeakerId id);

    SpeakerId id;
    /** From left (-1) to right (+1). */
    float x = 0.0f;
    /** From rear (-1) to front (+1). */
    float y = 0.0f;
    /** 1 for the upper layer, 0 otherwise. */
    float z = 0.0f;
    /** Upper frequency limit in Hz; -1 for a full-range speaker. */
    float frequencyLimit = -1.0f;
    std::string shortName;
    std::string longName;
};

} // namespace vesk::audio
