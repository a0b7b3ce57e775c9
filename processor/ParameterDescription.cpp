/*
 * Converts one parameter between host-normalised values and engine values, asking the engine for
 * its range and current value on every call, so the description keeps no copy of engine state. The
 * constructor records the engine's value as the default, then derives the normalised default
 * through the same conversion used later.
 */
#include "processor/ParameterDescription.h"

#include <cmath>
#include <stdexcept>

namespace
{
[[noreturn]] void throwUnknownMappingMode()
{
    throw std::runtime_error("Unknown mapping mode");
}
} // namespace

// Members are initialised in declaration order, so baseProcessor, internalId and mappingMode are
// set before getNormalizedParameterValue runs for defaultNormalizedValue.
ParameterDescription::ParameterDescription(std::shared_ptr<vesk::audio::BaseAudioProcessor> engine, int id,
                                           juce::String parameterName, juce::String parameterUnit,
                                           float parameterStep, ParameterMappingMode mode)
    : baseProcessor(std::move(engine)), internalId(id), name(std::move(parameterName)),
      unit(std::move(parameterUnit)), step(parameterStep), mappingMode(mode),
      defaultValue(baseProcessor->getParameterValue(id)),
      defaultNormalizedValue(getNormalizedParameterValue())
{
}

float ParameterDescription::getNormalizedParameterValue()
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    baseProcessor->getParameterRange(internalId, minimum, maximum);
    const float value = baseProcessor->getParameterValue(internalId);

    switch (mappingMode)
    {
    case linearMapping:
        // A range of -60..0 dB with value -6 gives 54 / 60 = 0.9.
        return (value - minimum) / (maximum - minimum);
    case logarithmicMapping:
        // A range of 20..20000 with value 200 gives log10(10) / log10(1000) = 1/3; the ratio form
        // needs minimum and maximum to be nonzero and of the same sign.
        return static_cast<float>(std::log10(static_cast<double>(value / minimum)) /
                                  std::log10(static_cast<double>(maximum / minimum)));
    }
    // Reached only when the stored int matches neither enumerator.
    throwUnknownMappingMode();
}

void ParameterDescription::setNormalizedParameterValue(float normalized, bool notify)
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    baseProcessor->getParameterRange(internalId, minimum, maximum);

    float value = 0.0f;
    switch (mappingMode)
    {
    case linearMapping:
        // The inverse of the linear case: 0.9 on -60..0 gives -6.
        value = (maximum - minimum) * normalized + minimum;
        break;
    case logarithmicMapping:
        value =
            static_cast<float>(static_cast<double>(minimum) * std::pow(static_cast<double>(maximum / minimum),
                                                                       static_cast<double>(normalized)));
        break;
    default:
        throwUnknownMappingMode();
    }
    baseProcessor->setParameterValue(internalId, value, notify);
}
