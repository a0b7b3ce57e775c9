#include "processor/KorvelAudioProcessor.h"

#include "editor/KorvelAudioProcessorEditor.h"
#include "engine/Korvelper/Korvelper.h"
#include "processor/KorvelConstants.h"

namespace
{
struct PublicParameter
{
    int id;
    const char* name;
    const char* unit;
    float step;
};

// Engine ids, names, units and slider steps of the parameters the host sees, in public order.
constexpr PublicParameter publicParameters[] = {
    {0, "UpperThreshold", "dB", 0.1f}, {1, "LowerThreshold", "dB", 0.1f}, {2, "LinkThresholds", "", 1.0f},
    {3, "InputGain", "dB", 0.1f},      {4, "OutputGain", "dB", 0.1f},     {5, "QualityFactor", "%", 1.0f},
};
} // namespace

KorvelAudioProcessor::KorvelAudioProcessor()
    : BasePlugInProcessor(std::make_shared<vesk::audio::Korvelper>(), KorvelConstants::bundleName,
                          KorvelConstants::plugInName, plugInCode, KorvelConstants::plugInVersion)
{
    for (const auto& parameter : publicParameters)
        parameterDescriptions.add(new ParameterDescription(baseProcessor, parameter.id, parameter.name,
                                                           parameter.unit, parameter.step,
                                                           ParameterDescription::linearMapping));
}

juce::AudioProcessorEditor* KorvelAudioProcessor::createEditor()
{
    // A window that cannot be built leaves the host with none rather than an exception.
    try
    {
        return new KorvelAudioProcessorEditor(this);
    }
    catch (...)
    {
        return nullptr;
    }
}

bool KorvelAudioProcessor::hasEditor() const
{
    return true;
}

// The framework's client calls this for every instance the host creates and owns the result.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    try
    {
        return new KorvelAudioProcessor();
    }
    catch (...)
    {
        return nullptr;
    }
}
