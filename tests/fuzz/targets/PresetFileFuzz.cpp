// Feeds arbitrary bytes to the preset-file reader, as if they were the content of a file. A
// document is either rejected, or it yields only known ids and real values that survive writing
// and reading back unchanged.

#include "processor/PresetFile.h"

#include "tests/fuzz/targets/FuzzChecks.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using fuzz_checks::knownId;
using fuzz_checks::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    juce::MemoryInputStream in(data, size, false);
    const auto content = PresetFile::parse(in.readEntireStreamAsString(), knownId);
    if (!content)
        return 0;

    for (const auto& parameter : content->parameters)
        require(knownId(parameter.id) && !std::isnan(parameter.value));

    const auto document = PresetFile::createDocument(content->parameters, nullptr);
    const auto reread = PresetFile::parse(document->toString(), knownId);
    require(reread.has_value() && reread->parameters.size() == content->parameters.size());
    for (size_t k = 0; k < content->parameters.size(); ++k)
        require(reread->parameters[k].id == content->parameters[k].id &&
                std::memcmp(&reread->parameters[k].value, &content->parameters[k].value, sizeof(float)) == 0);
    return 0;
}
