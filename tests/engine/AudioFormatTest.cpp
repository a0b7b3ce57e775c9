/*
 * Tests AudioFormat's default speaker layouts for each channel count, how it pads, truncates or
 * clears the mapping for other counts, and its exact equality on mapping and sample rate. Also
 * tests SpeakerDescription's names, positions and frequency limits. Mappings are compared as lists
 * of speaker short names, so a failure shows readable layouts.
 */
#include "engine/Signals/AudioFormat.h"
#include "engine/Signals/SpeakerDescription.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using vesk::audio::AudioFormat;
using vesk::audio::SpeakerDescription;
using vesk::audio::SpeakerId;

namespace
{

// Turns each speaker id into its short name, so that whole layouts can be compared as strings.
std::vector<std::string> shortNamesOf(const AudioFormat& format)
{
    std::vector<std::string> names;
    for (const SpeakerId id : format.channelMapping)
        names.push_back(SpeakerDescription(id).shortName);
    return names;
}

} // namespace

TEST(AudioFormat, DefaultChannelMappingsForOneToEightChannels)
{
    const std::vector<std::vector<std::string>> layouts = {
        {"M"},
        {"L", "R"},
        {"L", "R", "LFE"},
        {"L", "R", "LS", "RS"},
        {"L", "R", "C", "LS", "RS"},
        {"L", "R", "C", "LFE", "LS", "RS"},
        {"L", "R", "C", "LS", "RS", "SL", "SR"},
        {"L", "R", "C", "LFE", "LS", "RS", "SL", "SR"},
    };
    for (std::size_t i = 0; i < layouts.size(); ++i)
    {
        AudioFormat format;
        format.sampleRate = 44100.0;
        // Entry i holds i + 1 channels. For example, i = 2 gives three channels: L, R, LFE.
        format.createDefaultChannelMapping(int(i) + 1);
        EXPECT_THAT(shortNamesOf(format), ElementsAreArray(layouts[i]));
        // Building a mapping leaves the sample rate untouched.
        EXPECT_EQ(format.sampleRate, 44100.0);
    }
}

TEST(AudioFormat, OtherCountsOnlyResizeTheMapping)
{
    AudioFormat format;
    format.createDefaultChannelMapping(10);
    // Ten channels has no default layout, so every channel is Undefined.
    EXPECT_EQ(format.channelMapping, std::vector<SpeakerId>(10, SpeakerId::Undefined));

    AudioFormat surround;
    surround.createDefaultChannelMapping(6);
    // Growing from six to ten channels keeps the six known speakers and pads with Undefined, shown
    // as N/A.
    surround.createDefaultChannelMapping(10);
    EXPECT_THAT(shortNamesOf(surround),
                ElementsAre("L", "R", "C", "LFE", "LS", "RS", "N/A", "N/A", "N/A", "N/A"));
    // Shrinking truncates. A count of zero or a negative count leaves the mapping empty.
    surround.createDefaultChannelMapping(2);
    EXPECT_THAT(shortNamesOf(surround), ElementsAre("L", "R"));
    surround.createDefaultChannelMapping(0);
    EXPECT_TRUE(surround.channelMapping.empty());
    surround.createDefaultChannelMapping(-3);
    EXPECT_TRUE(surround.channelMapping.empty());
}

TEST(AudioFormat, FormatsAreEqualOnlyWithTheSameMappingAndRate)
{
    AudioFormat a, b;
    EXPECT_EQ(a, b);
    // A default-constructed format has sample rate 0 and equals any other default format.
    EXPECT_EQ(a.sampleRate, 0.0);
    a.createDefaultChannelMapping(2);
    b.createDefaultChannelMapping(2);
    a.sampleRate = b.sampleRate = 48000.0;
    EXPECT_EQ(a, b);
    // The rate is compared exactly, so a difference of a millionth of a hertz makes the formats
    // unequal.
    b.sampleRate = 48000.000001;
    EXPECT_NE(a, b);
    b.sampleRate = 48000.0;
    b.channelMapping[1] = SpeakerId::C;
    EXPECT_NE(a, b);
    // A longer mapping also makes the formats unequal, even when its leading speakers match.
    b.createDefaultChannelMapping(3);
    EXPECT_NE(a, b);
}

TEST(SpeakerDescription, NamesPositionsAndLimits)
{
    const SpeakerDescription lfe(SpeakerId::LFE);
    EXPECT_EQ(lfe.shortName, "LFE");
    EXPECT_EQ(lfe.longName, "Low frequency effects");
    // LFE is the speaker here with a frequency limit, 120. Left and the unknown ids report -1.
    EXPECT_EQ(lfe.frequencyLimit, 120.0f);

    const SpeakerDescription left(SpeakerId::L);
    EXPECT_EQ(left.longName, "Left");
    EXPECT_EQ(left.x, -1.0f);
    EXPECT_EQ(left.y, 1.0f);
    EXPECT_EQ(left.frequencyLimit, -1.0f);

    const SpeakerDescription topRearRight(SpeakerId::TRR);
    EXPECT_EQ(topRearRight.longName, "Top rear right");
    EXPECT_EQ(topRearRight.z, 1.0f);
    EXPECT_EQ(SpeakerDescription(SpeakerId::LC).x, -0.5f);
}

TEST(SpeakerDescription, UnknownIdsAreUndefinedButKeepTheirValue)
{
    // 0 is the Undefined id itself, while 20, 25 and -1 fall outside the table. All of them read
    // as Undefined, but each keeps its raw value.
    for (const int raw : {0, 20, 25, -1})
    {
        const SpeakerDescription description(static_cast<SpeakerId>(raw));
        EXPECT_EQ(static_cast<int>(description.id), raw);
        EXPECT_EQ(description.shortName, "N/A");
        EXPECT_EQ(description.longName, "Undefined");
        EXPECT_EQ(description.x, 0.0f);
        EXPECT_EQ(description.y, 0.0f);
        EXPECT_EQ(description.z, 0.0f);
        EXPECT_EQ(description.frequencyLimit, -1.0f);
    }
}

TEST(SpeakerDescription, ShortNamesAreUpperCaseAndUnique)
{
    std::set<std::string> seen;
    for (int raw = 0; raw < vesk::audio::numSpeakerIds; ++raw)
    {
        const std::string name = SpeakerDescription(static_cast<SpeakerId>(raw)).shortName;
        EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](unsigned char ch) { return std::islower(ch); }))
            << name;
        EXPECT_TRUE(seen.insert(name).second) << name;
    }
    // Twenty unique insertions mean the loop covers twenty ids, including id 0 with its N/A name.
    EXPECT_EQ(seen.size(), 20u);
}
