#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>

// The parameter-settings stream: the plug-in's state in the host's project, and the format of
// every undo, redo and A/B snapshot. Little-endian throughout:
//
//   uint32 magic 0x5645534B ("VESK"), uint32 plug-in code, int32 version code, int32 N,
//   N x { int32 engine id, float32 engine value }, int64 preset-name tag 0x8704AF4A0943473E,
//   the current preset name in UTF-8 and one zero byte.
//
// Values are engine values (dB, percent, 0 or 1), never normalised host values, so a stored
// stream stays valid when a public parameter's mapping changes.
//
// Reading is all or nothing: the whole stream is checked before anything is applied, so a
// caller never ends up with half of a damaged snapshot.
//
// Stateless; every function may be called on any thread.
namespace ParameterSettingsStream
{
constexpr juce::uint32 magic = 0x5645534B;
constexpr juce::int64 presetNameTag = static_cast<juce::int64>(0x8704AF4A0943473EULL);
constexpr int headerSize = 16;
constexpr int entrySize = 8;

struct Entry
{
    int id = 0;
    float value = 0.0f;
};

struct Settings
{
    int versionCode = 0;
    std::vector<Entry> entries;
    // Set only when the stream carries a preset name after its entries.
    std::optional<juce::String> presetName;
};

// The version code of a text such as "1.8.1": major * 65536 + minor * 256 + patch, each piece
// read as JUCE reads integers (leading digits, 0 when missing). Wraps like 32-bit arithmetic.
int versionCodeOf(const juce::String& version);

void write(juce::OutputStream& stream, juce::uint32 plugInCode, int versionCode,
           const std::vector<Entry>& entries, const juce::String& presetName);

// Parses a whole stream. Returns nothing when it must be rejected: shorter than its header, a
// foreign magic or plug-in code, a negative count, fewer bytes than its entries need, an id
// for which isKnownId answers false, or a NaN value. Streams of every version code are
// accepted. A missing preset name does not reject the stream, nor does a name that is not valid
// UTF-8 (that name is simply not taken); a name without its zero byte ends with the stream.
std::optional<Settings> read(juce::InputStream& stream, juce::uint32 plugInCode,
                             const std::function<bool(int id)>& isKnownId);
} // namespace ParameterSettingsStream
