// Feeds arbitrary bytes to the parameter-settings reader. A stream is either rejected, or it is
// accepted with only known ids and real values and survives writing and reading back unchanged.

#include "processor/ParameterSettingsStream.h"

#include "tests/fuzz/targets/FuzzChecks.h"

#include <cmath>
#include <cstdint>

namespace
{
// The same code is handed to both read and write, so the round trip below never meets a code other
// than the one it was written with.
constexpr juce::uint32 plugInCode = 0x564B4F52;
} // namespace

using fuzz_checks::knownId;
using fuzz_checks::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The false flag makes the stream read the fuzzer's buffer in place instead of copying it.
    juce::MemoryInputStream in(data, size, false);
    const auto settings = ParameterSettingsStream::read(in, plugInCode, knownId);
    if (!settings)
        return 0;

    // An accepted stream must hold at least its header and one fixed-size entry per entry
    // returned, so entries cannot come from bytes the input never had.
    require(size >= ParameterSettingsStream::headerSize +
                        settings->entries.size() * ParameterSettingsStream::entrySize);
    for (const auto& entry : settings->entries)
        require(knownId(entry.id) && !std::isnan(entry.value));

    juce::MemoryOutputStream out;
    ParameterSettingsStream::write(out, plugInCode, settings->versionCode, settings->entries,
                                   settings->presetName.value_or(juce::String()));
    juce::MemoryInputStream again(out.getData(), out.getDataSize(), false);
    const auto reread = ParameterSettingsStream::read(again, plugInCode, knownId);
    require(reread.has_value() && reread->entries.size() == settings->entries.size());
    // Values are compared bit for bit with memcmp, so 0.0 and -0.0 count as different; NaN was
    // already refused above.
    for (size_t k = 0; k < settings->entries.size(); ++k)
        require(reread->entries[k].id == settings->entries[k].id &&
                std::memcmp(&reread->entries[k].value, &settings->entries[k].value, sizeof(float)) == 0);
    // A missing preset name and an empty one both compare as an empty string here.
    require(reread->presetName.value_or(juce::String()) == settings->presetName.value_or(juce::String()));
    return 0;
}
