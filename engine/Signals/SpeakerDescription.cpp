/*
 * Describes a speaker id by copying one row of a constant table, indexed by the id's integer
 * value, into the object's position, frequency limit and name fields; an out-of-range id reads row
 * 0 but keeps its own value in id.
 */
#include "engine/Signals/SpeakerDescription.h"

namespace vesk::audio
{
namespace
{

struct SpeakerRow
{
    const char* shortName;
    const char* longName;
    float x, y, z;
    // Only the LFE row has a limit (120 Hz); every other row holds -1, the full-range mark.
    float frequencyLimit;
};

// Indexed by SpeakerId.
constexpr SpeakerRow speakerRows[numSpeakerIds] = {
    {"N/A", "Undefined", 0.0f, 0.0f, 0.0f, -1.0f},
    {"M", "Mono", 0.0f, 1.0f, 0.0f, -1.0f},
    {"L", "Left", -1.0f, 1.0f, 0.0f, -1.0f},
    {"R", "Right", 1.0f, 1.0f, 0.0f, -1.0f},
    {"C", "Center", 0.0f, 1.0f, 0.0f, -1.0f},
    {"LFE", "Low frequency effects", 0.0f, -1.0f, 0.0f, 120.0f},
    {"LS", "Left surround", -1.0f, -1.0f, 0.0f, -1.0f},
    {"RS", "Right surround", 1.0f, -1.0f, 0.0f, -1.0f},
    {"LC", "Left of center", -0.5f, 1.0f, 0.0f, -1.0f},
    {"RC", "Right of center", 0.5f, 1.0f, 0.0f, -1.0f},
    {"S", "Surround", 0.0f, -1.0f, 0.0f, -1.0f},
    {"SL", "Side left", -1.0f, 0.0f, 0.0f, -1.0f},
    {"SR", "Side right", 1.0f, 0.0f, 0.0f, -1.0f},
    {"TM", "Top middle", 0.0f, 0.0f, 1.0f, -1.0f},
    {"TFL", "Top front left", -1.0f, 1.0f, 1.0f, -1.0f},
    {"TFC", "Top front center", 0.0f, 1.0f, 1.0f, -1.0f},
    {"TFR", "Top front right", 1.0f, 1.0f, 1.0f, -1.0f},
    {"TRL", "Top rear left", -1.0f, -1.0f, 1.0f, -1.0f},
    {"TRC", "Top rear center", 0.0f, -1.0f, 1.0f, -1.0f},
    {"TRR", "Top rear right", 1.0f, -1.0f, 1.0f, -1.0f},
};

} // namespace

SpeakerDescription::SpeakerDescription(SpeakerId idToDescribe) : id(idToDescribe)
{
    const auto index = static_cast<int32_t>(idToDescribe);
    // Range check before indexing: a value of 25 or -3 fails it and reads row 0, giving "N/A",
    // "Undefined", position (0, 0, 0) and limit -1.
    const SpeakerRow& row = speakerRows[index >= 0 && index < numSpeakerIds ? index : 0];
    x = row.x;
    y = row.y;
    z = row.z;
    frequencyLimit = row.frequencyLimit;
    shortName = row.shortName;
    longName = row.longName;
}

} // namespace vesk::audio
