#pragma once

#include "engine/Processor/BaseAudioProcessor.h"

#include <juce_core/juce_core.h>

#include <memory>

// Binds one public (host) parameter to one engine parameter and converts between the host's
// normalised 0..1 values and engine values in the engine's own units.
//
// The range and the value are asked from the engine on every conversion. Normalised values are not
// clamped: the engine clamps what it is given. A mapping mode other than the two below makes both
// conversions throw std::runtime_error("Unknown mapping mode"); an id the engine does not have makes
// them throw the engine's std::out_of_range.
//
// Threads: created while the processor is built and never changed afterwards; the conversions run
// on whichever thread calls the processor's parameter interface (the engine guards its writes).
class ParameterDescription
{
public:
    // A fixed underlying type: a mode from outside (a number) can be any int and is checked.
    enum ParameterMappingMode : int
    {
        linearMapping = 0,
        logarithmicMapping = 1
    };

    // Takes the engine's current value of the parameter as its default.
    ParameterDescription(std::shared_ptr<vesk::audio::BaseAudioProcessor> engine, int internalId,
                         juce::String name, juce::String unit, float step, ParameterMappingMode mappingMode);
    virtual ~ParameterDescription() = default;

    ParameterDescription(const ParameterDescription&) = delete;
    ParameterDescription& operator=(const ParameterDescription&) = delete;

    virtual float getNormalizedParameterValue();
    // Writes the engine value for the normalised value; notify is handed to the engine.
    virtual void setNormalizedParameterValue(float value, bool notify);

    const std::shared_ptr<vesk::audio::BaseAudioProcessor> baseProcessor;
    const int internalId;
    const juce::String name;
    // "dB", "%" or empty.
    const juce::String unit;
    // Step in engine units; a step equal to the whole range marks an on/off switch.
    const float step;
    // Declared before the defaults, which are computed with it.
    const ParameterMappingMode mappingMode;
    // Engine value when the description was made.
    const float defaultValue;
    const float defaultNormalizedValue;
};
